/*
 * Runs the diamond dialog from layout to collecting. The constructor builds the controls, init()
 * sets the picks and values, and each tap or AUTOPICK goes through pickDiamond(), which takes the
 * next value by currentIndex_ and not by the diamond's place. Values gather in pickSum_ until
 * updateCollectSum() moves them into collectSum_ and counts the label up to it, while totalWin_
 * keeps the running total for the last diamond. When the picks run out, the diamonds and AUTOPICK
 * are disabled and collect() becomes possible.
 */
#include "pickinggame/PickingGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/UIAssets.h"
#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/NumberFormatUtil.h"
#include "common/SlotSignals.h"
#include "common/sound/SoundPlayer.h"
#include "pickinggame/DiamondButton.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Touch.h"
#include "platform/json/Numbers.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "player/Player.h"
#include "store/dialogs/StoreDialog.h"
#include "theme/ButtonStyles.h"
#include "theme/FontStyles.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

PickingGame::PickingGame(std::shared_ptr<AssetFactory> assetFactory)
    : DialogBase(false, false), assets_(std::move(assetFactory)) {
    setName("pickingGame");
    styleNameList().add("POPUP");
    const double s = fixedScale;
    setWidth(580 * s);
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = 4 * s;
    layout->gap = 8 * s;
    setLayout(layout);

    auto headerLayout = std::make_shared<pf::ui::HorizontalLayout>();
    headerLayout->verticalAlign = pf::ui::VerticalAlign::Middle;
    headerLayout->gap = 10 * s;
    auto header = pf::ui::LayoutGroup::create(headerLayout);
    header->setName("pickHeader");
    countLabel_ = ThemedLabel::create();
    countLabel_->setName("pickCountLabel");
    countLabel_->styleNameList().add(FontStyles::HEAVY_32_WHITE);
    header->addChild(countLabel_);
    // The dialog also works without an asset factory: the pictures are left out and the labels and
    // buttons remain.
    if (assets_) {
        if (auto title = assets_->getImageAsset(DialogAssets::DIAMONDPICKS_TEXT)) {
            title->setScaleX(0.8 * s);
            title->setScaleY(0.8 * s);
            header->addChild(title);
        }
    }
    // The count and the title picture head the panel, where a close control would stand.
    dialogHeader_->setCenterItems({header});
    loyaltyLabel_ = ThemedLabel::create();
    loyaltyLabel_->setName("loyaltyLabel");
    loyaltyLabel_->styleNameList().add(FontStyles::HEAVY_14_WHITE);
    addChild(loyaltyLabel_);

    auto grid = std::make_shared<pf::display::Sprite>();
    grid->setName("diamondGrid");
    // Rows form the outer loop so that a diamond's index in diamonds_ equals its number(), row * 5
    // + column. pick() and autoPick() index by that number.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            auto diamond = std::make_shared<DiamondButton>(column, row, s);
            // The handler captures a plain pointer because the diamond's own signal holds the
            // handler; a shared pointer there would keep the diamond alive through itself.
            // diamonds_ owns the button for as long as the dialog lives.
            DiamondButton* raw = diamond.get();
            listeners_ += diamond->onTriggered.add(guard().whileAlive([this, raw] {
                // pick() dispatches this signal without looking at the button's state, so a
                // diamond already revealed has to be turned away here.
                if (numberOfPicks_ <= 0 || !raw->isEnabled()) return;
                ActionLogger::instance().logAction("picking game - pick diamond");
                raw->setIsEnabled(false);
                pickDiamond(*raw);
            }));
            grid->addChild(diamond);
            diamonds_.push_back(std::move(diamond));
        }
    }
    auto gridHolder = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::VerticalLayout>());
    // The diamonds set their own positions inside a plain sprite, so the holder is given the
    // grid's extent by hand: 5 * (94 + 8) = 510 by 3 * (65 + 8) = 219 units before scaling.
    gridHolder->setSize(5 * (DiamondButton::WIDTH + DiamondButton::GAP) * s,
                        3 * (DiamondButton::HEIGHT + DiamondButton::GAP) * s);
    gridHolder->addRawChild(grid);
    addChild(gridHolder);

    auto frame = std::make_shared<pf::display::Sprite>();
    frame->setName("sumFrame");
    if (assets_) {
        if (auto picture = assets_->getImageAsset(DialogAssets::COLLECT_FRAME)) {
            picture->setWidth(400 * s);
            frame->addChild(picture);
        }
    }
    sumLabel_ = ThemedLabel::create();
    sumLabel_->setName("sumLabel");
    sumLabel_->styleNameList().add(FontStyles::DIGITAL_32_RED);
    sumLabel_->setWidth(400 * s);
    sumLabel_->setY(10 * s);
    sumLabel_->setText("0");
    frame->addChild(sumLabel_);
    auto frameHolder = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::VerticalLayout>());
    frameHolder->setSize(400 * s, 60 * s);
    frameHolder->addRawChild(frame);
    addChild(frameHolder);

    auto buttonsLayout = std::make_shared<pf::ui::HorizontalLayout>();
    buttonsLayout->gap = 30 * s;
    auto buttons = pf::ui::LayoutGroup::create(buttonsLayout);
    autoPickButton_ = ThemedButton::create();
    autoPickButton_->setName("autoPickButton");
    autoPickButton_->styleNameList().add(ButtonStyles::DIAMOND_AUTOPICK);
    autoPickButton_->setLabel("AUTOPICK");
    listeners_ += autoPickButton_->onTriggered.add(guard().whileAlive([this] { autoPick(); }));
    listeners_ += autoPickButton_->addEventListener(
        pf::display::events::kTouch,
        guard().whileAlive([this](pf::core::Event& event) { onAutoPickTouch(event); }));
    buttons->addChild(autoPickButton_);
    collectButton_ = ThemedButton::create();
    collectButton_->setName("collectButton");
    collectButton_->styleNameList().add(ButtonStyles::COLLECT_FLOATING);
    collectButton_->setWidth(220 * s);
    // Stays disabled until pickDiamond() has used the last pick; collect() checks this state as
    // well.
    collectButton_->setIsEnabled(false);
    listeners_ += collectButton_->onTriggered.add(guard().whileAlive([this] { collect(); }));
    buttons->addChild(collectButton_);
    addChild(buttons);

    setBackground(StoreDialog::embeddedPicture("pictures/pickinggame_v2.png"));
    validate();
}

