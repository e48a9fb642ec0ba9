/*
 * Builds a dialog that sells one coin package and keeps its amount, price and sale decorations
 * current. The constructor lays out the fixed parts and subscribes to signals; the package itself
 * comes through setSpecialOffer, and until then the accept button starts no purchase. A new
 * package and a discount change both lead to refresh, which fills the labels through writeValues
 * and then lets saleExtras add, keep or remove the decorations by comparing the running event with
 * shownEventId_. The sale countdown has a connection of its own, apart from the other
 * subscriptions, so it can end with the event.
 */
#include "store/dialogs/DailyOfferDialog.h"

#include <cmath>
#include <utility>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/UIAssets.h"
#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/Util.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/dialogs/StoreDialog.h"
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

std::shared_ptr<pf::ui::LayoutGroup> row(double gap) {
    auto layout = std::make_shared<pf::ui::HorizontalLayout>();
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    layout->gap = gap;
    return pf::ui::LayoutGroup::create(layout);
}

}  // namespace

DailyOfferDialog::DailyOfferDialog(std::shared_ptr<AssetFactory> assetFactory)
    : DialogBase(true), assets_(std::move(assetFactory)) {
    setName("dailyOfferDialog");
    // Sizes and positions in this class are written in unscaled units and multiplied by this
    // factor; the font sizes passed to getFontStyle are not multiplied here.
    const double s = fixedScale;
    styleNameList().add("DIALOG");
    customHeaderStyleName = "DIALOG_HEADER";
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = 52 * s;
    layout->gap = 20 * s;
    setLayout(layout);

    auto contentLayout = std::make_shared<pf::ui::VerticalLayout>();
    contentLayout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    contentLayout->verticalAlign = pf::ui::VerticalAlign::Middle;
    contentLayout->gap = -4 * s;
    contentLayout->paddingBottom = 5 * s;  // the last gap of -5 pulls the price row up
    content_ = pf::ui::LayoutGroup::create(contentLayout);
    content_->setName("offerContent");
    content_->setSize(430 * s, 180 * s);
    // This must follow the creation of content_, because without it setFirstGap only stores the
    // number and leaves the layout untouched.
    setFirstGap(FIRST_GAP);

    auto coinRow = row(5 * s);
    // Without a factory or the coin picture the row simply holds the amount alone.
    if (assets_) {
        if (auto coin = assets_->getImageAsset(DialogAssets::DAILY_OFFER_COIN)) coinRow->addChild(coin);
    }
    coinsLabel_ = AlignableLabel::create(Util::getFontStyle("ROBOTO_BLACK", 48, 0x21252E));
    coinsLabel_->setName("offerCoinsLabel");
    coinRow->addChild(coinsLabel_);
    content_->addChild(coinRow);

    auto priceRow = row(5 * s);
    auto only = AlignableLabel::create(Util::getFontStyle("ROBOTO_BLACK", 28, 0x7E062B));
    only->text("ONLY");
    priceRow->addChild(only);
    priceLabel_ = AlignableLabel::create(Util::getFontStyle("ROBOTO_BLACK", 32, 0x2D343C));
    priceLabel_->setName("offerPriceLabel");
    priceRow->addChild(priceLabel_);
    content_->addChild(priceRow);
    addChild(content_);

    acceptButton_ = ThemedButton::create();
    acceptButton_->setName("acceptButton");
    acceptButton_->styleNameList().add("ACCEPT");
    acceptButton_->setWidth(220 * s);
    // The handler reads offer_ at the moment of the press, so it buys the package set last. The
    // press is logged even when there is no package yet.
    listeners_ += acceptButton_->onTriggered.add(guard().whileAlive([this] {
        ActionLogger::instance().logAction("daily offer - dialog");
        if (offer_) PurchaseFacadeFactory::getPurchaseFacade()->makePurchase(offer_->id);
    }));
    addChild(acceptButton_);

    setBackground(StoreDialog::embeddedPicture("pictures/dailyoffer_v2.png"));
    validate();
    if (BalanceContainerFactory::getInstance().isInitialized()) {
        balance_ =
            BalanceContainerFactory::getInstance().createAndAddBalanceContainerToDialog(*this, fixedScale);
    }
    listeners_ += SlotSignals::updateDiscount.add(guard().whileAlive([this] { refresh(); }));
    listeners_ += SlotSignals::hideDailyOffer.add(guard().whileAlive([this] { closeBy("signal"); }));
    listeners_ += SlotSignals::updateSpecialOffer.add(
        guard().whileAlive([this](const std::shared_ptr<Coin>& coin) { setSpecialOffer(coin); }));
}

