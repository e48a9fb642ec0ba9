/*
 * Builds the three bonus cards with their COLLECT buttons disabled, then keeps them current purely
 * from signals. The constructor connects the listeners first and then sends the sync signals, so
 * updates sent in reply find the dialog ready. Update handlers write the labels and decide which
 * buttons are enabled; a press disables its button and dispatches a request, and the button stays
 * off until a later update enables it. The pending level bonuses and the next level's bonus are
 * kept as state, because text and caption are redrawn from them whenever either changes.
 */
#include "bonus/BonusDialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/UIAssets.h"
#include "bonus/BonusController.h"
#include "common/ActionLogger.h"
#include "common/BalanceUpdateCause.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "level/LevelController.h"
#include "platform/json/Numbers.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "store/dialogs/StoreDialog.h"
#include "theme/ButtonStyles.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

constexpr const char* FONT = "ROBOTO_BLACK";
constexpr double TEXT_COLOUR = 0xFFFFFF;

// Drops the fraction, so 1234.9 gives "1234". NaN and infinity give an empty string, because
// converting them to an integer is undefined.
std::string digits(double value) {
    return std::isfinite(value) ? std::to_string(static_cast<long long>(std::trunc(value))) : std::string();
}

// Entries without an amount, or with a non-finite one, are skipped, so a single bad entry cannot
// turn the total into NaN. Amounts of 100 and 250 around an entry with none give 350; anything but
// an array gives 0.
double pendingSum(const pf::json::Value& pending) {
    double sum = 0;
    if (!pending.is_array()) return sum;
    for (const pf::json::Value& bonus : pending) {
        if (!bonus.is_object() || !bonus.contains("amount")) continue;
        const double amount = pf::json::toNumber(bonus["amount"]);
        if (std::isfinite(amount)) sum += amount;
    }
    return sum;
}

}  // namespace

// With a baseline of 3, 7 picks give "7x", while 20 picks first fall to 1 and are then lifted to
// "3x". Exactly 15 is kept. A non-finite baseline counts as 1.
std::string BonusDialog::pickCountText(int32_t nextNumberOfPicks, double pickBaseLine) {
    const double n = nextNumberOfPicks > 15 ? 1 : nextNumberOfPicks;
    const double base = std::isfinite(pickBaseLine) ? pickBaseLine : 1;
    return digits(std::max(n, base)) + "x";
}

std::string BonusDialog::completionText(double progress) {
    const double percent = std::isfinite(progress) ? std::trunc(progress * 100) : 0;
    return digits(percent) + "% COMPLETE";
}

// Pending amounts of 200 and 300 give "500" whatever the next bonus is. With nothing pending and a
// next bonus of 1000 the text is "NEXT 1000". Pending entries that add up to zero are treated here
// like an empty list.
std::string BonusDialog::levelBonusText(const pf::json::Value& pending, double nextLevelBonus) {
    const double sum = pendingSum(pending);
    if (sum > 0) return digits(sum);
    // No next level (the highest one reached): nothing to name.
    if (!std::isfinite(nextLevelBonus)) return "";
    return "NEXT " + digits(nextLevelBonus);
}

BonusDialog::BonusDialog(std::shared_ptr<AssetFactory> assetFactory)
    : DialogBase(true), assets_(std::move(assetFactory)) {
    setName("bonusDialog");
    styleNameList().add("BIG_DIALOG");
    customHeaderStyleName = "DIALOG_HEADER";
    const double s = fixedScale;
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = 40 * s;
    setLayout(layout);

    auto row = std::make_shared<pf::ui::HorizontalLayout>();
    row->gap = 20 * s;
    row->verticalAlign = pf::ui::VerticalAlign::Top;
    cards_ = pf::ui::LayoutGroup::create(row);
    cards_->setName("bonusCards");
    buildHourlyCard();
    buildDailyCard();
    buildLevelCard();
    addChild(cards_);

    setBackground(StoreDialog::embeddedPicture("pictures/bonus_v2.png"));
    validate();
    // Without an initialised factory the dialog goes without a balance display and balance_ stays
    // null, which destroy() allows for.
    if (BalanceContainerFactory::getInstance().isInitialized()) {
        balance_ =
            BalanceContainerFactory::getInstance().createAndAddBalanceContainerToDialog(*this, fixedScale);
    }
    // The cards must exist by now, since the handlers use their labels and buttons without null
    // checks. Connecting before the dispatches below lets an immediate answer reach this dialog.
    hookSignals();
    // Seeds the level card from what is already pending. nextLevelBonus_ is still NaN at this
    // point, so with nothing pending the bonus text stays blank until updateNextLevelBonus
    // arrives.
    onLevelUpBonus(LevelController::getInstance().levelUpBonus());
    SlotSignals::syncNextLevelBonus.dispatch();
    SlotSignals::syncBonuses.dispatch();
}

