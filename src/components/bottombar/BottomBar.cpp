/*
 * Builds the bottom control strip once and then runs it by signals: taps go out as SlotSignals
 * dispatches, and incoming signals set the labels, enabled states and number fields. SPIN is
 * enabled only while two flags agree, and its selected state marks auto-spin, which onPostSpin()
 * reads. The bet index lives in BetLevelConfig; a choice in the list is stored there and
 * announced, and the handler of that announcement refreshes the list and the BET field. The list
 * can be replaced at run time, so its listeners have a connection set of their own.
 */
#include "components/bottombar/BottomBar.h"

#include <cmath>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/Scale3Asset.h"
#include "asset/Scale9Asset.h"
#include "asset/UIAssets.h"
#include "boot/IMain.h"
#include "common/ActionLogger.h"
#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/GameConfig.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/bottombar/BottomBarFactory.h"
#include "components/bottombar/NumberContainer.h"
#include "games/common/GameState.h"
#include "platform/display/Touch.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ListCollection.h"
#include "player/Player.h"
#include "ui/BalanceContainer.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

constexpr const char* SPIN = "SPIN";
constexpr const char* STOP = "STOP";
constexpr const char* HOLD_FOR_AUTO = "HOLD FOR AUTO";
constexpr const char* TOUCH_TO_STOP_AUTO = "TOUCH TO STOP AUTO";

// Buttons and fields of different heights share one bottom edge, so a row can be placed by its
// total height alone.
std::shared_ptr<pf::ui::LayoutGroup> bottomAlignedRow(pf::ui::HorizontalAlign align) {
    auto layout = std::make_shared<pf::ui::HorizontalLayout>();
    layout->horizontalAlign = align;
    layout->verticalAlign = pf::ui::VerticalAlign::Bottom;
    return pf::ui::LayoutGroup::create(layout);
}

}  // namespace

// The parameters bundleLoader and uiAssetFactory are moved from here, so later code has to use the
// members. layOut() comes before listen(), which attaches to the buttons it creates.
BottomBar::BottomBar(IMain& main, std::shared_ptr<AssetBundleLoader> bundleLoader, double fixedScale,
                     std::shared_ptr<AssetFactory> uiAssetFactory)
    : main_(main),
      fixedScale_(fixedScale),
      uiAssetFactory_(std::move(uiAssetFactory)),
      bottomBarFactory_(
          std::make_unique<BottomBarFactory>(fixedScale, SizeConfig::getLongSide(), std::move(bundleLoader))),
      barHeight_(SizeConfig::BOTTOM_BAR_HEIGHT * fixedScale) {
    setName("bottomBar");
    layOut();
    listen();
}

// The connections go first, so no signal can reach a handler that uses the fields or the list
// while they are being torn down.
BottomBar::~BottomBar() {
    listeners_.disconnectAll();
    betListListeners_.disconnectAll();
    if (winContainer_) winContainer_->destroy();
    if (betContainer_) betContainer_->destroy();
    if (balanceContainer_) balanceContainer_->destroy();
    if (betLevelList_) {
        betLevelList_->closeList();
        betLevelList_->dispose();
    }
}