// Disconnecting here as well covers a dialog that is released without a call to destroy().
DailyOfferDialog::~DailyOfferDialog() {
    listeners_.disconnectAll();
    countdown_.disconnect();
}

// Takes the gap in unscaled units and applies it as the top padding of content_, above whichever
// row is first. saleExtras and removeExtras use it to switch between the layouts with and without
// the struck-out amount.
void DailyOfferDialog::setFirstGap(double gap) {
    firstGap_ = gap;
    if (content_) {
        content_->layout()->paddingTop = gap * fixedScale;
        content_->invalidateLayout();
    }
}

void DailyOfferDialog::setSpecialOffer(const std::shared_ptr<Coin>& coin) {
    // A null package is ignored, so the current offer stays on display.
    if (!coin) return;
    offer_ = coin;
    refresh();
}

void DailyOfferDialog::refresh() {
    writeValues();
    saleExtras();
}

void DailyOfferDialog::writeValues() {
    // The labels stay as they are until there is a package and playerLoaded has been dispatched.
    // show() calls this method again, which covers a player who was loaded after the package was
    // set.
    if (!offer_ || !UpstartSignals::playerLoaded.isDispatched()) return;
    // The fraction is cut off, not rounded: a value of 1999.8 is shown as 1999.
    coinsLabel_->text(NumberFormatUtil::format(std::trunc(offer_->value)));
    priceLabel_->text(offer_->getFormattedPrice());
    invalidateLayout();
}

void DailyOfferDialog::show() {
    DialogBase::show();
    // A sale picture still on its way holds the dialog back; its arrival calls show again.
    if (isShowing()) DebugConsole::getInstance().debug("DailyOfferDialog: shown");
    writeValues();
    // show() can run more than once for the same dialog. The amounts are written each time, but
    // the loyalty label must be added only once.
    if (shownOnce_) return;
    shownOnce_ = true;
    const int32_t level = ClientConfig::player ? ClientConfig::player->level : 0;
    const std::string loyalty = StoreDialog::loyaltyText(level);
    // The flag is already set here, so when there is no text for the level, a later show() does
    // not try again.
    if (loyalty.empty()) return;
    loyaltyLabel_ = ThemedLabel::create();
    loyaltyLabel_->setName("loyaltyLabel");
    loyaltyLabel_->styleNameList().add(Util::getFontStyle("ROBOTO_BLACK", 12, 0xE5E5E5, "center"));
    loyaltyLabel_->setWidth(200 * fixedScale);
    loyaltyLabel_->setX(250 * fixedScale);
    loyaltyLabel_->setY(380 * fixedScale);
    loyaltyLabel_->setText(loyalty);
    addRawChild(loyaltyLabel_);
}

int DailyOfferDialog::loyaltyLabelCount() const {
    int count = 0;
    for (int i = 0; i < numChildren(); ++i) {
        if (getChildAt(i)->name() == "loyaltyLabel") ++count;
    }
    return count;
}

