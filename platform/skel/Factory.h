#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Result.h"
#include "platform/core/Signal.h"
#include "platform/skel/SkeletonData.h"
#include "platform/skel/TextureAtlas.h"

namespace pf::anim {
class FrameClock;
}

namespace pf::skel {

class Armature;

// Turns bundles (bytes of a .vlb file, see FORMAT.md) into skeleton data, armature data and texture
// atlases, and builds armatures from them. The texture scale, set before parsing, is the pixels per
// point of the textures it makes; sizes stay in the art's points whatever the scale.
//
// parse() does its work at once and returns the outcome; the same outcome is announced through
// onComplete on the next frame of the frame clock given at creation, as loaders expect. A factory
// can parse several bundles; their data add up. Held by std::shared_ptr by its bundle loader;
// dispose() releases its textures (armatures built from it draw nothing afterwards).
class Factory {
public:
    explicit Factory(pf::anim::FrameClock& clock);
    ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    static std::shared_ptr<Factory> create();
    static std::shared_ptr<Factory> create(pf::anim::FrameClock& clock);

    // Pixels per point (> 0, at most 8); applies to bundles parsed afterwards.
    double textureScale() const { return textureScale_; }
    void setTextureScale(double scale);

    pf::core::Status parse(std::span<const uint8_t> bytes);
    // parse() for a loader that waits for onComplete: with background decoding on, the pages are
    // decoded on a worker thread while frames go on, and the data arrive on this factory's clock with
    // onComplete, once decoded and in the order the loads were asked for across all factories (a
    // later bundle never completes before an earlier one). With it off (the default), parse().
    void load(std::string bytes);
    // The app turns background decoding on at start; tests and tools that pump a fixed number of
    // frames keep the default.
    static void setBackgroundDecoding(bool on);
    // The outcome of each parse, one frame after it.
    pf::core::Signal<const pf::core::Status&> onComplete;
    // True once a parse has succeeded.
    bool parsed() const { return parsed_; }

    const std::vector<std::shared_ptr<SkeletonData>>& skeletonData() const { return skeletons_; }
    // Null when none of that name was parsed.
    std::shared_ptr<SkeletonData> getSkeletonData(std::string_view name) const;
    // Every armature name of every skeleton, in order.
    std::vector<std::string> armatureNames() const;
    // The first armature data of that name in any skeleton, or null.
    std::shared_ptr<ArmatureData> getArmatureData(std::string_view name) const;
    bool hasArmature(std::string_view name) const { return getArmatureData(name) != nullptr; }

    std::shared_ptr<TextureAtlas> getTextureAtlas(std::string_view name) const;
    const std::vector<std::shared_ptr<TextureAtlas>>& textureAtlases() const { return atlases_; }

    // A new armature of that name (the first skeleton that has it), or null.
    std::shared_ptr<Armature> buildArmature(std::string_view name) const;

    void dispose();
    bool disposed() const { return disposed_; }

    // A bundle decoding in the background (Factory.cpp).
    struct Load;

private:
    void poll();
    void deliver(Load& load);

    pf::anim::FrameClock& clock_;
    double textureScale_ = 1.0;
    bool parsed_ = false;
    bool disposed_ = false;
    std::vector<std::shared_ptr<SkeletonData>> skeletons_;
    std::vector<std::shared_ptr<TextureAtlas>> atlases_;
    pf::core::ConnectionSet pending_;                             // the completions not yet reported
    std::vector<std::shared_ptr<Load>> loads_;                    // decoding in the background
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
};

}  // namespace pf::skel