BonusDialog::~BonusDialog() {
    listeners_.disconnectAll();
}

// Adds the card to cards_ itself, so cards_ must be created first, and the order of the build
// calls is the order of the cards in the row.
std::shared_ptr<pf::ui::LayoutGroup> BonusDialog::makeCard(const std::string& name) {
    const double s = fixedScale;
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->verticalAlign = pf::ui::VerticalAlign::Top;
    layout->paddingTop = 24 * s;
    layout->gap = 18 * s;
    auto card = pf::ui::LayoutGroup::create(layout);
    card->setName(name);
    card->setSize(CARD_WIDTH * s, CARD_HEIGHT * s);
    cards_->addChild(card);
    return card;
}

std::shared_ptr<ThemedLabel> BonusDialog::makeLabel(const std::string& name, double size,
                                                    const std::string& text) {
    auto label = ThemedLabel::create();
    label->setName(name);
    label->styleNameList().add(Util::getFontStyle(FONT, size, TEXT_COLOUR, "center"));
    label->setText(text);
    return label;
}

std::shared_ptr<ThemedButton> BonusDialog::makeCollect(const std::string& name) {
    auto button = ThemedButton::create();
    button->setName(name);
    // The style draws the COLLECT text itself.
    button->styleNameList().add(ButtonStyles::COLLECT);
    button->setWidth(COLLECT_WIDTH * fixedScale);
    // Starts disabled so that nothing can be collected before an update handler has confirmed
    // there is something to collect.
    button->setIsEnabled(false);
    return button;
}

std::shared_ptr<pf::ui::LayoutGroup> BonusDialog::pictureRow(const std::string& picture,
                                                             const std::shared_ptr<ThemedLabel>& label) {
    auto layout = std::make_shared<pf::ui::HorizontalLayout>();
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    layout->gap = 6 * fixedScale;
    auto row = pf::ui::LayoutGroup::create(layout);
    // The picture is optional: with no factory, or no asset under that name, the row holds just
    // the label.
    if (assets_) {
        if (auto image = assets_->getImageAsset(picture)) {
            image->setScaleX(0.5 * fixedScale);
            image->setScaleY(0.5 * fixedScale);
            row->addChild(image);
        }
    }
    row->addChild(label);
    return row;
}

void BonusDialog::buildHourlyCard() {
    auto card = makeCard("hourlyCard");
    card->addChild(makeLabel("hourlyCaption", 20, "HOURLY BONUS"));
    hourlyClock_ = makeLabel("hourlyClock", 20, "00:00:00");
    card->addChild(hourlyClock_);
    auto nextLayout = std::make_shared<pf::ui::HorizontalLayout>();
    nextLayout->gap = 6 * fixedScale;
    nextRow_ = pf::ui::LayoutGroup::create(nextLayout);
    nextRow_->setName("nextRow");
    nextRow_->addChild(makeLabel("nextCaption", 20, "NEXT"));
    increaseLabel_ = makeLabel("increaseLabel", 24, "400");
    nextRow_->addChild(increaseLabel_);
    card->addChild(nextRow_);
    amountLabel_ = makeLabel("amountLabel", 24, "0");
    amountRow_ = pictureRow(DialogAssets::COIN, amountLabel_);
    amountRow_->setName("amountRow");
    // Hidden until onHourlyBonusUpdated() reports an amount; the "NEXT" row is the one visible at
    // first.
    showRow(amountRow_, false);
    card->addChild(amountRow_);
    hourlyCollect_ = makeCollect("hourlyCollect");
    listeners_ += hourlyCollect_->onTriggered.add(guard().whileAlive([this] {
        ActionLogger::instance().logAction("collect hourly bonus - button");
        // Disabled before the dispatch, so a second press cannot send a second request. The order
        // also matters when the answer comes from inside the dispatch: disabling afterwards would
        // undo what onHourlyBonusUpdated() had just set.
        hourlyCollect_->setIsEnabled(false);
        SlotSignals::collectHourlyBonus.dispatch();
    }));
    card->addChild(hourlyCollect_);
}