// Order matters throughout: the fields take their width from the validated button row, and their
// height above the bar from the background.
void BottomBar::layOut() {
    const double s = fixedScale_;
    const double longSide = SizeConfig::getLongSide();
    const bool wide = SizeConfig::WIDESCREEN;

    // 1 and 2: the background flush with the bar's bottom, the frame shadow on its upper edge.
    background_ = uiAssetFactory_->getScale9Asset(UIAssets::BOTTOM_BAR, longSide, BACKGROUND_HEIGHT * s);
    background_->setName("bottomBarBackground");
    // With s = 1 on a wide screen the bar is 159 high, so the background starts at y = 159 - 104 =
    // 55. The fields sit in the band above it.
    background_->setPosition(0, barHeight_ - BACKGROUND_HEIGHT * s);
    addChild(background_);
    frameShadow_ = uiAssetFactory_->getScale3Asset(UIAssets::FRAME_SHADOW, longSide);
    frameShadow_->setName("frameShadow");
    frameShadow_->setPosition(0, background_->y() - frameShadow_->height());
    // Index 0 puts the shadow behind the background that was added before it.
    addChildAt(frameShadow_, 0);

    // 3 and 4: the buttons, with the rest of the long side spread into seven equal gaps.
    BottomBarFactory& make = *bottomBarFactory_;
    specialOfferButton_ = make.createSpecialOffer();
    collectButton_ = make.createCollectButton();
    buyCoinsButton_ = make.createBuyCoinsButton();
    payTableButton_ = make.createPaytableButton();
    gamesButton_ = make.createChangeSlotButton();
    spinButton_ = make.createSpinButton();
    buttonRow_ = bottomAlignedRow(pf::ui::HorizontalAlign::Center);
    buttonRow_->setName("buttonRow");
    // The casts give the braced list a single element type, since SPIN is a toggle button and the
    // others are not. The order here is the order on screen, left to right.
    for (const auto& button : {std::static_pointer_cast<pf::ui::Button>(specialOfferButton_),
                               std::static_pointer_cast<pf::ui::Button>(collectButton_),
                               std::static_pointer_cast<pf::ui::Button>(buyCoinsButton_),
                               std::static_pointer_cast<pf::ui::Button>(payTableButton_),
                               std::static_pointer_cast<pf::ui::Button>(gamesButton_),
                               std::static_pointer_cast<pf::ui::Button>(spinButton_)}) {
        buttonRow_->addChild(button);
    }
    addChild(buttonRow_);
    // The first pass only measures the row without the final gaps; the second applies them. For a
    // long side of 1024 and buttons 884 wide in total, the gap is (1024 - 884) / 7 = 20: five
    // between the six buttons and one at either end, which is why the row starts at x = gap.
    buttonRow_->validate();
    const double gap = buttonGap(longSide, buttonRow_->width());
    buttonRow_->layout()->gap = gap;
    buttonRow_->invalidateLayout();
    buttonRow_->validate();
    buttonRow_->setPosition(gap, barHeight_ - buttonRow_->height() - 5 * s);

    // 5 and 6: the fields share the width up to CHANGE SLOT's right edge.
    const double fieldWidth = gamesButton_->x() + gamesButton_->width() - 14 * s;
    balanceContainer_ = make.createBalanceContainer(fieldWidth);
    winContainer_ = make.createWinContainer(fieldWidth);
    betContainer_ = make.createBetLevelContainer(fieldWidth);
    showBetAmount();
    fieldRow_ = bottomAlignedRow(pf::ui::HorizontalAlign::Left);
    fieldRow_->setName("fieldRow");
    fieldRow_->addChild(balanceContainer_);
    fieldRow_->addChild(winContainer_);
    fieldRow_->addChild(betContainer_);

    // 7: the bet list, opened from the BET field.
    betLevelList_ = make.createBetLevelList();
    hookBetLevelList();
    listeners_ +=
        betContainer_->addEventListener(pf::display::events::kTouch, [this](pf::core::Event& event) {
            auto& touches = static_cast<pf::display::TouchEvent&>(event);
            // An untouchable field is how setUtilityButtons() bars the list during a spin. The
            // handler reads betLevelList_ at the time of the touch, so it needs no new hook after
            // the list is rebuilt.
            if (!betContainer_->touchable() ||
                !touches.getTouch(betContainer_.get(), pf::display::TouchPhase::Began)) {
                return;
            }
            touches.stopPropagation();
            betLevelList_->openList();
            betLevelList_->validate();
        });

    // 8: the arrow button at the BET field's right end.
    const double side = (wide ? 30 : 38) * s;
    auto betButton = std::make_shared<pf::display::Sprite>();
    betButton->setName("betButton");
    auto skin = uiAssetFactory_->getScale9Asset(UIAssets::SMALL_BORDERLESS_BUTTON, side, side);
    betButton->addChild(skin);
    // Without an arrow picture the button keeps its plain skin. Otherwise the arrow is centred: an
    // 18 wide arrow on a side of 30 starts at x = 6.
    if (auto arrow = uiAssetFactory_->getImageAsset(UIAssets::ICON_ARROW)) {
        arrow->setPosition((side - arrow->width()) / 2, (side - arrow->height()) / 2);
        betButton->addChild(arrow);
    }
    betContainer_->addButton(betButton);

    // 9: the fields just above the background, from 10 s right of the button row's left edge.
    fieldRow_->validate();
    // Three fields have two gaps, so half of the remaining width goes to each and the row fills
    // fieldWidth.
    fieldRow_->layout()->gap = (fieldWidth - fieldRow_->width()) / 2;
    fieldRow_->invalidateLayout();
    fieldRow_->validate();
    fieldRow_->setPosition(buttonRow_->x() + 10 * s,
                           background_->y() - fieldRow_->height() - (wide ? 7 : 9) * s);
    addChild(fieldRow_);

    // 10.
    setPosition(0, SizeConfig::STAGE_HEIGHT - barHeight_);
}

