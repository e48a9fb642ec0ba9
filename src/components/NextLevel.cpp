/*
 * Draws the level bar and animates it from slot signals. A level update is stored in level_,
 * amount_ and percentDecimals_, and redraw() turns these into text, fill width and colour; a
 * level-up instead fills the bar to its end first, and levelUpEnd() then announces the level and
 * redraws. Animations go through track(), which lists them in running_, so that finishAnimations()
 * can settle them before new ones start. A level boost changes the colours and may add a ticker,
 * whose ticks rotate the text and now and then play the sparkle.
 */
#include "components/NextLevel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "asset/GameSymbol.h"
#include "asset/Scale9Asset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/ActionLogger.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "components/LayoutGroupFactory.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/Quad.h"
#include "platform/display/Touch.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/LayoutGroup.h"
#include "theme/StyleNames.h"
#include "time/TickEvent.h"
#include "time/Ticker.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

constexpr const char* LEVEL_BOOST = "level_boost";
constexpr const char* SPARKLE_STATE = "x";
// In reference units, multiplied by s_ where used. The frame fits the full bar with an even
// border: 5 + 160 + 5 = 170 wide and 5 + 30 + 5 = 40 high, so these sizes change together.
constexpr double FRAME_WIDTH = 170;
constexpr double FRAME_HEIGHT = 40;
constexpr double BAR_MARGIN = 5;
constexpr double BAR_HEIGHT = 30;
constexpr double STAR_Y = -12;
constexpr double SHADOW_OFFSET = 2;
constexpr double BAR_DROP = 3;
// The sparkle's target lies this far short of the fill's target width.
constexpr double SPARKLE_INSET = 2;
// A share of the drawn size, added on each side.
constexpr double TOUCH_MARGIN = 0.1;
constexpr double HIGHLIGHT_IN_SECONDS = 0.1;
constexpr double HIGHLIGHT_OUT_SECONDS = 0.4;
constexpr double LEVEL_UP_MESSAGE_SECONDS = 2.5;
constexpr double TEXT_SECONDS = 3;
constexpr double IDLE_SPARKLE_PERIOD = 30;
// Finishing an animation may start others (a level-up's end redraws); they are finished too, up
// to this many rounds.
constexpr int MAX_FINISH_ROUNDS = 8;

// The text and its shadow both get their group here, so the two boxes match and differ only by
// style and the offset set by the caller.
std::shared_ptr<pf::ui::LayoutGroup> labelGroup(double width, double height,
                                                const std::shared_ptr<ThemedLabel>& label,
                                                const char* style) {
    auto group = LayoutGroupFactory::horizontalCenteredAlignedLayoutGroup();
    group->setWidth(width);
    group->setHeight(height);
    label->setStyleName(style);
    group->addChild(label);
    return group;
}

}  // namespace

