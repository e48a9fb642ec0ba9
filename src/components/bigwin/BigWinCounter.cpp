/*
 * Shows a growing number as a row of digit armatures. animateBigWin() hands the clock a tween that
 * writes "amount" through setProperty(), and each write formats the value, adds missing displays,
 * recentres the row and switches the visible pictures. digits_ and characters_ run in parallel and
 * must change together. The digit factory, set once the bundle is parsed, doubles as the sign that
 * counting can begin.
 */
#include "components/bigwin/BigWinCounter.h"

#include <utility>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "common/FrameClockUtil.h"
#include "common/NumberFormatUtil.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Factory.h"
#include "platform/skel/Slot.h"

namespace velloran {

// The order is part of the contract: the position of a name is the digit it shows, and
// setCharacter() compares the two.
const std::vector<std::string>& BigWinCounter::slots() {
    static const std::vector<std::string> names{"zero", "one", "two",   "three", "four",
                                                "five", "six", "seven", "eight", "nine"};
    return names;
}

BigWinCounter::BigWinCounter(double centerX, double scaleFactor)
    : centerX_(centerX), scaleFactor_(scaleFactor) {
    setName("bigWinCounter");
    // Connected before loadAssets(), so the parsed signal cannot come before its handler.
    parsedSignal_.addOnce([this] { onParsed(); });
    loader_ = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{
            std::make_shared<AssetBundle>(DIGITS_ASSET_NAME, DigitsAsset)},
        scaleFactor_, parsedSignal_);
    loader_->loadAssets();
}

BigWinCounter::~BigWinCounter() {
    // The delayed calls capture a bare this and must not outlive the counter.
    retry_.cancel();
    pendingReset_.cancel();
    stopCount();
    if (loader_) loader_->destroy();
}

void BigWinCounter::onParsed() {
    digitFactory_ = loader_->getFactoryWithAsset(DIGITS_ASSET_NAME, DIGITS_ARMATURE);
}

void BigWinCounter::animateBigWin(double winAmount, double duration) {
    // A newer request replaces one that is still waiting, so at most one retry is pending.
    retry_.cancel();
    if (!digitFactory_) {
        retry_ = FrameClockUtil::delayCall(
            [this, winAmount, duration] { animateBigWin(winAmount, duration); }, 1.0);
        return;
    }
    // A reset left from the previous celebration would otherwise wipe the new digits up to a
    // second into the count.
    pendingReset_.cancel();
    stopCount();
    clearDigits();
    currentValue_ = 0;
    targetValue_ = winAmount;
    // shared_from_this() needs the counter to be owned by a shared_ptr already, so no count can
    // start from the constructor.
    tween_ = pf::anim::FrameClock::main().tween(
        std::static_pointer_cast<pf::core::PropertyTarget>(shared_from_this()), duration,
        {.properties = {{"amount", winAmount}}, .transition = "linear"});
}

void BigWinCounter::reset() {
    retry_.cancel();
    stopCount();
    pendingReset_.cancel();
    pendingReset_ = FrameClockUtil::delayCall([this] { clearDigits(); }, 1.0);
}

void BigWinCounter::stopCount() {
    if (tween_) {
        pf::anim::FrameClock::main().remove(tween_);
        tween_.reset();
    }
}

void BigWinCounter::clearDigits() {
    for (const auto& display : digits_) {
        removeChild(display->display().get());
        display->dispose();
    }
    digits_.clear();
    characters_.clear();
}

void BigWinCounter::amount(double value) {
    const std::string text = NumberFormatUtil::format(value);
    // Signed on purpose: a text shorter than the row gives a negative count and the loop adds
    // nothing. From "999" to "1,000" the count is 2, so the comma goes in front first and then the
    // "1".
    const auto count = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(digits_.size());
    // Added at the front, last first, so that the new displays stand in text order.
    for (std::ptrdiff_t i = count - 1; i >= 0; --i) {
        auto display = makeDisplay(text[static_cast<std::size_t>(i)]);
        // A display that could not be built is left out of both vectors, which keeps them equally
        // long.
        if (!display) continue;
        digits_.insert(digits_.begin(), display);
        characters_.insert(characters_.begin(), text[static_cast<std::size_t>(i)]);
        addChildAt(display->display(), 0);
        placeDisplays();
    }
    // Includes the current scale, so the row stays centred while the counter is being scaled.
    // "1,000" advances 4 * 60 + 25 = 265 units; at scale 1 the row starts 132.5 left of the
    // centre.
    setX(centerX_ - advance() * scaleX() / 2);
    // The row and the text can differ in length after a failed build or a shorter text; the
    // smaller size bounds both indexes.
    const std::size_t shown = std::min(digits_.size(), text.size());
    for (std::size_t i = 0; i < shown; ++i) {
        setCharacter(*digits_[i], text[i]);
    }
    currentValue_ = value;
}

std::optional<double> BigWinCounter::getProperty(std::string_view name) const {
    if (name == "amount") return currentValue_;
    return pf::display::Sprite::getProperty(name);
}

bool BigWinCounter::setProperty(std::string_view name, double value) {
    if (name == "amount") {
        amount(value);
        return true;
    }
    return pf::display::Sprite::setProperty(name, value);
}

double BigWinCounter::advance() const {
    double x = 0;
    for (char c : characters_) x += (c == ',' ? COMMA_ADVANCE : DIGIT_ADVANCE) * scaleFactor_;
    return x;
}

std::shared_ptr<pf::skel::Armature> BigWinCounter::makeDisplay(char character) const {
    if (!digitFactory_) return nullptr;
    const bool comma = character == ',';
    auto display = digitFactory_->buildArmature(comma ? COMMA_ARMATURE : DIGITS_ARMATURE);
    if (!display) return nullptr;
    if (comma) {
        display->display()->setVisible(false);
    } else {
        // A new digit starts with its ten slots hidden and shows nothing until setCharacter()
        // picks one.
        for (const std::string& slot : slots()) {
            if (auto found = display->getSlot(slot)) found->hide();
        }
    }
    display->display()->setScaleX(scaleFactor_);
    display->display()->setScaleY(scaleFactor_);
    return display;
}

void BigWinCounter::placeDisplays() {
    double x = 0;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        digits_[i]->display()->setX(x);
        // Advances by the kind of display, not by its picture: for "1,0" at scale 1 the x values
        // are 0, 60 and 85.
        x += (characters_[i] == ',' ? COMMA_ADVANCE : DIGIT_ADVANCE) * scaleFactor_;
    }
}

void BigWinCounter::setCharacter(pf::skel::Armature& display, char character) const {
    if (character == ',') {
        display.display()->setVisible(true);
        return;
    }
    if (character == ' ') {
        display.display()->setVisible(false);
        return;
    }
    // Any other character leaves the display as it was.
    if (character < '0' || character > '9') return;
    const auto digit = static_cast<std::size_t>(character - '0');
    for (std::size_t i = 0; i < slots().size(); ++i) {
        // For '7' the digit is 7, so the slot "seven" shows and the other nine are hidden.
        if (auto slot = display.getSlot(slots()[i])) slot->setVisible(i == digit);
    }
    display.display()->setVisible(true);
}

}  // namespace velloran