PickingGame::~PickingGame() {
    // Repeats the disconnecting in destroy() for a dialog that is deleted without it. The counting
    // callback holds a bare `this`, so it must not outlive the dialog.
    listeners_.disconnectAll();
    counting_.disconnectAll();
}

// Prepares the picks, the value list and the numbers still open. The reveal index and the sums are
// not touched, so one dialog object serves one game.
PickingGame& PickingGame::init(double bagsToPick, const std::vector<double>&,
                               const pf::json::Value& winningBags, double bigDiamondValue) {
    // Fractions are cut off and the result is kept within 0 to 15; a value that is not finite
    // gives no picks.
    numberOfPicks_ = std::isfinite(bagsToPick) ? std::clamp(static_cast<int>(bagsToPick), 0, DIAMONDS) : 0;
    diamondValues_.clear();
    if (winningBags.is_array()) {
        for (const pf::json::Value& bag : winningBags) {
            // A record without a usable value still adds a 0, because dropping it would shift all
            // later values one reveal forward.
            const double value =
                bag.is_object() && bag.contains("value") ? pf::json::toNumber(bag["value"]) : 0;
            diamondValues_.push_back(std::isfinite(value) ? value : 0);
        }
    }
    bigDiamondValue_ = bigDiamondValue;
    possiblePicks_.clear();
    for (int i = 0; i < DIAMONDS; ++i) possiblePicks_.push_back(i);
    countLabel_->setText(std::to_string(numberOfPicks_));
    // Without a player the base line is 1, and the test below then keeps the loyalty text empty,
    // since it asks for more than one pick.
    const double baseLine = ClientConfig::player ? ClientConfig::player->pickBaseLine : 1;
    loyaltyLabel_->setText(
        numberOfPicks_ > 1 && numberOfPicks_ == baseLine ? "for the first day with your loyality bonus" : "");
    return *this;
}

void PickingGame::show() {
    DialogBase::show();
    DebugConsole::getInstance().debug("PickingGame: shown, " + std::to_string(numberOfPicks_) + " picks");
}

void PickingGame::pick(int diamond) {
    if (diamond < 0 || diamond >= DIAMONDS) return;
    // Goes through the button's own signal, so the pick passes the same checks and logging as a
    // tap.
    diamonds_[static_cast<std::size_t>(diamond)]->onTriggered.dispatch();
}