// Has to run for every new list, after any listeners of the old one were cut.
void BottomBar::hookBetLevelList() {
    betListListeners_ += betLevelList_->onOpen.add([] {
        ActionLogger::instance().logAction("show betlevels");
        SlotSignals::stopAutoSpin.dispatch();
    });
    betListListeners_ += betLevelList_->onChange.add([this] { onBetLevelChosen(); });
}

// The enabled state is read before the old list is disposed of and carried over, so a rebuild in
// the middle of a spin does not unlock bet changes.
void BottomBar::rebuildBetLevelList() {
    betListListeners_.disconnectAll();
    const bool enabled = betLevelList_->isEnabled();
    betLevelList_->closeList();
    betLevelList_->dispose();
    betLevelList_ = bottomBarFactory_->createBetLevelList();
    betLevelList_->setIsEnabled(enabled);
    hookBetLevelList();
}

void BottomBar::onBetLevelChosen() {
    // Edits of the bet amounts re-map the selection themselves.
    if (bottomBarFactory_->editingBetLevels()) return;
    const int selected = betLevelList_->selectedIndex();
    const int count = static_cast<int>(BetLevelConfig::betLevels().size());
    if (selected < 0 || selected >= count) return;
    // The list runs opposite to the bet table, with the highest index in the first row. Of 5
    // levels, row 1 stands for level 5 - 1 - 1 = 3, and onUpdateBetLevel() maps it back to row 5 -
    // 3 - 1 = 1.
    BetLevelConfig::setBetLevel(count - selected - 1);
    ActionLogger::instance().logAction("change betlevel " +
                                       NumberFormatUtil::toPlainText(BetLevelConfig::getBetLevelAmount()));
    // The new level is stored before this dispatch because the handlers read it from
    // BetLevelConfig, this bar's own onUpdateBetLevel() among them.
    SlotSignals::updateBetLevel.dispatch();
    betLevelList_->closeList();
    betLevelList_->validate();
}

void BottomBar::onUpdateBetLevel() {
    const int count = static_cast<int>(BetLevelConfig::betLevels().size());
    // A bet table edited or loaded again puts its amounts on the list first.
    bottomBarFactory_->followBetLevels();
    // With an empty table the formula would give a negative row, so the selection is left alone.
    if (count > 0) {
        betLevelList_->setSelectedIndex(count - static_cast<int>(BetLevelConfig::betLevel()) - 1);
    }
    showBetAmount();
}

void BottomBar::showBetAmount() {
    const double amount = BetLevelConfig::getBetLevelAmount();
    // No bet table yet (no configuration): only the unlit digits.
    if (std::isnan(amount)) {
        betContainer_->reset();
        return;
    }
    betContainer_->updateValue(amount, false, 0);
}