NextLevel::NextLevel(const std::shared_ptr<AssetBundleLoader>& bundleLoader)
    : s_(SizeConfig::UI_SCALE_FACTOR) {
    setName("nextLevel");
    progressContainer_ = pf::display::Sprite::create();
    addChild(progressContainer_);
    progressBar_ = pf::display::Quad::create(BAR_MAX_WIDTH * s_, BAR_HEIGHT * s_, PROGRESS_BAR_GREEN);
    progressBar_->setName("levelProgressBar");
    progressBar_->setPosition(BAR_MARGIN * s_, BAR_MARGIN * s_);
    progressBar_->setVisible(false);
    // Children added later are drawn on top: the frame covers the bar, and the white text covers
    // its black shadow.
    progressContainer_->addChild(progressBar_);

    if (bundleLoader) {
        sparkle_ = bundleLoader->createGameSymbol(UIAssets::LEVEL_BAR_ANIMATION, UIAssets::ASSET_NAME,
                                                  progressContainer_, true);
        if (sparkle_ && sparkle_->sprite()) {
            const auto& sprite = sparkle_->sprite();
            // The height is fitted to the frame and the vertical scale copied to the horizontal
            // one, which keeps the proportions. A sprite without height has nothing to scale from.
            if (sprite->height() > 0) {
                sprite->setHeight(FRAME_HEIGHT * s_);
                sprite->setScaleX(sprite->scaleY());
            }
            sparkle_->add(0, 0);
        }
    }
    if (const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance()) {
        progressContainer_->addChild(
            assets->getScale9Asset(UIAssets::GOLD_TRANSPARENT_FRAME, FRAME_WIDTH * s_, FRAME_HEIGHT * s_));
    }

    starContainer_ = pf::display::Sprite::create();
    starContainer_->setY(STAR_Y * s_);
    addChild(starContainer_);
    if (bundleLoader) {
        star_ = bundleLoader->createAsset(UIAssets::LEVEL_STAR, UIAssets::ASSET_NAME, starContainer_);
        if (star_) {
            star_->scale(s_);
            star_->add(0, 0);
        }
    }

    levelTextShadow_ = ThemedLabel::create();
    levelTextShadow_->setName("levelTextShadow");
    shadowGroup_ = labelGroup(FRAME_WIDTH * s_, FRAME_HEIGHT * s_, levelTextShadow_,
                              StyleNames::BOLD_20_FIXED_BLACK_LEFT);
    shadowGroup_->setPosition(SHADOW_OFFSET * s_, SHADOW_OFFSET * s_);
    progressContainer_->addChild(shadowGroup_);
    levelText_ = ThemedLabel::create();
    levelText_->setName("levelText");
    textGroup_ =
        labelGroup(FRAME_WIDTH * s_, FRAME_HEIGHT * s_, levelText_, StyleNames::BOLD_20_FIXED_WHITE_LEFT);
    progressContainer_->addChild(textGroup_);

    // The bar starts under the star's centre and sits centred on it, a little lower.
    const double starWidth = star_ && star_->sprite() ? star_->sprite()->width() : 0;
    const double starHeight = star_ && star_->sprite() ? star_->sprite()->height() : 0;
    // With s_ = 1 and a star of 60 by 60 this gives x = 30 and y = 30 - 20 + 3 = 13. Without a
    // star both star sizes count as 0, and the bar starts at x = 0.
    progressContainer_->setPosition(starWidth / 2, starHeight / 2 - FRAME_HEIGHT * s_ / 2 + BAR_DROP * s_);

    // A wider area than the drawn bar takes touches.
    const double width = this->width();
    // Measured before the touch zone is added, as the zone would enlarge the result. A drawn width
    // of 200 gives a zone 240 wide starting at x = -20.
    const double height = this->height();
    touchZone_ =
        pf::display::Quad::create(width * (1 + 2 * TOUCH_MARGIN), height * (1 + 2 * TOUCH_MARGIN), 0x000000);
    touchZone_->setName("levelTouchZone");
    touchZone_->setAlpha(0);
    touchZone_->setPosition(-TOUCH_MARGIN * width, -TOUCH_MARGIN * height);
    addChild(touchZone_);

    connections_ += SlotSignals::updateNextLevelBonus.add(
        [this](int32_t level, double amount, double percentDecimals, double, double, double) {
            onUpdateNextLevelBonus(level, amount, percentDecimals);
        });
    connections_ += addEventListener(pf::display::events::kTouch, [this](pf::core::Event& event) {
        const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
        // Reacts when the finger goes down, so one touch opens the dialog once, whatever moves
        // follow.
        if (touches.getTouch(this, pf::display::TouchPhase::Began) == nullptr) return;
        ActionLogger::instance().logAction("show profile - button");
        SlotSignals::showUserDialog.dispatch();
    });
    connections_ += SlotSignals::updateLevelBoost.add([this] { onUpdateLevelBoost(); });
    connections_ += SlotSignals::levelUp.add([this](double, double) { onLevelUp(); });
    // A level boost switched on before the bar was made (an event of the first server answers).
    if (IEventHandler::getInstance().isFeatureActive(LEVEL_BOOST)) applyLevelBoost();
}

NextLevel::~NextLevel() {
    // Signals and ticks are cut off first, since their handlers capture this. The tweens are
    // removed, not finished: finishing would run their completions, which can show a message and
    // start new tweens.
    connections_.disconnectAll();
    dropTicker();
    for (const auto& tween : running_) pf::anim::FrameClock::main().remove(tween);
    running_.clear();
    if (sparkle_) sparkle_->destroy();
    if (star_) star_->destroy();
}

void NextLevel::reset() {
    level_ = -1;
    // NaN marks that no update has arrived, so the next one is drawn directly whatever its level.
    amount_ = std::numeric_limits<double>::quiet_NaN();
    percentDecimals_ = std::numeric_limits<double>::quiet_NaN();
    dropTicker();
}

double NextLevel::fillWidth(double progress) {
    // Progress 0 gives 20, 0.5 gives 90, and 1 is capped to 0.999 and gives 159.86. Only the upper
    // end is limited; redraw() doesn't ask for negative progress.
    return BAR_MIN_WIDTH + (BAR_MAX_WIDTH - BAR_MIN_WIDTH) * std::min(progress, MAX_PROGRESS);
}