// Reveals one diamond with the next value in the list. With countSum false the value only waits in
// pickSum_, and the caller must call updateCollectSum() afterwards, as autoPick() does once for
// its whole batch.
void PickingGame::pickDiamond(DiamondButton& diamond, bool countSum) {
    if (numberOfPicks_ <= 0) return;
    SoundPlayer::getInstance().playRevealOneSound();
    // Keeps AUTOPICK from drawing a diamond that was already picked by hand.
    std::erase(possiblePicks_, diamond.number());
    static constexpr const char* scratches[] = {DialogAssets::DIAMOND_PICK_SCRATCH1,
                                                DialogAssets::DIAMOND_PICK_SCRATCH2,
                                                DialogAssets::DIAMOND_PICK_SCRATCH3};
    const int scratch = pf::core::Random::instance().intInclusive(0, 2);
    if (assets_) diamond.addScratch(assets_->getImageAsset(scratches[scratch]));
    double value = 0;
    // Only a fifteen-pick game gets to index 14. The last diamond then tops the total up to the
    // big prize: with a prize of 10000 and 6200 shown so far, it shows 3800, and the list's own
    // fifteenth value is not used.
    if (currentIndex_ == DIAMONDS - 1) {
        value = bigDiamondValue_ - totalWin_;
    } else if (currentIndex_ < static_cast<int>(diamondValues_.size())) {
        value = diamondValues_[static_cast<std::size_t>(currentIndex_)];
    }
    diamond.addValueLabel(value);
    diamond.setIsEnabled(false);
    pickSum_ += value;
    totalWin_ += value;
    if (countSum) updateCollectSum();
    --numberOfPicks_;
    // The last pick closes the board: no diamond and no AUTOPICK can follow, and COLLECT is the
    // one way on.
    if (numberOfPicks_ == 0) {
        autoPickButton_->setIsEnabled(false);
        for (const auto& each : diamonds_) each->setIsEnabled(false);
        collectButton_->setIsEnabled(true);
    }
    ++currentIndex_;
}

void PickingGame::onAutoPickTouch(const pf::core::Event& event) {
    const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
    const pf::display::Touch* touch = touches.getTouch(autoPickButton_.get());
    if (touch == nullptr) {
        // The hovering pointer left the button.
        removeLight();
    } else if (touch->phase() == pf::display::TouchPhase::Hover && autoPickButton_->isEnabled()) {
        showLight();
    }
}

void PickingGame::showLight() {
    // Hover events keep coming while the pointer moves, so a light that is already up is left
    // alone.
    if (light_ || !assets_) return;
    light_ = assets_->getImageAsset(DialogAssets::DIAMOND_PICK_AUTOPICK_LIGHT);
    // The sizes are divisors further down. The negated comparison turns away zero, negative and
    // NaN sizes alike.
    if (!light_ || !(light_->width() > 0) || !(light_->height() > 0)) {
        light_.reset();
        return;
    }
    const double s = fixedScale;
    const double width = light_->width();
    const double height = light_->height();
    light_->setName("autoPickLight");
    // The pivot sits in the picture's centre so that it turns in place, and so that x and y below
    // mean its centre.
    light_->setPivotX(width / 2);
    light_->setPivotY(height / 2);
    // Scales each side to 277 dialog units whatever the picture's size: one 554 wide gets 0.5 * s.
    light_->setScaleX(LIGHT_SIZE * s / width);
    light_->setScaleY(LIGHT_SIZE * s / height);
    // Keeps the light from taking touches itself, which could disturb the hover it depends on.
    light_->setTouchable(false);
    // Brings the layout up to date first, since the button's size and position are read next.
    validate();
    // A raw child of the dialog right above its background: behind the sum and the buttons, and
    // not cut by the panel's view port.
    const pf::display::Point middle = globalToLocal(autoPickButton_->localToGlobal(
        {autoPickButton_->actualWidth() / 2, autoPickButton_->actualHeight() / 2}));
    light_->setX(middle.x + LIGHT_OFFSET_X * s);
    light_->setY(middle.y);
    const int above = backgroundImage_ ? getChildIndex(backgroundImage_.get()) + 1 : 0;
    addRawChildAt(light_, above);
    // The tween's rotation is in radians, hence the conversion from degrees.
    lightTurn_ = pf::anim::Tween::create(
        light_, LIGHT_TURN_SECONDS,
        {.properties = {{"rotation", LIGHT_TURN_DEGREES * std::numbers::pi / 180}}, .repeatCount = 0});
    pf::anim::FrameClock::main().add(lightTurn_);
}