void BottomBar::listen() {
    // WIN is blanked at once, while the label change may wait for the foreground. The utility
    // buttons stay off until postSpin, or through a whole auto-spin run until it stops, unless
    // enableGameButtons arrives.
    listeners_ += SlotSignals::preSpin.add([this] {
        winContainer_->reset();
        whenActive([this] { bottomBarFactory_->updateSpinButtonLabel(STOP); });
        setUtilityButtons(false);
    });
    listeners_ += SlotSignals::postSpin.add([this] { onPostSpin(); });
    listeners_ += SlotSignals::autoSpinStarted.add([this] {
        // The selected state doubles as the auto-spin mark: while it is set, onPostSpin() neither
        // restores the idle label nor unlocks the utility buttons between spins.
        spinButton_->setIsSelected(true);
        setUtilityButtons(false);
        whenActive([this] { bottomBarFactory_->updateAutoSpinButtonLabel(TOUCH_TO_STOP_AUTO); });
    });
    listeners_ += SlotSignals::autoSpinStopped.add([this] {
        spinButton_->setIsSelected(false);
        setUtilityButtons(true);
        // idleLabel() is called inside the deferred function, so a bar that returns from the
        // background shows the free spins state of that moment, not of the time the signal came.
        whenActive([this] {
            bottomBarFactory_->updateAutoSpinButtonLabel(HOLD_FOR_AUTO);
            bottomBarFactory_->updateSpinButtonLabel(idleLabel());
        });
    });
    listeners_ += SlotSignals::disableGameButtons.add([this] { disableGameButtons(); });
    listeners_ += SlotSignals::enableGameButtons.add([this] { enableGameButtons(); });
    listeners_ += SlotSignals::clearWin.add([this] { winContainer_->reset(); });
    listeners_ += SlotSignals::updateSpecialOffer.add(
        [this](const std::shared_ptr<Coin>& coin) { showSpecialOffer(coin); });
    listeners_ += SlotSignals::showFreespins.add([this](const pf::json::Value& grant, bool applyNow) {
        showFreespins_ = true;
        // The tests short-circuit, so "value" is read only from an object that has it; a grant
        // without a numeric value counts as 0 spins.
        const double left = grant.is_object() && grant.contains("value") && grant["value"].is_number()
                                ? grant["value"].get<double>()
                                : 0;
        freespinText_ = NumberFormatUtil::toPlainText(left) + " FREESPINS";
        // Without applyNow the text is only kept, and shows the next time idleLabel() is used,
        // after a spin or at the end of auto-spin.
        if (applyNow) bottomBarFactory_->updateSpinButtonLabel(freespinText_);
    });
    listeners_ += SlotSignals::hideFreespins.add([this](bool applyNow) {
        showFreespins_ = false;
        if (applyNow) bottomBarFactory_->updateSpinButtonLabel(SPIN);
    });
    listeners_ += SlotSignals::updateBetLevel.add([this] { onUpdateBetLevel(); });
    listeners_ += SlotSignals::themeRecreatedTextures.add([this] { rebuildBetLevelList(); });

    listeners_ += buyCoinsButton_->onTriggered.add([] {
        ActionLogger::instance().logAction("show store - button");
        SlotSignals::showBuyCoinsDialog.dispatch();
    });
    listeners_ += payTableButton_->onTriggered.add([] {
        ActionLogger::instance().logAction("toggle paytable");
        SlotSignals::togglePayTable.dispatch(GameConfig::getInstance().getCurrentGame());
    });
    listeners_ += gamesButton_->onTriggered.add([this] { onChangeSlot(); });
    listeners_ += spinButton_->onTriggered.add([this] { onSpinTapped(); });
    listeners_ += spinButton_->onLongPress.add([] {
        ActionLogger::instance().logAction("start autospin - button");
        SlotSignals::spinButtonHeld.dispatch();
    });
}

