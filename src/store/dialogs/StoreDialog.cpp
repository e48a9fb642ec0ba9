/*
 * Builds the store's rows, labels and footer once, then keeps them in step with the sale. The
 * constructor puts up a busy overlay, makes a row for each usable package and ends its set-up of
 * the labels with refresh(), which runs again on each updateDiscount signal. refresh() rewrites
 * the coins when the combined multiplier has changed and hands the sale's extras to saleExtras(),
 * which uses shownEventId_ to tell whether they are already up. The overlay stays until the dialog
 * really shows or is destroyed.
 */
#include "store/dialogs/StoreDialog.h"

#include <cmath>
#include <utility>

#include "asset/AssetFactory.h"
#include "asset/EmbeddedAsset.h"
#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "config/DeploymentSettings.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpTypes.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PopUpManager.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/CoinMap.h"
#include "store/dialogs/PurchaseItem.h"
#include "store/purchase/IPurchaseFacade.h"
#include "time/TickEvent.h"
#include "time/Ticker.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

// Takes width and position in dialog units and applies the scale here, so callers pass unscaled
// numbers.
std::shared_ptr<ThemedLabel> placedLabel(const std::string& style, double width, double x, double y,
                                         double scale) {
    auto label = ThemedLabel::create();
    label->styleNameList().add(style);
    label->setWidth(width * scale);
    label->setX(x * scale);
    label->setY(y * scale);
    return label;
}

// Without a player the level is 0, which loyaltyText() turns into no label.
int32_t playerLevel() {
    return ClientConfig::player ? ClientConfig::player->level : 0;
}

}  // namespace

std::shared_ptr<pf::display::Texture> StoreDialog::embeddedPicture(const std::string& path) {
    // The texture is made from a view into these bytes, so they must stay alive until
    // fromImageBytes() returns. A failed read and a failed decode both end in a warning and null.
    const pf::core::Result<std::string> bytes = EmbeddedAsset(path).bytes();
    if (!bytes.ok()) {
        DebugConsole::getInstance().warn("no embedded picture: " + bytes.error());
        return nullptr;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.value().data());
    auto texture = pf::display::Texture::fromImageBytes({data, bytes.value().size()});
    if (!texture.ok()) {
        DebugConsole::getInstance().warn("embedded picture " + path + ": " + texture.error());
        return nullptr;
    }
    return texture.value();
}

StoreDialog::BusyAnimation& StoreDialog::busyAnimation() {
    // One instance for the whole program, made on the first call. Its functions may be unset, so
    // they are tested before each use.
    static BusyAnimation animation;
    return animation;
}

double StoreDialog::rowGapFor(double dpi) {
    // The limits are exclusive and tested from the top: 300 dpi gives 4, 301 gives 5, 401 gives
    // 4.4 and 501 gives 3.7. The gap does not simply grow or shrink with the density, so the order
    // of the tests matters.
    if (dpi > 500) return 3.7;
    if (dpi > 400) return 4.4;
    if (dpi > 300) return 5;
    return 4;
}

std::string StoreDialog::discountText(double saleMultiplier) {
    // Rounds before the cast, which would cut the fraction: 1.15 comes out just under 15 in
    // floating point and would read "14%".
    return std::to_string(static_cast<long long>(std::round((saleMultiplier - 1) * 100))) + "%";
}

std::string StoreDialog::loyaltyText(int32_t level) {
    // Level 99 gives an empty text, 100 to 199 the 10% text, 200 and above the 20% text.
    if (level < 100) return {};
    return std::string(level >= 200 ? "20%" : "10%") + " LOYALTY BONUS INCLUDED";
}

std::string StoreDialog::supportMailLink(const std::string& address, const std::string& playerId) {
    // Only the subject is encoded, as it holds spaces and an id that could contain characters with
    // a meaning in a link. The address goes in as given.
    return "mailto:" + address +
           "?subject=" + pf::net::percentEncode("I have a question (my id:" + playerId + ")");
}