// Takes down the tween and the light, each only if present, so calling it with no light up does
// nothing. The tween has to leave the main clock too, or it would go on turning a picture that is
// no longer shown.
void PickingGame::removeLight() {
    if (lightTurn_) {
        pf::anim::FrameClock::main().remove(lightTurn_);
        lightTurn_.reset();
    }
    if (light_) {
        removeRawChild(light_.get());
        light_.reset();
    }
}

void PickingGame::autoPick() {
    if (numberOfPicks_ <= 0) return;
    ActionLogger::instance().logAction("picking game - auto pick");
    removeLight();
    // Drawn from a copy, because pickDiamond() erases from possiblePicks_ as the diamonds are
    // revealed.
    std::vector<int> remaining = possiblePicks_;
    std::vector<int> order;
    // Taking a random entry out of the rest each time gives a random order without repeats.
    while (!remaining.empty()) {
        const int at =
            pf::core::Random::instance().intInclusive(0, static_cast<int32_t>(remaining.size()) - 1);
        order.push_back(remaining[static_cast<std::size_t>(at)]);
        remaining.erase(remaining.begin() + at);
    }
    int revealed = 0;
    for (int number : order) {
        // The order covers every open diamond, but only as many are revealed as picks are left:
        // with 4 picks and 15 open diamonds, the first 4 of the order.
        if (numberOfPicks_ <= 0) break;
        pickDiamond(*diamonds_[static_cast<std::size_t>(number)], false);
        ++revealed;
    }
    // One count covers the whole batch, and its length grows with it: 4 diamonds count for 4 *
    // 0.25 = 1 second.
    updateCollectSum(revealed * AUTOPICK_COUNT);
}

// Moves the waiting pickSum_ into collectSum_ at once and lets only the label lag behind, so
// collectSum() gives the final sum while the count still runs.
void PickingGame::updateCollectSum(double duration) {
    // A count still running is stopped and the label jumps to that count's target, so the new one
    // starts from a correct sum.
    counting_.disconnectAll();
    sumLabel_->setText(NumberFormatUtil::format(collectSum_));
    shownSum_ = collectSum_;
    // One pick gives 0.5 / 0.05 = 10 steps. The small addend keeps a quotient just under a whole
    // number from losing a step, and the minimum of 1 avoids a division by zero.
    const int steps = std::max(1, static_cast<int>(duration / COUNT_STEP + 1e-9));
    // Whole coins per step: 1250 over 20 steps gives 62, which adds up to 1178 after 19 steps, and
    // the last step goes to 1250.
    const double step = std::trunc(pickSum_ / steps);
    collectSum_ += pickSum_;
    pickSum_ = 0;
    // Shared, so that the count of steps lives as long as the callback that uses it.
    auto done = std::make_shared<int>(0);
    counting_.keep(FrameClockUtil::repeatCall(
        [this, step, steps, done] {
            shownSum_ += step;
            // The last step lands on the sum itself: the steps were cut to whole coins.
            if (++*done >= steps) shownSum_ = collectSum_;
            sumLabel_->setText(NumberFormatUtil::format(shownSum_));
        },
        COUNT_STEP, steps));
}

void PickingGame::collect() {
    if (!collectButton_->isEnabled()) return;
    ActionLogger::instance().logAction("picking game - collect");
    // Disabled before the signals go out, so a second tap cannot report the same game twice.
    collectButton_->setIsEnabled(false);
    // The result is reported before the game is announced as hidden, and the dialog closes last,
    // after all listeners have run.
    SlotSignals::pickingsPerformed.dispatch();
    SlotSignals::hidePickingGame.dispatch();
    closeDialog();
}

void PickingGame::destroy() {
    // Listeners go first so that no touch can bring the light back while the dialog is being taken
    // down; the light and the count must end before the base class cleans up.
    listeners_.disconnectAll();
    removeLight();
    counting_.disconnectAll();
    DialogBase::destroy();
}

}  // namespace velloran
