// Gallery pages of the coin store: the store plain and during a sale, the daily offer, the
// purchase pop-up in the middle of its count, and the two alerts of a failed purchase.
#include <memory>
#include <string>
#include <vector>

#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/BalanceUpdateCause.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "error/AlertPresenter.h"
#include "error/UiAlertPresenter.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/CoinController.h"
#include "store/CoinMap.h"
#include "store/ProductList.h"
#include "store/dialogs/DailyOfferDialog.h"
#include "store/dialogs/PurchaseSuccessDialog.h"
#include "store/dialogs/StoreDialog.h"
#include "store/purchase/PurchaseSignals.h"
#include "time/Ticker.h"
#include "tools/gallery/GalleryPages.h"
#include "ui/ThemedLabel.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;
using PL = ProductList;

// A sale of 50 % more coins that ends in 2 h 15 min.
class GallerySale : public IEventHandler {
public:
    GallerySale() {
        running_ = std::make_shared<PlayerEvent>();
        // No end time is set on the event; storePage() writes the remaining time into the
        // countdown label itself.
        running_->id = "gallery_sale";
        running_->features = {"sale"};
    }
    // Has to agree with the event's feature list above, as both describe the same sale.
    bool isFeatureActive(const std::string& feature) const override { return feature == "sale"; }
    std::shared_ptr<PlayerEvent> event() const override { return running_; }
    // setUpStore() raises the coin values by the same factor with a literal of its own, so the two
    // must be changed together.
    double getSaleMultiplier() const override { return 1.5; }

private:
    std::shared_ptr<PlayerEvent> running_;
};

// The theme, the dialogs bundle, a player of level 120 with 1,234,567 coins, and the catalogue of
// the "default" price list with store prices; with `sale`, the sale's values applied.
std::shared_ptr<CoinMap> setUpStore(pf::display::Stage& stage, Keep& keep,
                                    const std::shared_ptr<pf::core::ManualClock>& clock, bool sale) {
    setUpUi(stage, keep, clock);
    LoadedBundle dialogs = loadEmbedded(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, keep);
    // Created before any page builds a dialog, because the pages fetch this factory through
    // getInstance().
    keep.push_back(DialogsAssetFactory::create(dialogs.loader, DialogAssets::ASSET_NAME));
    auto player = std::make_shared<Player>();
    // Above the level of 100 from which the loyalty label is shown.
    player->level = 120;
    ClientConfig::player = player;
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1234567);
    // Sent only after the player and the balance are in place, so that a listener reading them
    // finds this page's values.
    UpstartSignals::playerLoaded.dispatch();
    if (sale) IEventHandler::install(std::make_shared<GallerySale>());
    // Put at the front of the list, ahead of what the UI set-up and the bundle added, so that a
    // list released from its end runs this last, when no dialog needs the player, the sale or the
    // factory any more.
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [](void*) {
                    IEventHandler::install(nullptr);
                    ClientConfig::player.reset();
                    UpstartSignals::resetForTests();
                    DialogsAssetFactory::resetInstance();
                }));
    auto coins = std::make_shared<CoinMap>();
    const std::pair<const char*, std::pair<double, const char*>> packages[] = {
        {PL::ITEM_8, {1300000, "$99.99"}},
        {PL::ITEM_6, {550000, "$49.99"}},
        {PL::ITEM_5, {200000, "$19.99"}},
        {PL::ITEM_3, {70000, "$9.99"}},
        {PL::ITEM_2, {30000, "$4.99"}},
        {PL::ITEM_1, {10000, "$1.99"}},
        {DailyOfferList::OFFER_1, {40000, "$2.99"}}};
    for (const auto& [id, values] : packages) {
        // Only the daily offer gets true here. The conversion to std::string makes this a
        // comparison of the text; two character pointers would be compared by address.
        auto coin = std::make_shared<Coin>(id, values.first, std::string(id) == DailyOfferList::OFFER_1);
        // Raises the amount and leaves the price alone: 1,300,000 coins become 1,950,000 for the
        // same $99.99. The daily offer's coins are raised as well.
        if (sale) coin->value *= 1.5;
        coin->formattedPrice = values.second;
        coin->makeAvailable();
        coins->putCoin(id, coin);
    }
    // Keeps the catalogue alive for the pages that ignore the returned pointer.
    keep.push_back(coins);
    return coins;
}