StoreDialog::StoreDialog(std::shared_ptr<AssetFactory> dialogAssetFactory,
                         const std::vector<std::string>& userProducts, std::shared_ptr<CoinMap> coins)
    : DialogBase(true), assets_(std::move(dialogAssetFactory)), coins_(std::move(coins)) {
    setName("storeDialog");
    // Comes before the rows are built, so that the overlay can cover the time the store needs to
    // get ready.
    putBusyOverlayUp();
    styleNameList().add("BIG_DIALOG");
    customHeaderStyleName = "DIALOG_HEADER";
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Left;
    layout->verticalAlign = pf::ui::VerticalAlign::Top;
    layout->paddingTop = 7 * fixedScale;
    layout->paddingLeft = 10 * fixedScale;
    layout->gap = rowGapFor(SizeConfig::DPI) * fixedScale;
    setLayout(layout);

    listeners_ += SlotSignals::closeBuyCoinsDialog.add(guard().whileAlive([this] { closeBy("signal"); }));
    listeners_ += SlotSignals::updateDiscount.add(guard().whileAlive([this] { refresh(); }));

    // Cuts the scaled size to a whole number: at a scale of 1.5 the width 697.5 becomes 697.
    const double rowWidth = std::trunc(ROW_WIDTH * fixedScale);
    const double rowHeight = std::trunc(ROW_HEIGHT * fixedScale);
    for (const std::string& id : userProducts) {
        const std::shared_ptr<Coin> coin = coins_ ? coins_->getCoin(id) : nullptr;
        // A package without a number of coins is not offered.
        if (!coin || !std::isfinite(coin->originalValue)) continue;
        auto row = std::make_shared<pf::display::Sprite>();
        row->setName("storeRow");
        // Fully transparent; it gives the row sprite the full row size whatever the item itself
        // draws.
        auto area = pf::display::Quad::create(rowWidth, rowHeight, 0x000000);
        area->setAlpha(0);
        row->addChild(area);
        auto item = std::make_shared<PurchaseItem>(assets_, coin, 1, rowWidth, rowHeight);
        // The lambda holds the coin itself, so the purchase does not depend on the row or the
        // price list still having it.
        listeners_ += item->button()->onTriggered.add(guard().whileAlive([coin] {
            ActionLogger::instance().logAction("purchase " + coin->id);
            PurchaseFacadeFactory::getPurchaseFacade()->makePurchase(coin->id);
        }));
        row->addChild(item);
        addChild(row);
        rowMap_[id] = item;
        rowList_.push_back(item);
    }
    // The starting value refresh() compares with. The rows have just read their coins from the
    // packages, so a combined multiplier of 1 needs no rewrite.
    appliedCoinMultiplier_ = 1;
    setBackground(embeddedPicture(BACKGROUND_PICTURE));

    // Placed under the dialog as it measures.
    validate();
    if (BalanceContainerFactory::getInstance().isInitialized()) {
        balance_ =
            BalanceContainerFactory::getInstance().createAndAddBalanceContainerToDialog(*this, fixedScale);
    }
    loyaltyLabel_ =
        placedLabel(Util::getFontStyle("ROBOTO_BLACK", 10, 0xE5E5E5, "left"), 210, 25, 388, fixedScale);
    loyaltyLabel_->setName("loyaltyLabel");
    // Hidden until refresh() finds a loyalty text for the player's level.
    loyaltyLabel_->setVisible(false);
    addRawChild(loyaltyLabel_);
    // Needs the rows and the loyalty label in place, since it writes to both.
    refresh();

    footer_ = std::make_shared<pf::ui::LayoutGroup>();
    auto footerLayout = std::make_shared<pf::ui::HorizontalLayout>();
    footerLayout->horizontalAlign = pf::ui::HorizontalAlign::Right;
    footerLayout->verticalAlign = pf::ui::VerticalAlign::Top;
    footer_->setLayout(footerLayout);
    footer_->styleNameList().add("toolbar");
    supportButton_ = ThemedButton::create();
    supportButton_->setName("supportButton");
    supportButton_->styleNameList().add("GOLD_FRAME_BUTTON_STYLE");
    supportButton_->setSize(250 * fixedScale, 50 * fixedScale);
    listeners_ += supportButton_->onTriggered.add(guard().whileAlive([this] { contactSupport(); }));
    footer_->addChild(supportButton_);
    // The factory holds the footer weakly, so footer_ remains its owner and the factory returns
    // null once the footer is gone.
    footerFactory = [weak = std::weak_ptr<pf::ui::LayoutGroup>(footer_)] { return weak.lock(); };
}

StoreDialog::~StoreDialog() {
    listeners_.disconnectAll();
    countdown_.disconnect();
    busy_.disconnectAll();
}

void StoreDialog::putBusyOverlayUp() {
    // The overlay may go up later than this call. The connection is kept in busy_, so that
    // removeBusyOverlay() can cancel one that is still pending.
    busy_ += pf::runtime::Runtime::instance().runWhenActive(guard().whileAlive([this] {
        if (isDestroyed()) return;
        busyOverlay_ = std::make_shared<pf::display::Sprite>();
        busyOverlay_->setName("storeBusyOverlay");
        pf::ui::PopUpManager::getInstance().addPopUp(busyOverlay_, true, false);
        if (busyAnimation().playCentered) busyAnimation().playCentered(busyOverlay_);
    }));
}

void StoreDialog::removeBusyOverlay() {
    // Cancels pending work even if no overlay exists yet. A repeated call then stops at the null
    // test below.
    busy_.disconnectAll();
    if (!busyOverlay_) return;
    if (busyAnimation().stopAndRemove) busyAnimation().stopAndRemove();
    pf::ui::PopUpManager& popUps = pf::ui::PopUpManager::getInstance();
    if (popUps.isPopUp(busyOverlay_.get())) popUps.removePopUp(busyOverlay_.get());
    busyOverlay_->dispose();
    busyOverlay_.reset();
}