std::string NextLevel::levelTextFor(int32_t level, std::optional<double> secondsLeft,
                                    const std::string& countdown) {
    const std::string levelText = "LEVEL " + std::to_string(level);
    if (!secondsLeft) return levelText;
    // With 7 seconds left k is 2 and the level shows, with 5 it is 1 and "Level Boost!" shows,
    // with 2 it is 0 and the countdown shows.
    const auto k = static_cast<int64_t>(std::floor(*secondsLeft / TEXT_SECONDS));
    // The second modulo keeps the result in 0 to 2 for a negative k too: -1 second gives k = -1,
    // which becomes 2, the level text.
    switch (((k % 3) + 3) % 3) {
        case 0:
            return countdown;
        case 1:
            return "Level Boost!";
        default:
            return levelText;
    }
}

void NextLevel::onUpdateNextLevelBonus(int32_t level, double amount, double percentDecimals) {
    // Both old values are read before they are overwritten, as they decide below whether this
    // update draws.
    const double previousAmount = amount_;
    const int32_t previousLevel = level_;
    level_ = level;
    amount_ = amount;
    percentDecimals_ = percentDecimals;
    // A new level is drawn by the end of the level-up animation that came just before.
    if (std::isnan(previousAmount) || previousLevel == level) {
        // Kept in connections_ so that a redraw still waiting is cancelled with the bar. It reads
        // the members when it runs, so it draws the latest update, not the one that queued it.
        connections_ += pf::runtime::Runtime::instance().runWhenActive([this] { redraw(); });
    }
}

void NextLevel::redraw() {
    // Comes first so that the bar's width, read below as the sparkle's start, is a settled end
    // value and not one from the middle of a tween.
    finishAnimations();
    setLevelText();
    // NaN fails this test as well, so the bar stays hidden until a progress is known. A progress
    // of 0 still shows the minimum width.
    if (percentDecimals_ >= 0) {
        progressBar_->setVisible(true);
        const double target = fillWidth(percentDecimals_) * s_;
        const bool levelBoost = IEventHandler::getInstance().isFeatureActive(LEVEL_BOOST);
        if (levelBoost) {
            if (sparkle_ && sparkle_->sprite()) sparkle_->sprite()->setX(progressBar_->width());
            moveSparkle(target - SPARKLE_INSET * s_);
        }
        track(progressBar_, FILL_SECONDS, {.properties = {{"width", target}}});
        highlight(levelBoost);
    } else {
        progressBar_->setVisible(false);
    }
}

void NextLevel::onLevelUp() {
    finishAnimations();
    if (sparkle_ && sparkle_->sprite()) sparkle_->sprite()->setX(progressBar_->width());
    // The level-up plays the sparkle with or without a boost, while redraw() plays it only during
    // one.
    moveSparkle((BAR_MAX_WIDTH - SPARKLE_INSET) * s_);
    // Goes to the full 160 units, past the cap in fillWidth(). The end of this tween is what draws
    // the new level, also when finishAnimations() brings that end forward.
    track(progressBar_, FILL_SECONDS,
          {.properties = {{"width", BAR_MAX_WIDTH * s_}}, .onComplete = [this] { levelUpEnd(); }});
    highlight(IEventHandler::getInstance().isFeatureActive(LEVEL_BOOST));
}

void NextLevel::levelUpEnd() {
    // By now the level update that follows every levelUp has stored the new level and its bonus.
    SlotSignals::showMessage.dispatch("YOUR NEW LEVEL IS " + std::to_string(level_) + "! YOU HAVE " +
                                          NumberFormatUtil::format(amount_) + " COINS TO COLLECT!",
                                      true, LEVEL_UP_MESSAGE_SECONDS);
    setText("LEVEL " + std::to_string(level_));
    // Shrinks the full bar, so that the redraw fills it from the left up to the new level's
    // progress.
    progressBar_->setWidth(1);
    redraw();
}

void NextLevel::onUpdateLevelBoost() {
    // Before the redraw, because the text depends on whether a ticker exists. Finishing an old
    // highlight may put the previous base colour back; the highlight that redraw() starts then
    // ends on the right one.
    applyLevelBoost();
    redraw();
}

void NextLevel::applyLevelBoost() {
    if (IEventHandler::getInstance().isFeatureActive(LEVEL_BOOST)) {
        const std::shared_ptr<PlayerEvent> event = IEventHandler::getInstance().event();
        // An event without an end time gets the look but no countdown.
        if (!levelBoostTicker_ && event && event->endTime) {
            levelBoostTicker_ = std::make_unique<Ticker>(*event->endTime);
            tickListener_ =
                levelBoostTicker_->addEventListener(TickEvent::EVENT, [this](pf::core::Event&) { onTick(); });
        }
        progressBar_->setColor(PROGRESS_BAR_LEVEL_BOOST);
    } else {
        dropTicker();
        progressBar_->setColor(PROGRESS_BAR_GREEN);
    }
}