void BonusDialog::buildDailyCard() {
    auto card = makeCard("dailyCard");
    card->addChild(makeLabel("dailyCaption", 20, "DIAMOND PICK"));
    dailyClock_ = makeLabel("dailyClock", 20, "00:00:00");
    card->addChild(dailyClock_);
    pickCountLabel_ = makeLabel("pickCountLabel", 24, "1x");
    pickRow_ = pictureRow(DialogAssets::DIAMOND, pickCountLabel_);
    pickRow_->setName("pickRow");
    card->addChild(pickRow_);
    dailyCollect_ = makeCollect("dailyCollect");
    listeners_ += dailyCollect_->onTriggered.add(guard().whileAlive([this] {
        ActionLogger::instance().logAction("show picking game - button");
        dailyCollect_->setIsEnabled(false);
        SlotSignals::checkPickingGame.dispatch();
        // Closing comes last because it tears the dialog down; the request for the picking game
        // has already gone out by then.
        closeDialog();
    }));
    card->addChild(dailyCollect_);
}

void BonusDialog::buildLevelCard() {
    auto card = makeCard("levelCard");
    completionLabel_ = makeLabel("completionLabel", 20, "0% COMPLETE");
    card->addChild(completionLabel_);
    levelCaption_ = makeLabel("levelCaption", 20, "LEVEL 1 BONUS");
    card->addChild(levelCaption_);
    levelBonusLabel_ = makeLabel("levelBonusLabel", 24, "");
    levelBonusRow_ = pictureRow(DialogAssets::COIN, levelBonusLabel_);
    levelBonusRow_->setName("levelBonusRow");
    levelBonusRow_->setAlpha(DIMMED_ALPHA);
    card->addChild(levelBonusRow_);
    levelCollect_ = makeCollect("levelCollect");
    listeners_ += levelCollect_->onTriggered.add(guard().whileAlive([this] {
        ActionLogger::instance().logAction("collect level up bonus - button");
        levelCollect_->setIsEnabled(false);
        // pending_ is not cleared here. It stays until levelUpBonusCollected arrives, so the card
        // goes on showing the sum while the request is under way.
        SlotSignals::collectLevelUpBonus.dispatch(pending_);
    }));
    card->addChild(levelCollect_);
}

void BonusDialog::hookSignals() {
    listeners_ += SlotSignals::dailyBonusUpdated.add(
        guard().whileAlive([this](double, double msLeft) { onDailyBonusUpdated(msLeft); }));
    listeners_ += SlotSignals::hourlyBonusUpdated.add(guard().whileAlive(
        [this](double amount, double increase) { onHourlyBonusUpdated(amount, increase); }));
    listeners_ +=
        SlotSignals::hourlyBonusProgressUpdated.add(guard().whileAlive([this](double, double msLeft) {
            // At zero or below the clock keeps its last text, as this signal does not decide
            // whether the bonus can be collected.
            if (msLeft > 0) hourlyClock_->setText(BonusController::timeText(msLeft));
        }));
    listeners_ += SlotSignals::updateNextLevelBonus.add(
        guard().whileAlive([this](int32_t, double nextLevelBonus, double progress, double, double, double) {
            // Stored before the redraw, which reads it, and kept so that the "NEXT" text can
            // return once the pending bonuses are collected.
            nextLevelBonus_ = nextLevelBonus;
            refreshLevelBonusText();
            completionLabel_->setText(completionText(progress));
        }));
    listeners_ +=
        SlotSignals::hourlyBonusCollected.add(guard().whileAlive([this](const pf::json::Value& answer) {
            // The object check comes first so that value() is asked of an object only. Any result
            // but "OK" leaves the label as it was.
            if (answer.is_object() && answer.value("result", pf::json::Value()) == "OK")
                increaseLabel_->setText("400");
        }));
    listeners_ +=
        SlotSignals::levelUp.add(guard().whileAlive([this](double level, double) { refreshCaption(level); }));
    listeners_ += SlotSignals::levelUpBonus.add(
        guard().whileAlive([this](const pf::json::Value& pending) { onLevelUpBonus(pending); }));
    listeners_ += SlotSignals::levelUpBonusCollected.add(guard().whileAlive([this](const pf::json::Value&) {
        const std::shared_ptr<ProtectedNumber>& balance = Balance::currentBalance();
        const double value = balance ? balance->getValue() : 0;
        SlotSignals::updateBalance.dispatch(value, BalanceUpdateCause::LEVEL_BONUS_COLLECTED);
        SlotSignals::sendToLoggly.dispatch("levelUpBonusCollected", pf::json::Value{{"balance", value}});
        // An empty list disables the button, dims the row and brings the "NEXT" text back.
        onLevelUpBonus(pf::json::Value::array());
    }));
}

