#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/common/topbanner/features/BaseFeature.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/json/Json.h"

namespace velloran {

class Asset;

// One picture stepped through a list of property sets: each set is applied (the picture put back
// at 0, 0 first) and shown for switchDuration seconds, optionally followed by hideDuration seconds
// hidden; after the last set a pass ends, and after delay seconds the next pass begins, until
// `rounds` passes have run (0 or less: without end).
//
// Every start stops first; only a listed label (or any label without a list) then runs the
// sequence, after startDelay seconds when that is above 0. A property key is a display property
// name, optionally followed by "#" and a hint; a name the picture does not have raises
// std::invalid_argument("Invalid property: " + key), leaving the keys before it applied and the
// sequence halted until the next start.
class DisplayObjectPositionAnimator : public BaseFeature {
public:
    static constexpr const char* HINT_MARKER = "#";

    struct Definition {
        std::string assetName{};
        double switchDuration = 0;                          // seconds
        double hideDuration = 0;                            // seconds; 0 or less: no hiding
        std::vector<pf::json::Value> properties{};          // objects: property key -> value
        std::optional<std::vector<std::string>> actions{};  // none: every label
        int32_t rounds = 0;                                 // 0 or less: without end
        double startDelay = 0;                              // seconds
        double delay = 0;                                   // seconds between passes
    };

    explicit DisplayObjectPositionAnimator(Definition definition);
    ~DisplayObjectPositionAnimator() override;

    void start(const std::string& label) override;
    void stop() override;
    void destroy() override;

    const std::shared_ptr<Asset>& asset() const { return asset_; }
    std::size_t index() const { return index_; }

protected:
    void build(AssetBundleLoader& loader, const AssetDataMap& assets,
               const std::shared_ptr<pf::display::DisplayObjectContainer>& container) override;

private:
    void showAndSchedule();
    void showCurrent();
    void nextStep();
    void switchSet();
    void cancelCalls();

    Definition definition_;
    std::shared_ptr<Asset> asset_;
    std::size_t index_ = 0;
    int32_t passes_ = 0;
    pf::anim::DelayedCall startDelayCall_;
    pf::anim::DelayedCall passDelayCall_;
    pf::anim::DelayedCall stepCall_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction
};

}  // namespace velloran