void NextLevel::onTick() {
    setLevelText();
    // Without a time left there is nothing to measure the sparkle's period by, so only the text is
    // refreshed.
    if (!levelBoostTicker_ || !levelBoostTicker_->timeLeft()) return;
    // About once every 30 seconds, jittered by up to 3.
    const auto jitter = static_cast<int64_t>(Util::randomNumber(0, 3));
    const auto seconds = static_cast<int64_t>(*levelBoostTicker_->timeLeft());
    // With 58 seconds left a jitter of 2 makes 60 and plays the sparkle, while a jitter of 1 makes
    // 59 and does not. The jitter is drawn anew on each tick.
    if ((seconds + jitter) % static_cast<int64_t>(IDLE_SPARKLE_PERIOD) == 0 && sparkle_)
        sparkle_->play(SPARKLE_STATE);
}

void NextLevel::dropTicker() {
    // The listener goes before its ticker. Calling this without a ticker is fine, as reset() and
    // the end of a boost may do.
    tickListener_.disconnect();
    if (levelBoostTicker_) {
        levelBoostTicker_->dispose();
        levelBoostTicker_.reset();
    }
}

void NextLevel::setLevelText() {
    if (levelBoostTicker_) {
        setText(levelTextFor(level_, levelBoostTicker_->timeLeft(), levelBoostTicker_->timeLeftString()));
    } else {
        setText(levelTextFor(level_, std::nullopt, {}));
    }
}

void NextLevel::setText(const std::string& text) {
    // The shadow is a separate label, so a text set on one alone would show two different strings.
    levelText_->setText(text);
    levelTextShadow_->setText(text);
}

void NextLevel::highlight(bool levelBoost) {
    const uint32_t highlightColor =
        levelBoost ? PROGRESS_BAR_LEVEL_BOOST_HIGHLIGHT : PROGRESS_BAR_GREEN_HIGHLIGHT;
    // Fixed at the start and captured by value: the flash returns to the colour that fitted when
    // it began, even if the boost changes meanwhile.
    const uint32_t baseColor = levelBoost ? PROGRESS_BAR_LEVEL_BOOST : PROGRESS_BAR_GREEN;
    // The way back is made when the way there ends, so that finishing the first starts it, tracked.
    track(
        progressBar_, HIGHLIGHT_IN_SECONDS,
        {.properties = {{"color#rgb", static_cast<double>(highlightColor)}}, .onComplete = [this, baseColor] {
             track(progressBar_, HIGHLIGHT_OUT_SECONDS,
                   {.properties = {{"color#rgb", static_cast<double>(baseColor)}}});
         }});
}

void NextLevel::moveSparkle(double toX) {
    // Without the bundle's animation there is no sparkle, and the bar works without it.
    if (!sparkle_ || !sparkle_->sprite()) return;
    track(sparkle_->sprite(), FILL_SECONDS, {.properties = {{"x", toX}}});
    sparkle_->play(SPARKLE_STATE);
}

void NextLevel::finishAnimations() {
    for (int round = 0; round < MAX_FINISH_ROUNDS && !running_.empty(); ++round) {
        std::vector<std::shared_ptr<pf::anim::Tween>> finishing;
        // The list is swapped out first, because completions add to and erase from running_ while
        // this loop runs. Finishing a level-up takes three rounds: its fill starts a redraw, the
        // redraw's highlight starts the way back, and that one then ends.
        finishing.swap(running_);
        for (const auto& tween : finishing) pf::anim::FrameClock::main().finish(tween);
    }
    // Whatever is left after the last round is taken off the clock without its completion, so this
    // can't loop forever and running_ is always empty afterwards.
    for (const auto& tween : running_) pf::anim::FrameClock::main().remove(tween);
    running_.clear();
}

void NextLevel::track(const std::shared_ptr<pf::core::PropertyTarget>& target, double seconds,
                      pf::anim::TweenSpec spec) {
    // The completion must know its own tween, which exists only after create(), so it reads it
    // from this shared slot, filled below. The slot is weak because the tween holds the
    // completion; a strong pointer would keep the tween alive through itself.
    auto tween = std::make_shared<std::weak_ptr<pf::anim::Tween>>();
    spec.onComplete = [this, tween, done = std::move(spec.onComplete)] {
        const std::shared_ptr<pf::anim::Tween> self = tween->lock();
        // Erased before the caller's completion runs, since that may call redraw(), and
        // finishAnimations() would then finish this same tween again. When finishAnimations() is
        // the one ending it, the list was swapped out already and nothing is erased.
        std::erase(running_, self);
        if (done) done();
    };
    auto made = pf::anim::Tween::create(target, seconds, std::move(spec));
    *tween = made;
    running_.push_back(made);
    pf::anim::FrameClock::main().add(made);
}

}  // namespace velloran
