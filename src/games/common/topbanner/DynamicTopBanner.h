#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/animator/AnimatorMap.h"
#include "common/animator/Light.h"
#include "games/common/ITopBanner.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace pf::display {
class Quad;
}
namespace pf::skel {
class Armature;
}

namespace velloran {

class Animator;
class AnimationMap;
class Asset;
class AssetBundleLoader;
class ISlotMachineConfig;
class ITopBannerFeature;
class SlotMachineSignals;
struct TopBannerClip;

// The top banner of every game the old-school engines run: the background behind the whole game,
// and in the top-bar strip a colour band, gradient, tiles and the clips of the definition, with
// the light animations run in code per label and per symbol and the top-banner features.
//
// The banner loads the definition's top-banner bundles at once; when they are in, it waits for the
// app to be in the foreground and builds itself, then announces itself once with the hub's
// topBannerLoaded (a banner destroyed before that is never built). The engine that made it adds
// it to its display, calls play, reset and playWinAction after topBannerLoaded, and destroy when
// the machine goes; the background pieces it added to the engine's background layer leave with
// it. Tiled bands are cut at MAX_TILES tiles, with an error in the debug log.
class DynamicTopBanner : public pf::display::Sprite, public ITopBanner {
public:
    static constexpr std::size_t MAX_TILES = 4096;

    DynamicTopBanner(std::shared_ptr<const ISlotMachineConfig> config,
                     std::shared_ptr<pf::display::DisplayObjectContainer> bgContainer,
                     SlotMachineSignals& slotMachineSignals, double reelTextureScale);
    ~DynamicTopBanner() override;

    void reset() override;
    void play(const std::string& label, int32_t playTimes = 1) override;
    void playWinAction(const WinAction& winAction, ReelLine line,
                       const std::vector<int32_t>& winningPositions) override;
    // A banner built from a definition has no logo.
    std::shared_ptr<GameSymbol> getLogo() override { return nullptr; }
    void destroy() override;

    bool isBuilt() const { return built_; }
    double getAssetScale() const { return assetScale_; }
    // The clips in creation order (tiled copies included).
    const std::vector<std::shared_ptr<GameSymbol>>& getAnimations() const { return animations_; }
    // The background pieces in creation order.
    const std::vector<std::shared_ptr<Asset>>& getAssets() const { return assets_; }
    const std::vector<std::shared_ptr<Animator>>& getCodeAnimations() const { return codeAnimations_; }
    const std::shared_ptr<StringAnimatorMap>& getSymbolCodeAnimations() const {
        return symbolCodeAnimations_;
    }
    const std::vector<std::shared_ptr<pf::skel::Armature>>& getDownLightList() const {
        return downLightList_;
    }
    const std::shared_ptr<pf::display::Quad>& getTopBannerBgColorClip() const {
        return topBannerBgColorClip_;
    }

    // The lights of a clip: the child armatures of its slots "mc1", "mc2", ..., masked by the
    // display of slot "mask" or else of the first "mask_mc" + i found.
    static LightSet getTopBannerClips(const pf::skel::Armature& armature);

private:
    void onLoaded();
    void build();
    void addBackground();
    void addTiles(const std::string& assetId,
                  const std::shared_ptr<pf::display::DisplayObjectContainer>& layer, double tileWidth,
                  double tileHeight, double width, double height);
    std::shared_ptr<Asset> addPiece(const std::string& assetId,
                                    const std::shared_ptr<pf::display::DisplayObjectContainer>& layer);
    void initFeatures(const std::string& parentName,
                      const std::shared_ptr<pf::display::DisplayObjectContainer>& container);
    void placeClip(const std::shared_ptr<TopBannerClip>& clip);
    void tileClip(const TopBannerClip& clip);
    std::shared_ptr<GameSymbol> makeClip(const TopBannerClip& clip);
    std::shared_ptr<StringAnimatorMap> getTopBannerSymbolClips(const pf::skel::Armature& armature,
                                                               const std::string& resourceName) const;
    bool hasLabelAnimations() const;
    bool hasSymbolAnimations() const;
    void animateSymbol(const std::string& label);
    void playSymbolAnimation(const std::string& key);
    void playSymbolOf(ReelLine line, std::size_t cell, const char* prefix);
    void playClips(const std::string& label, int32_t playTimes);

    std::shared_ptr<const ISlotMachineConfig> config_;
    std::shared_ptr<pf::display::DisplayObjectContainer> bgContainer_;
    SlotMachineSignals* slotMachineSignals_;
    double fixedScale_;
    double assetScale_;
    pf::core::Signal<> loaded_;
    std::shared_ptr<AssetBundleLoader> loader_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<std::shared_ptr<GameSymbol>> animations_;
    std::vector<std::shared_ptr<Animator>> codeAnimations_;
    std::shared_ptr<StringAnimatorMap> symbolCodeAnimations_;
    std::string symbolResourceName_;
    std::shared_ptr<AnimationMap> animationMap_;
    std::shared_ptr<AnimationMap> symbolAnimationMap_;
    std::vector<std::shared_ptr<pf::skel::Armature>> downLightList_;
    std::shared_ptr<pf::display::Quad> topBannerBgColorClip_;
    std::optional<std::string> winAction_;
    pf::anim::DelayedCall emptyLoad_;
    pf::core::Connection buildRequest_;
    bool built_ = false;
    bool destroyed_ = false;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