void BottomBar::onSpinTapped() {
    const GameState& state = GameState::getInstance();
    // Auto-spin is tested first because a spin may be running within it. The action is logged
    // before the dispatch, whose handlers can change the state it is named after.
    ActionLogger::instance().logAction(state.isAutoSpinning ? "stop autospin - button"
                                       : state.isSpinning   ? "stop spin - button"
                                                            : "start spin - button");
    SlotSignals::spinButtonPressed.dispatch();
}

// After a single spin SPIN is locked for 0.15 s before it can be tapped again. During auto-spin
// the lock is skipped, so the button stays available to stop the run.
void BottomBar::onPostSpin() {
    if (!spinButton_->isSelected()) {
        whenActive([this] { bottomBarFactory_->updateSpinButtonLabel(idleLabel()); });
        setUtilityButtons(true);
        spinButtonEnabled_ = false;
        // A lock still pending would end the new one early: with postSpin at 0 s and 0.1 s, SPIN
        // would come back at 0.15 s instead of 0.25 s.
        spinLock_.cancel();
        spinLock_ = listeners_.keep(FrameClockUtil::delayCall(
            [this] {
                DebugConsole::getInstance().debug("enableSpinButton");
                spinButtonEnabled_ = true;
                updateSpinState();
            },
            SPIN_LOCK_SECONDS));
    }
    updateSpinState();
}

// Auto-spin is stopped in every case, even if no selector opens. A player due to be asked for a
// rating in a winning session gets that request instead of the selector.
void BottomBar::onChangeSlot() {
    SlotSignals::stopAutoSpin.dispatch();
    const std::shared_ptr<Player>& player = ClientConfig::player;
    if (player && player->shouldAskForRating() && main_.isWinningSession()) {
        SlotSignals::askForRating.dispatch("gameSelector");
        return;
    }
    if (!openGameSelector_) {
        DebugConsole::getInstance().warn("BottomBar: no game selector to open");
        return;
    }
    ActionLogger::instance().logAction("open gameselector");
    openGameSelector_(main_.getBundleLoaders(), uiAssetFactory_);
}

// Keeps the two reasons for a disabled SPIN apart: when the short lock runs out while the game
// buttons are disabled, the button stays off until enableGameButtons().
void BottomBar::updateSpinState() {
    spinButton_->setIsEnabled(spinButtonEnabled_ && gamePlayEnabled_);
}

// Covers what must not change under a running spin: the game, the pay table view and the bet, the
// last both through the list and through the field that opens it.
void BottomBar::setUtilityButtons(bool on) {
    gamesButton_->setIsEnabled(on);
    payTableButton_->setIsEnabled(on);
    betLevelList_->setIsEnabled(on);
    betContainer_->setTouchable(on);
}

std::string BottomBar::idleLabel() const {
    return showFreespins_ ? freespinText_ : std::string(SPIN);
}

// The connection is kept in listeners_, so a waiting function that captures this is dropped with
// the bar.
void BottomBar::whenActive(std::function<void()> fn) {
    listeners_ += pf::runtime::Runtime::instance().runWhenActive(std::move(fn));
}

void BottomBar::reset() {
    winContainer_->reset();
}

void BottomBar::clean() {
    bottomBarFactory_->clean();
}

// The flag outlasts this call, so a later postSpin cannot enable SPIN again by itself.
void BottomBar::disableGameButtons() {
    gamePlayEnabled_ = false;
    updateSpinState();
    setUtilityButtons(false);
}

void BottomBar::enableGameButtons() {
    gamePlayEnabled_ = true;
    updateSpinState();
    setUtilityButtons(true);
}

void BottomBar::showSpecialOffer(const std::shared_ptr<Coin>& coin) {
    bottomBarFactory_->showSpecialOffer(coin);
}

}  // namespace velloran
