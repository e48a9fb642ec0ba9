/*
 * Steps one picture through its property sets with delayed calls, each callback scheduling the
 * next. showAndSchedule() applies the set at index_, nextStep() optionally hides the picture, and
 * switchSet() moves on to the next set, the next pass or the end. stop() cancels whichever call is
 * pending and rewinds, so start() begins from the first set.
 */
#include "games/common/topbanner/features/DisplayObjectPositionAnimator.h"

#include <stdexcept>

#include "asset/Asset.h"
#include "common/FrameClockUtil.h"
#include "platform/display/Sprite.h"

namespace velloran {

DisplayObjectPositionAnimator::DisplayObjectPositionAnimator(Definition definition)
    : definition_(std::move(definition)) {}

DisplayObjectPositionAnimator::~DisplayObjectPositionAnimator() = default;

void DisplayObjectPositionAnimator::build(
    AssetBundleLoader& loader, const AssetDataMap& assets,
    const std::shared_ptr<pf::display::DisplayObjectContainer>& container) {
    if (auto pictures = createPictures(loader, assets, definition_.assetName, 1); !pictures.empty()) {
        asset_ = pictures.front();
    }
    container->addChild(shared_from_this());
}

void DisplayObjectPositionAnimator::start(const std::string& label) {
    // Comes before the checks, so a label outside the list also ends a running sequence and hides
    // the picture.
    stop();
    if (!asset_ || !asset_->sprite() || definition_.properties.empty()) {
        return;
    }
    if (!isListed(definition_.actions, label)) {
        return;
    }
    if (definition_.startDelay > 0) {
        startDelayCall_ =
            calls_.keep(FrameClockUtil::delayCall([this] { showAndSchedule(); }, definition_.startDelay));
    } else {
        showAndSchedule();
    }
}

void DisplayObjectPositionAnimator::showAndSchedule() {
    // Applied before the next call is scheduled: if a bad key throws here, no step is left
    // pending.
    showCurrent();
    stepCall_ = calls_.keep(FrameClockUtil::delayCall([this] { nextStep(); }, definition_.switchDuration));
}

void DisplayObjectPositionAnimator::showCurrent() {
    // Has to come before the loop, or it would overwrite an x or y that the set gives.
    asset_->add(0, 0);
    pf::display::Sprite& sprite = *asset_->sprite();
    const pf::json::Value& set = definition_.properties[index_];
    if (!set.is_object()) {
        return;
    }
    for (const auto& [key, value] : set.items()) {
        // "x#left" becomes "x"; without a marker find() returns npos and substr() keeps the whole
        // key.
        const std::string name = key.substr(0, key.find(HINT_MARKER));
        bool applied = false;
        // Numbers go to properties the sprite has, and a boolean is accepted for "visible" alone;
        // a string or null value ends in the exception.
        if (value.is_number() && sprite.getProperty(name)) {
            applied = sprite.setProperty(name, value.get<double>());
        } else if (value.is_boolean() && name == "visible") {
            sprite.setVisible(value.get<bool>());
            applied = true;
        }
        if (!applied) {
            throw std::invalid_argument("Invalid property: " + key);
        }
    }
}

void DisplayObjectPositionAnimator::nextStep() {
    if (definition_.hideDuration > 0) {
        asset_->remove();
        stepCall_ = calls_.keep(FrameClockUtil::delayCall([this] { switchSet(); }, definition_.hideDuration));
    } else {
        switchSet();
    }
}

void DisplayObjectPositionAnimator::switchSet() {
    ++index_;
    if (index_ < definition_.properties.size()) {
        showAndSchedule();
        return;
    }
    ++passes_;
    // With three sets and two rounds, index_ reaches 3 twice; the second time passes_ is 2 and the
    // sequence stops, hidden.
    if (definition_.rounds > 0 && passes_ >= definition_.rounds) {
        stop();
        return;
    }
    index_ = 0;
    // During this pause the last set stays on screen unless hideDuration has already taken the
    // picture off.
    if (definition_.delay > 0) {
        passDelayCall_ =
            calls_.keep(FrameClockUtil::delayCall([this] { showAndSchedule(); }, definition_.delay));
    } else {
        showAndSchedule();
    }
}

void DisplayObjectPositionAnimator::cancelCalls() {
    startDelayCall_.cancel();
    passDelayCall_.cancel();
    stepCall_.cancel();
}

void DisplayObjectPositionAnimator::stop() {
    cancelCalls();
    if (asset_) {
        asset_->remove();
    }
    index_ = 0;
    passes_ = 0;
}

// stop() still uses the picture, so it goes first. Once asset_ is reset, start() does nothing
// until init() builds a new one.
void DisplayObjectPositionAnimator::destroy() {
    stop();
    removeFromParent();
    if (asset_) {
        asset_->destroy();
        asset_.reset();
    }
}

}  // namespace velloran