void StoreDialog::show() {
    DialogBase::show();
    // On this return the overlay stays up; a later call that leaves the dialog showing takes it
    // away.
    if (!isShowing()) return;  // waits for the sale picture
    busy_ +=
        pf::runtime::Runtime::instance().runWhenActive(guard().whileAlive([this] { removeBusyOverlay(); }));
}

void StoreDialog::refresh() {
    const IEventHandler& events = IEventHandler::getInstance();
    const double m = events.getSaleMultiplier();
    // Player bonus times sale: 1.1 and 2 give 2.2. The product only tells whether the coins
    // changed. The numbers shown come from the packages, whose values must be recomputed before
    // the signal arrives.
    const double k = Coin::playerCoinMultiplier() * m;
    if (k != appliedCoinMultiplier_) {
        appliedCoinMultiplier_ = k;
        for (const std::shared_ptr<PurchaseItem>& row : rowList_) {
            row->coinsLabel()->text(NumberFormatUtil::format(PriceListItem(*row->coin()).value()));
            if (m > 1) row->addDiscount();
        }
    }
    const std::string loyalty = loyaltyText(playerLevel());
    // An empty text leaves the label as it is.
    if (!loyalty.empty() && loyaltyLabel_) {
        loyaltyLabel_->setText(loyalty);
        loyaltyLabel_->setVisible(true);
    }
    saleExtras(m);
}

void StoreDialog::saleExtras(double m) {
    const std::shared_ptr<PlayerEvent> event = IEventHandler::getInstance().event();
    if (event && m > 1) {
        // The same event is already on screen, so a repeated refresh changes nothing here. An
        // empty event id never matches, and the extras are then rebuilt each time.
        if (!shownEventId_.empty() && event->id == shownEventId_) return;
        // Clears what an earlier event left. It also empties shownEventId_, so the new id must be
        // stored after it.
        removeExtras();
        shownEventId_ = event->id;
        setBackgroundFromEvent(*event, "store_v2");
        discountLabel_ =
            placedLabel(Util::getFontStyle("ROBOTO_BLACK", 38, 0x000000), 106, 535, 132, fixedScale);
        discountLabel_->setName("discountLabel");
        discountLabel_->setText(discountText(m));
        addRawChild(discountLabel_);
        countdownLabel_ =
            placedLabel(Util::getFontStyle("ROBOTO_BLACK", 20, 0xFFFFFF), 152, 507, 351, fixedScale);
        countdownLabel_->setName("countdownLabel");
        addRawChild(countdownLabel_);
        if (const std::shared_ptr<Ticker> ticker = IEventHandler::getInstance().saleTicker()) {
            countdown_ =
                ticker->addEventListener(TickEvent::EVENT, guard().whileAlive([this](pf::core::Event& tick) {
                    if (countdownLabel_)
                        countdownLabel_->setText(static_cast<TickEvent&>(tick).timeLeftString);
                }));
        }
        // Needed although refresh() may have added the amounts already, because removeExtras()
        // above took them away again.
        for (const std::shared_ptr<PurchaseItem>& row : rowList_) row->addDiscount();
        return;
    }
    // Reached when there is no event or the multiplier is not above 1. An empty id means no extras
    // are recorded as shown.
    if (!shownEventId_.empty()) removeExtras();
}

void StoreDialog::removeExtras() {
    removeBackgroundFromEvent();
    // Goes over pointers to the members, so that reset() empties the members themselves and the
    // next sale makes new labels.
    for (std::shared_ptr<ThemedLabel>* label : {&discountLabel_, &countdownLabel_}) {
        if (*label) {
            removeRawChild(label->get());
            (*label)->dispose();
            label->reset();
        }
    }
    countdown_.disconnect();
    for (const std::shared_ptr<PurchaseItem>& row : rowList_) row->removeDiscount();
    shownEventId_.clear();
}

void StoreDialog::contactSupport() {
    ActionLogger::instance().logAction("contact support - store");
    // Without a player the id is empty and the subject ends in "(my id:)".
    const std::string id = ClientConfig::player ? ClientConfig::player->getId() : std::string();
    pf::runtime::Runtime::instance().openMailLink(
        supportMailLink(DeploymentSettings::current().supportMail(), id));
}

void StoreDialog::closeDialog() {
    DialogBase::closeDialog();
    // Sent after the base class has closed the dialog, and as the last step, so nothing here
    // touches the dialog after the listeners have run.
    SlotSignals::hideBuyCoinsDialog.dispatch();
}

void StoreDialog::destroy() {
    listeners_.disconnectAll();
    countdown_.disconnect();
    // Also covers a store destroyed before it ever showed, whose overlay show() did not get to
    // remove.
    removeBusyOverlay();
    if (balance_) {
        removeRawChild(balance_.get());
        balance_->destroy();
        balance_.reset();
    }
    DialogBase::destroy();
}

}  // namespace velloran