// Brings the decorations in line with the running sale, which counts only when there is an event
// and its multiplier is above 1. With event A on display, another refresh for A changes nothing,
// event B replaces A's decorations with its own, and the end of the sale removes them.
void DailyOfferDialog::saleExtras() {
    const IEventHandler& events = IEventHandler::getInstance();
    const double m = events.getSaleMultiplier();
    const std::shared_ptr<PlayerEvent> event = events.event();
    if (event && m > 1) {
        if (!shownEventId_.empty() && event->id == shownEventId_) return;
        // The old decorations must go before the members are assigned again, or the previous
        // labels would stay on the dialog with nothing left pointing to them.
        removeExtras();
        shownEventId_ = event->id;
        const double s = fixedScale;
        setBackgroundFromEvent(*event, "dailyoffer_v2");
        discountLabel_ = ThemedLabel::create();
        discountLabel_->setName("discountLabel");
        discountLabel_->styleNameList().add(Util::getFontStyle("ROBOTO_BLACK", 38, 0xFFFFFF, "right"));
        discountLabel_->setWidth(150 * s);
        discountLabel_->setPosition(60 * s, 35 * s);
        discountLabel_->setText(StoreDialog::discountText(m));
        addRawChild(discountLabel_);
        countdownLabel_ = ThemedLabel::create();
        countdownLabel_->setName("countdownLabel");
        countdownLabel_->styleNameList().add(Util::getFontStyle("ROBOTO_BLACK", 20, 0xFFFFFF, "center"));
        countdownLabel_->setWidth(138 * s);
        countdownLabel_->setPosition(18 * s, 355 * s);
        addRawChild(countdownLabel_);
        if (const std::shared_ptr<Ticker> ticker = events.saleTicker()) {
            countdown_ =
                ticker->addEventListener(TickEvent::EVENT, guard().whileAlive([this](pf::core::Event& tick) {
                    // removeExtras resets this label, so the handler checks it before writing the
                    // remaining time.
                    if (countdownLabel_)
                        countdownLabel_->setText(static_cast<TickEvent&>(tick).timeLeftString);
                }));
        }
        if (offer_) {
            struckOut_ = std::make_shared<pf::display::Sprite>();
            struckOut_->setName("struckOutAmount");
            auto amount = ThemedLabel::create();
            amount->styleNameList().add(Util::getFontStyle("ROBOTO_BLACK", 32, 0xAD9F8E));
            amount->setText(NumberFormatUtil::format(offer_->originalValue * Coin::playerCoinMultiplier()));
            // The label is validated first so that its width is known when the line below is sized
            // from it.
            amount->validate();
            amount->setX(35 * s);
            struckOut_->addChild(amount);
            struckOut_->addChild([&] {
                auto line = pf::display::Quad::create(amount->width() + 70 * s, 2 * s, 0xEB212E);
                line->setY(22 * s);
                return line;
            }());
            // Index 0 puts the old amount above the coin row, and the changed first gap then
            // applies to it.
            content_->addChildAt(struckOut_, 0);
            setFirstGap(FIRST_GAP_WITH_STRUCK_OUT);
        }
        return;
    }
    if (!shownEventId_.empty()) removeExtras();
}

// Undoes what saleExtras built. Each part is checked before use, so the call also works when
// nothing is on display, as before the first sale. The labels are raw children of the dialog,
// while the struck-out amount belongs to content_ and has to be removed from there.
void DailyOfferDialog::removeExtras() {
    removeBackgroundFromEvent();
    for (std::shared_ptr<ThemedLabel>* label : {&discountLabel_, &countdownLabel_}) {
        if (*label) {
            removeRawChild(label->get());
            (*label)->dispose();
            label->reset();
        }
    }
    countdown_.disconnect();
    if (struckOut_) {
        content_->removeChild(struckOut_.get());
        struckOut_->dispose();
        struckOut_.reset();
        setFirstGap(FIRST_GAP);
    }
    // Forgetting the id lets the same event build its decorations again later.
    shownEventId_.clear();
}

void DailyOfferDialog::closeDialog() {
    DialogBase::closeDialog();
    SlotSignals::hideDailyOffer.dispatch();
    UpstartSignals::showSplashComplete.dispatch();
}

void DailyOfferDialog::destroy() {
    // The subscriptions go first, so that no signal or tick reaches the dialog while its parts are
    // being taken down.
    listeners_.disconnectAll();
    countdown_.disconnect();
    // There is no balance display when its factory was not initialized at construction. One that
    // exists is removed and destroyed before the base class tears down the dialog.
    if (balance_) {
        removeRawChild(balance_.get());
        balance_->destroy();
        balance_.reset();
    }
    DialogBase::destroy();
}

}  // namespace velloran
