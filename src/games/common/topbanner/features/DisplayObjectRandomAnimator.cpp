/*
 * Scatters copies of one picture at random over the feature's area. build() creates the whole pool
 * of copies up front, and start() sets two independent repeating calls on it: place() picks how
 * many copies show and where, scaleCopies() picks their sizes. stop() cancels both and hides the
 * pool, which stays ready for the next start.
 */
#include "games/common/topbanner/features/DisplayObjectRandomAnimator.h"

#include <algorithm>
#include <cmath>

#include "asset/Asset.h"
#include "common/FrameClockUtil.h"
#include "common/SizeConfig.h"
#include "platform/core/Random.h"

namespace velloran {

namespace {

// Nearest whole number, halves up.
int32_t roundHalfUp(double value) {
    // floor() makes halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int32_t>(std::floor(value + 0.5));
}

}  // namespace

// The base is initialised before definition_, so positions is read before the definition is moved
// from.
DisplayObjectRandomAnimator::DisplayObjectRandomAnimator(Definition definition)
    : BaseFeature(definition.positions), definition_(std::move(definition)) {}

DisplayObjectRandomAnimator::~DisplayObjectRandomAnimator() = default;

void DisplayObjectRandomAnimator::build(
    AssetBundleLoader& loader, const AssetDataMap& assets,
    const std::shared_ptr<pf::display::DisplayObjectContainer>& container) {
    copies_ = createPictures(loader, assets, definition_.assetName,
                             std::clamp(definition_.maxAmountObjects, 0, MAX_OBJECTS));
    container->addChild(shared_from_this());
}

void DisplayObjectRandomAnimator::start(const std::string& label) {
    // Checked before stop(), so a label that isn't listed leaves a running animation as it is.
    if (copies_.empty() || !isListed(definition_.actions, label)) {
        return;
    }
    stop();
    positionsCall_ =
        calls_.keep(FrameClockUtil::repeatCall([this] { place(); }, definition_.switchPositionsDuration));
    scalesCall_ =
        calls_.keep(FrameClockUtil::repeatCall([this] { scaleCopies(); }, definition_.switchScalesDuration));
}

void DisplayObjectRandomAnimator::place() {
    auto& random = pf::core::Random::instance();
    const int32_t spread = definition_.maxAmountObjects - definition_.minAmountObjects;
    // With a minimum of 2, a maximum of 5 and a draw of 0.5, 1.5 rounds to 2 and four copies show.
    const int32_t n = definition_.minAmountObjects + roundHalfUp(random.uniform() * spread);
    const FeatureArea& area = *positions_;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        // The first n copies get fresh positions and the rest are hidden; if n exceeds the pool,
        // which MAX_OBJECTS limits, the whole pool shows.
        if (static_cast<int32_t>(i) < n) {
            const double x = area.x + random.uniform() * area.width;
            const double y = area.y + random.uniform() * area.height;
            copies_[i]->add(x, y);
        } else {
            copies_[i]->remove();
        }
    }
}

void DisplayObjectRandomAnimator::scaleCopies() {
    const auto& scales = definition_.scales;
    // An empty list must leave here, because size() - 1 below is unsigned and would wrap around.
    if (scales.empty()) {
        return;
    }
    auto& random = pf::core::Random::instance();
    const double last = static_cast<double>(scales.size() - 1);
    for (const auto& copy : copies_) {
        // With three scales, a draw of 0.3 gives 0.6, which rounds to index 1. The clamp keeps the
        // index inside the list.
        const auto i = static_cast<std::size_t>(
            std::clamp(roundHalfUp(random.uniform() * last), 0, static_cast<int32_t>(scales.size() - 1)));
        copy->scale(SizeConfig::UI_SCALE_FACTOR * scales[i]);
    }
}

void DisplayObjectRandomAnimator::stop() {
    positionsCall_.cancel();
    scalesCall_.cancel();
    for (const auto& copy : copies_) {
        copy->remove();
    }
}

void DisplayObjectRandomAnimator::destroy() {
    // The calls are cancelled before the copies are destroyed, and clearing the pool then makes
    // start() return at once.
    stop();
    removeFromParent();
    for (const auto& copy : copies_) {
        copy->destroy();
    }
    copies_.clear();
}

}  // namespace velloran
