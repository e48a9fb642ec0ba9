#include "games/common/topbanner/features/BrightnessAnimator.h"

#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/Quad.h"

namespace velloran {

BrightnessAnimator::BrightnessAnimator(std::vector<Entry> values, std::optional<FeatureArea> positions)
    : BaseFeature(positions), values_(std::move(values)) {}

BrightnessAnimator::~BrightnessAnimator() {
    endChain();
}

void BrightnessAnimator::build(AssetBundleLoader& /*loader*/, const AssetDataMap& /*assets*/,
                               const std::shared_ptr<pf::display::DisplayObjectContainer>& container) {
    container_ = container;
    quad_ = pf::display::Quad::create(positions_->width, positions_->height, 0xFFFFFF);
    quad_->setPosition(positions_->x, positions_->y);
    quad_->setAlpha(0);
    container_->addChild(quad_);
}

void BrightnessAnimator::start(const std::string& label) {
    passes_ = 0;
    runLabel(label);
}

void BrightnessAnimator::runLabel(const std::string& label) {
    if (!quad_) {
        return;
    }
    const Entry* entry = nullptr;
    for (const Entry& e : values_) {
        if (e.label == label) {
            entry = &e;
            break;
        }
    }
    if (!entry || entry->steps.empty()) {
        return;
    }
    // One quad, one chain: a second label's chain replaces the first rather than fighting it.
    endChain();
    label_ = entry->label;
    rounds_ = entry->rounds;
    for (const Step& step : entry->steps) {
        chain_.push_back(
            pf::anim::Tween::create(quad_, step.duration, {.properties = {{"alpha", step.alpha}}}));
    }
    for (std::size_t i = 0; i + 1 < chain_.size(); ++i) {
        chain_[i]->setNextTween(chain_[i + 1]);
    }
    if (chain_.size() >= 2) {
        // The chain and its callback die together: stop() drops the tweens before they can call.
        chain_.back()->setOnComplete([this] { nextPass(); });
    }
    pf::anim::FrameClock::main().add(chain_.front());
}

void BrightnessAnimator::nextPass() {
    ++passes_;
    if (rounds_ == -1 || passes_ < rounds_) {
        runLabel(label_);
    }
}

void BrightnessAnimator::endChain() {
    // Taken off the clock, a tween neither completes nor starts its next one; this may run inside
    // the last tween's own completion.
    for (const auto& tween : chain_) {
        pf::anim::FrameClock::main().remove(tween);
    }
    chain_.clear();
}

void BrightnessAnimator::stop() {
    passes_ = 0;
    rounds_ = 0;
    endChain();
    label_.clear();
    if (quad_) {
        quad_->setAlpha(0);
    }
}

void BrightnessAnimator::destroy() {
    stop();
    if (quad_) {
        quad_->removeFromParent(true);
        quad_.reset();
    }
    container_.reset();
}

}  // namespace velloran