void storePage(pf::display::Stage& stage, Keep& keep, bool sale) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    auto coins = setUpStore(stage, keep, clock, sale);
    caption(stage, sale ? "Coin store, sale" : "Coin store",
            sale ? "a 50% sale: the sale's coins over the struck-out amounts, the discount and the countdown"
                 : "the default price list, dearest first, the loyalty label from level 100, the balance");
    // The sale needs no argument here: it reaches the dialog through the installed event handler
    // and the raised coin values, both in place by now.
    auto store =
        std::make_shared<StoreDialog>(DialogsAssetFactory::getInstance(), PL().getProducts(0), coins);
    keep.push_back(store);
    store->show();
    // Written after show() and as a fixed time, 8100 seconds, so the page looks the same at every
    // run. The label is checked first because the dialog may not have one.
    if (sale && store->countdownLabel())
        store->countdownLabel()->setText(Ticker::formatTime(2 * 3600 + 15 * 60));
    advance(*clock, 100);
}

void dailyOfferPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    auto coins = setUpStore(stage, keep, clock, false);
    caption(stage, "Daily offer",
            "the player's offer package with its store price, ACCEPT and the loyalty label");
    auto offer = std::make_shared<DailyOfferDialog>(DialogsAssetFactory::getInstance());
    keep.push_back(offer);
    // The offer is handed over before show(), so the dialog opens with its package; without a sale
    // that is 40,000 coins for $2.99.
    offer->setSpecialOffer(coins->getCoin(DailyOfferList::OFFER_1));
    offer->show();
    advance(*clock, 100);
}

void purchasePopUpPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpStore(stage, keep, clock, false);
    caption(stage, "Purchase pop-up",
            "1.3 million coins bought: the coins count down while the balance counts up");
    auto popUp = std::make_shared<PurchaseSuccessDialog>(DialogsAssetFactory::getInstance());
    keep.push_back(popUp);
    // The pop-up learns the bought amount first and the new balance second, in the order of a real
    // purchase.
    popUp->onCoinsPurchased(1300000);
    // The starting balance from setUpStore() plus the purchase: 1,234,567 + 1,300,000 = 2,534,567.
    // A change to either number has to be carried over here and into the signal.
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(2534567);
    SlotSignals::updateBalance.dispatch(2534567, BalanceUpdateCause::PURCHASE);
    // One second, in milliseconds, which stops the page while the count is still running.
    advance(*clock, 1000);
}

// The coin store controller's alert of a store error or of a failed credit call.
void alertPage(pf::display::Stage& stage, Keep& keep, bool creditFailure) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpStore(stage, keep, clock, false);
    caption(stage, creditFailure ? "Credit failure alert" : "Store error alert",
            creditFailure ? "the game server could not credit a purchase: RESTORE retries, CANCEL closes"
                          : "the store or the server refused the purchase: OK closes");
    // The presenter must be installed before the failure is signalled, as the alert is shown
    // through it.
    AlertPresenter::install(std::make_shared<UiAlertPresenter>());
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) {
        CoinController::resetInstance();
        AlertPresenter::install(nullptr);
    }));
    // Called for its effect and not its result: the controller has to exist before the dispatch
    // below, because a signal sent with no listener is lost and no alert would appear.
    CoinController::getInstance();
    // A failed payment brings up the alert with RESTORE and CANCEL, a failed purchase the one with
    // OK alone.
    if (creditFailure) {
        PurchaseSignals::paymentFailed.dispatch();
    } else {
        PurchaseSignals::purchaseFailed.dispatch();
    }
    advance(*clock, 100);
}

}  // namespace

// The lambdas fit the page functions to the common builder signature and drop the paths, since no
// store page reads the content folder. Names have to stay unique, because pages are also looked up
// by name, as funnelAlertPage() does for its backdrop.
std::vector<GalleryPage> storePages() {
    return {
        {"store", "the coin store with the default price list",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { storePage(stage, keep, false); }},
        {"store_sale", "the coin store during a 50% sale",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { storePage(stage, keep, true); }},
        {"daily_offer", "the daily offer",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { dailyOfferPage(stage, keep); }},
        {"purchase_pop_up", "the purchase pop-up one second into its count",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { purchasePopUpPage(stage, keep); }},
        {"store_error_alert", "the alert of a purchase that did not go through",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { alertPage(stage, keep, false); }},
        {"credit_failure_alert", "the alert of a purchase the server could not credit",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { alertPage(stage, keep, true); }},
    };
}

const GalleryPageSet kStorePages{"StorePages", storePages};

}  // namespace velloran::gallery
