#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/common/topbanner/features/BaseFeature.h"

namespace pf::anim {
class Tween;
}
namespace pf::display {
class Quad;
}

namespace velloran {

// Flashes a white quad over the feature's area: each label has a list of steps, each taking the
// quad's alpha to a value over some seconds, run as a chain of linear tweens pass after pass.
//
// A label with an entry ends a running chain and starts its own; a label without one changes
// nothing. stop() and destroy() take every tween of the chain off the frame clock and leave the
// quad at alpha 0.
class BrightnessAnimator : public BaseFeature {
public:
    struct Step {
        double duration = 0;  // seconds
        double alpha = 0;
    };
    struct Entry {
        std::string label{};
        int rounds = 1;  // passes; -1 without end
        std::vector<Step> steps{};
    };

    explicit BrightnessAnimator(std::vector<Entry> values,
                                std::optional<FeatureArea> positions = std::nullopt);
    ~BrightnessAnimator() override;

    void start(const std::string& label) override;
    void stop() override;
    void destroy() override;

    const std::shared_ptr<pf::display::Quad>& quad() const { return quad_; }
    // The label of the running chain; empty when idle.
    const std::string& runningLabel() const { return label_; }

protected:
    void build(AssetBundleLoader& loader, const AssetDataMap& assets,
               const std::shared_ptr<pf::display::DisplayObjectContainer>& container) override;

private:
    void runLabel(const std::string& label);
    void nextPass();
    void endChain();

    std::vector<Entry> values_;
    std::shared_ptr<pf::display::Quad> quad_;
    std::shared_ptr<pf::display::DisplayObjectContainer> container_;
    std::vector<std::shared_ptr<pf::anim::Tween>> chain_;
    std::string label_;
    int rounds_ = 0;
    int passes_ = 0;
};

}  // namespace velloran