// Both flags change together: visibility alone would hide the row but leave its space in the
// card's layout.
void BonusDialog::showRow(const std::shared_ptr<pf::ui::LayoutGroup>& row, bool shown) {
    row->setVisible(shown);
    row->setIncludeInLayout(shown);
}

// The two rows are switched independently. An amount of 0 with an increase of 400 shows "NEXT 400"
// and disables COLLECT; an amount of 1200 with an increase of 0 shows just the 1200 and enables
// it.
void BonusDialog::onHourlyBonusUpdated(double amount, double increase) {
    amountLabel_->setText(digits(amount));
    increaseLabel_->setText(digits(increase));
    showRow(nextRow_, increase != 0);
    showRow(amountRow_, amount != 0);
    hourlyCollect_->setIsEnabled(amount != 0);
}

void BonusDialog::onDailyBonusUpdated(double msLeft) {
    // Written as a negation so that NaN, like zero and negative times, counts as open.
    const bool open = !(msLeft > 0);
    dailyClock_->setText(open ? "00:00:00" : BonusController::timeText(msLeft));
    dailyCollect_->setIsEnabled(open);
    pickRow_->setAlpha(open ? 1 : DIMMED_ALPHA);
}

void BonusDialog::onLevelUpBonus(const pf::json::Value& pending) {
    // Anything but an array becomes an empty one, so empty() and size() count bonuses here and in
    // refreshCaption(). It must be set before the refresh calls, which read it.
    pending_ = pending.is_array() ? pending : pf::json::Value::array();
    refreshLevelBonusText();
    const bool any = !pending_.empty();
    levelCollect_->setIsEnabled(any);
    levelBonusRow_->setAlpha(any ? 1 : DIMMED_ALPHA);
    refreshCaption(ClientConfig::player ? ClientConfig::player->level : 1);
}

void BonusDialog::refreshLevelBonusText() {
    levelBonusLabel_->setText(levelBonusText(pending_, nextLevelBonus_));
}

void BonusDialog::refreshCaption(double level) {
    // Two or more pending bonuses may belong to different levels, so no level is named. With one
    // or none, level 7 gives "LEVEL 7 BONUS".
    levelCaption_->setText(pending_.size() > 1 ? "LEVEL BONUS" : "LEVEL " + digits(level) + " BONUS");
}

void BonusDialog::show() {
    // Paired with lowFrequence() in closeDialog(), so the faster countdowns last only while the
    // dialog is up.
    BonusController::getInstance().highFrequence();
    // Without a player record the labels keep the texts they were built with.
    if (const std::shared_ptr<Player>& player = ClientConfig::player) {
        pickCountLabel_->setText(pickCountText(player->nextNumberOfPicks, player->pickBaseLine));
        refreshCaption(player->level);
    }
    DialogBase::show();
    DebugConsole::getInstance().debug("BonusDialog: shown");
}

void BonusDialog::closeDialog() {
    DialogBase::closeDialog();
    // What follows the base call uses only singletons and signals, no members, so it does not
    // depend on what closing has already released.
    BonusController::getInstance().lowFrequence();
    SlotSignals::hideBonusDialog.dispatch();
}

void BonusDialog::destroy() {
    // Cut first, so that no signal can reach labels and buttons during the teardown.
    listeners_.disconnectAll();
    if (balance_) {
        // The balance display is taken out and destroyed before the base class cleans up.
        // Resetting the pointer makes a second call skip this block.
        removeRawChild(balance_.get());
        balance_->destroy();
        balance_.reset();
    }
    DialogBase::destroy();
}

}  // namespace velloran
