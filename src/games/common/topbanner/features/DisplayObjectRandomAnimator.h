#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/common/topbanner/features/BaseFeature.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class Asset;

// Copies of one picture that pop up at random places of the feature's area at random sizes: every
// switchPositionsDuration seconds between min and max copies are shown at new random points, and
// every switchScalesDuration seconds every copy takes a random one of the scale factors (times the
// UI scale). Random numbers come from pf::core::Random::instance().
//
// A listed label (or any label when there is no list) restarts both timers, the first placement
// and scaling coming one interval later; another label leaves a running animation alone.
class DisplayObjectRandomAnimator : public BaseFeature {
public:
    // The most copies one feature builds.
    static constexpr int32_t MAX_OBJECTS = 100;

    struct Definition {
        std::string assetName{};
        std::vector<double> scales{};
        int32_t minAmountObjects = 0;
        int32_t maxAmountObjects = 0;
        double switchPositionsDuration = 0;                 // seconds
        double switchScalesDuration = 0;                    // seconds
        std::optional<std::vector<std::string>> actions{};  // none: every label
        std::optional<FeatureArea> positions{};
    };

    explicit DisplayObjectRandomAnimator(Definition definition);
    ~DisplayObjectRandomAnimator() override;

    void start(const std::string& label) override;
    void stop() override;
    void destroy() override;

    const std::vector<std::shared_ptr<Asset>>& copies() const { return copies_; }

protected:
    void build(AssetBundleLoader& loader, const AssetDataMap& assets,
               const std::shared_ptr<pf::display::DisplayObjectContainer>& container) override;

private:
    void place();
    void scaleCopies();

    Definition definition_;
    std::vector<std::shared_ptr<Asset>> copies_;
    pf::anim::DelayedCall positionsCall_;
    pf::anim::DelayedCall scalesCall_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction
};

}  // namespace velloran
