/*
 * Builds the catalogue of coin packages, has the platform store price it, and follows a purchase
 * from the tap to the success pop-up. Signals drive it: purchaseFacadeInitSuccessful starts
 * buildCatalogue, productsReceived leads to applyPrices, and buyCoins hands a product id to the
 * store, whose results come back through PurchaseSignals. These steps share the catalogue in
 * coins_, where prices and payment answers are matched by product id. Success pop-ups show one at
 * a time, so answers that arrive meanwhile are held until the open one closes.
 */
#include "store/CoinController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "asset/UIAssetsFactory.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/ILogglyClient.h"
#include "common/Signals.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/MessagePopup.h"
#include "error/AlertPresenter.h"
#include "events/IEventHandler.h"
#include "network/NetworkRequest.h"
#include "platform/json/Fields.h"
#include "platform/json/Numbers.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/CoinMap.h"
#include "store/dialogs/PurchaseSuccessDialog.h"
#include "store/dialogs/StoreDialog.h"
#include "store/purchase/IPurchaseFacade.h"
#include "store/purchase/PurchaseResponse.h"
#include "store/purchase/PurchaseSignals.h"

namespace velloran {

namespace {

// A function-local static is built on first use, so access does not depend on the order in which
// globals are initialised.
std::unique_ptr<CoinController>& slot() {
    static std::unique_ptr<CoinController> instance;
    return instance;
}

std::optional<CoinController::Views>& viewsForTests() {
    static std::optional<CoinController::Views> views;
    return views;
}

// Without a log client the message is dropped, so callers need not check for one.
void remote(const std::string& action, const pf::json::Value& payload = nullptr) {
    if (const std::shared_ptr<ILogglyClient>& client = NetworkRequest::logglyClient())
        client->send(action, payload);
}

// showProgress stays empty here, which makes buyCoins put up its own MessagePopup.
CoinController::Views realViews() {
    return {
        .openStore =
            [](const std::vector<std::string>& userProducts, const std::shared_ptr<CoinMap>& coins) {
                const std::shared_ptr<AssetFactory> assets = DialogsAssetFactory::getInstance();
                auto dialog = std::make_shared<StoreDialog>(assets, userProducts, coins);
                dialog->show();
            },
        .openSuccessView =
            [](double coins) {
                auto dialog = std::make_shared<PurchaseSuccessDialog>(DialogsAssetFactory::getInstance());
                dialog->onCoinsPurchased(coins);
            },
        .showProgress = {},
    };
}

// The base coins of a configured value: the whole number at the start of its text (a fraction
// is cut); NaN when the text does not start with a number.
double baseValueOf(const pf::json::Value& value) {
    // Text and numbers take the same path: "1500.75" and 1500.75 both give 1500. Other JSON kinds
    // carry no number and give NaN, which keeps applyPrices from offering the package.
    const std::string text = value.is_string()   ? value.get<std::string>()
                             : value.is_number() ? value.dump()
                                                 : "";
    const double number = pf::json::numberFromText(text);
    return std::isfinite(number) ? std::trunc(number) : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

CoinController& CoinController::getInstance() {
    std::unique_ptr<CoinController>& instance = slot();
    if (!instance) instance = std::make_unique<CoinController>();
    return *instance;
}

void CoinController::resetInstance() {
    // The controller goes first, so its destructor has cut its connections before the views and
    // the facade are reset.
    slot().reset();
    viewsForTests().reset();
    PurchaseFacadeFactory::resetForTests();
}

void CoinController::setViewsForTests(Views views) {
    viewsForTests() = std::move(views);
    // The stored views serve controllers made later; one that already exists has its own copy and
    // needs it replaced.
    if (slot()) slot()->views_ = *viewsForTests();
}

// The views are chosen and the listeners connected before the facade is fetched, so a signal
// dispatched while it is being obtained finds its handler.
CoinController::CoinController() : coins_(std::make_shared<CoinMap>()) {
    views_ = viewsForTests() ? *viewsForTests() : realViews();
    connections_ += SlotSignals::purchaseFacadeInitSuccessful.add([this] { buildCatalogue(); });
    connections_ += SlotSignals::showBuyCoinsDialog.add([this] { openStoreDialog(); });
    connections_ += SlotSignals::buyCoins.add([this](const std::shared_ptr<Coin>& coin) { buyCoins(coin); });
    connections_ += SlotSignals::updateDiscount.add([this] { updateCoinValues(); });
    connections_ += SlotSignals::hidePurchaseSuccessView.add([this] { onSuccessViewHidden(); });
    connections_ += SlotSignals::hideBuyCoinsDialog.add([this] { storeDialogShowing_ = false; });
    connections_ += PurchaseSignals::productsReceived.add(
        [this](const std::vector<ProductFacade>& products) { applyPrices(products); });
    connections_ += PurchaseSignals::purchasePerformed.add(
        [this](const std::string& productId) { onPurchasePerformed(productId); });
    // The arrival number stays with an answer while it is held, so its age can still be told when
    // it is taken out of order.
    connections_ += PurchaseSignals::purchaseCompleted.add(
        [this](const pf::json::Value& answer) { onPurchaseCompleted(answer, ++arrivals_); });
    connections_ += PurchaseSignals::resolvePayments.add([this](bool force) {
        if (store_) store_->resolveUnfinishedPayments(force);
    });
    connections_ += PurchaseSignals::paymentFailed.add([this] { onPaymentFailed(); });
    connections_ += PurchaseSignals::purchaseCanceled.add([this] { onPurchaseCanceled(); });
    connections_ += PurchaseSignals::purchaseFailed.add([this] { onPurchaseFailed(); });
    // A store that cannot start still lets the start-up go on: it is announced with no packages.
    connections_ += PurchaseSignals::storeUnavailable.add([] {
        // applyPrices dispatches storeInitialized too; the check keeps a late failure from
        // announcing the store again.
        if (!UpstartSignals::storeInitialized.isDispatched()) UpstartSignals::storeInitialized.dispatch();
    });
    store_ = PurchaseFacadeFactory::getPurchaseFacade();
}

CoinController::~CoinController() {
    connections_.disconnectAll();
    // The RESTORE action of a payment alert captures `this`, so the alert must not outlive the
    // controller.
    if (paymentAlert_) paymentAlert_->close();
}

int32_t CoinController::playerSegment() {
    // Without a player the category is Player::NO_VALUE, so the price and offer lists can still be
    // asked for a segment.
    return ProductList::segmentOf(ClientConfig::player ? ClientConfig::player->userCategory
                                                       : Player::NO_VALUE);
}

// init and the store's prices may come in either order, and whichever is second computes the coin
// values: applyPrices does so only once initComplete_ is set, init only once prices are there.
void CoinController::init(const std::shared_ptr<AssetBundleLoader>&) {
    if (initComplete_) return;
    initComplete_ = true;
    if (hasReceivedProducts_) updateCoinValues();
}

void CoinController::clean() {
    // While this flag is set applyPrices ignores price answers, so it must drop for a rebuilt
    // catalogue to be priced. With the map emptied, buyCoins refuses packages that a screen still
    // shows.
    hasReceivedProducts_ = false;
    coins_->empty();
    if (paymentAlert_ && paymentAlert_->isOpen()) paymentAlert_->close();
}

void CoinController::setCoins(std::vector<std::shared_ptr<Coin>> coins) {
    coins_->empty();
    for (const std::shared_ptr<Coin>& coin : coins) {
        // Null entries are skipped. A package without an id is filed under the number of packages
        // already in, "2" for the third; buyCoins refuses it, because it checks the package's own
        // id.
        if (coin) coins_->putCoin(coin->id.empty() ? std::to_string(coins_->size()) : coin->id, coin);
    }
    coins_->sortByValueHighToLow();
}

void CoinController::buildCatalogue() {
    const int32_t segment = playerSegment();
    userProducts_ = priceList_.getProducts(segment);
    offerId_ = dailyOfferList_.getDailyOffer(segment);
    const pf::json::Value& products = GameConfig::getInstance().products;
    if (products.is_array()) {
        for (const pf::json::Value& entry : products) {
            if (!entry.is_object()) continue;
            const std::string id = pf::json::getString(entry, "productId");
            // A known id keeps its Coin, so a repeated build does not lose its price or part it
            // from the screens that hold it. Of duplicate entries the first counts.
            if (id.empty() || coins_->hasCoin(id)) continue;
            const pf::json::Value* value = pf::json::find(entry, "value");
            // A missing value gives NO_PRICE, which is NaN, as the coin count: the package is
            // listed but never made available.
            coins_->putCoin(
                id, std::make_shared<Coin>(id, value ? baseValueOf(*value) : Coin::NO_PRICE, id == offerId_));
        }
    }
    coins_->sortByValueHighToLow();
    if (store_) store_->getProducts(coins_);
}

void CoinController::applyPrices(const std::vector<ProductFacade>& products) {
    // One answer is applied until clean() is called; a later one changes no price and announces
    // nothing.
    if (hasReceivedProducts_) return;
    hasReceivedProducts_ = true;
    for (const ProductFacade& product : products) {
        const std::shared_ptr<Coin> coin = coins_->getCoin(product.productId);
        if (!coin) continue;
        // Offered means the daily offer or a product in the segment's list. Other packages stay
        // unavailable even when the store has a price for them.
        const bool offered =
            product.productId == offerId_ ||
            std::find(userProducts_.begin(), userProducts_.end(), product.productId) != userProducts_.end();
        // A package without a number of coins is never offered.
        if (!offered || !std::isfinite(coin->originalValue)) continue;
        coin->price = product.price;
        coin->currency = product.currency;
        coin->formattedPrice = product.formattedPrice;
        coin->makeAvailable();
    }
    if (initComplete_) updateCoinValues();
    UpstartSignals::storeInitialized.dispatch();
    // This comes back to the constructor's listener, which has the store resolve unfinished
    // payments. It goes last because payment answers take their price, currency and coins from the
    // catalogue.
    PurchaseSignals::resolvePayments.dispatch(true);
}

// Each value is computed afresh from originalValue, so repeated calls do not pile up multipliers:
// 1000 base coins with coin multiplier 2 and sale multiplier 1.5 give 3000, and 2000 again after
// the sale. A standard exception ends in the log, so applyPrices still goes on to announce the
// store.
void CoinController::updateCoinValues() {
    try {
        const IEventHandler& events = IEventHandler::getInstance();
        const bool sale = events.isFeatureActive("sale");
        const double saleMultiplier = sale ? events.getSaleMultiplier() : 1;
        const double coinMultiplier = Coin::playerCoinMultiplier();
        // The list may change under a listener of updateSpecialOffer: walk a copy.
        const std::vector<std::shared_ptr<Coin>> coins = coins_->getCoins();
        for (const std::shared_ptr<Coin>& coin : coins) {
            coin->value = coin->originalValue * coinMultiplier;
            if (sale) coin->value *= saleMultiplier;
            if (coin->isSpecialOffer()) SlotSignals::updateSpecialOffer.dispatch(coin);
        }
    } catch (const std::exception& failure) {
        DebugConsole::getInstance().error(std::string("updating the coin values failed: ") + failure.what());
    }
}

void CoinController::openStoreDialog() {
    if (storeDialogShowing_) return;
    // Set before the view opens, so a showBuyCoinsDialog dispatched during the opening cannot open
    // a second one. hideBuyCoinsDialog clears it.
    storeDialogShowing_ = true;
    if (views_.openStore) views_.openStore(userProducts_, coins_);
    SlotSignals::stopAutoSpin.dispatch();
}

void CoinController::buyCoins(const std::shared_ptr<Coin>& coin) {
    if (!coin) return;
    if (coin->id.empty() || !coins_->hasCoin(coin->id)) {
        // A package of an earlier catalogue (the store was rebuilt since it was shown).
        DebugConsole::getInstance().warn("refused a purchase of a package no longer in the catalogue");
        return;
    }
    DebugConsole::getInstance().debug("buyCoins " + coin->id + ": Processing purchase...");
    // The progress message goes up before makePurchase, so an answer given within that call finds
    // it there. The handlers of the outcome dispatch closeMessagePopup to take it down.
    if (views_.showProgress) {
        views_.showProgress("Processing purchase...");
    } else {
        progressPopup_ = std::make_shared<MessagePopup>();
        progressPopup_->show("Processing purchase...");
    }
    if (store_) store_->makePurchase(coin->id);
}

void CoinController::onPurchasePerformed(const std::string& productId) {
    const std::shared_ptr<Coin> coin = coins_->getCoin(productId);
    if (!coin)
        DebugConsole::getInstance().warn("purchase of " + productId + ", which the catalogue does not hold");
    // A purchase the catalogue cannot match is still announced, with price 0 and no currency.
    SlotSignals::paymentPerformed.dispatch(coin ? coin->price : 0, coin ? coin->currency : std::string());
}

void CoinController::onPurchaseCompleted(const pf::json::Value& answer, uint64_t arrival) {
    // A held answer is reported twice: with visible true when it arrives, and with visible false
    // when it is taken from the queue.
    remote("purchaseCompleted", pf::json::Value{{"visible", purchaseSuccessViewIsVisible_}});
    if (purchaseSuccessViewIsVisible_) {
        completedPurchaseQueue_.emplace_back(arrival, answer);
        return;
    }
    auto response = std::make_shared<PurchaseResponse>();
    response->balance = pf::json::getNumber(answer, "balance");
    response->game = pf::json::getString(answer, "game");
    response->multiplier = pf::json::getNumber(answer, "multiplier");
    response->name = pf::json::getString(answer, "name");
    response->paymentId = pf::json::getString(answer, "paymentId");
    response->playerId = pf::json::getString(answer, "playerId");
    response->prevBalance = pf::json::getNumber(answer, "prevBalance");
    response->productId = pf::json::getString(answer, "productId");
    if (const pf::json::Value* receipt = pf::json::find(answer, "receipt")) response->receipt = *receipt;
    response->success = pf::json::getBool(answer, "success");
    response->alreadyPaidOut = pf::json::getBool(answer, "alreadyPaidOut");
    // Held answers are taken newest first. If 1 opens the pop-up while 2 and 3 wait, 3 is handled
    // next and newestHandled_ becomes 3; then 2 < 3 marks answer 2 as held behind a newer one,
    // whose balance is the later one.
    response->heldBehindNewer = arrival < newestHandled_;
    newestHandled_ = std::max(newestHandled_, arrival);
    const std::shared_ptr<Coin> coin = coins_->getCoin(response->productId);
    if (coin) {
        response->price = coin->price;
        response->currency = coin->currency;
    } else {
        DebugConsole::getInstance().warn("payment answer for " + response->productId +
                                         ", which the catalogue does not hold");
    }
    Signals::closeMessagePopup.dispatch();
    bool opened = false;
    if (response->success && !response->alreadyPaidOut) {
        // Set before the view opens and before paymentDone goes out, so an answer arriving during
        // either is queued.
        purchaseSuccessViewIsVisible_ = true;
        // For example, a balance of 5200 after 5000 shows 200 coins.
        opened = true;
        // Without a package the pop-up counts the coins the server credited.
        const double coins = coin ? coin->value : response->balance - response->prevBalance;
        if (views_.openSuccessView) views_.openSuccessView(coins);
    } else if (!response->success) {
        // A refused purchase credits nothing, but the player must hear of it.
        showStoreErrorAlert();
    }
    SlotSignals::paymentDone.dispatch(response);
    // An answer that opened no pop-up will get no hidePurchaseSuccessView to move the queue on, so
    // the next held one is taken here. The flag is read again because a listener of paymentDone
    // may have led to a pop-up.
    if (!opened && !purchaseSuccessViewIsVisible_ && !completedPurchaseQueue_.empty()) takeNewestHeld();
}

void CoinController::takeNewestHeld() {
    // The answer is moved out and its entry removed before handling, since onPurchaseCompleted may
    // itself add to the queue or take from it. The queue must not be empty here; both callers
    // check.
    auto [arrival, answer] = std::move(completedPurchaseQueue_.back());
    completedPurchaseQueue_.pop_back();
    onPurchaseCompleted(answer, arrival);
}

void CoinController::onSuccessViewHidden() {
    DebugConsole::getInstance().debug("purchase success view closed");
    // Must be cleared first, or onPurchaseCompleted would put the held answer straight back in the
    // queue.
    purchaseSuccessViewIsVisible_ = false;
    if (!completedPurchaseQueue_.empty()) takeNewestHeld();
}

bool CoinController::alertShown() const {
    return paymentAlert_ && paymentAlert_->isOpen();
}

void CoinController::onPaymentFailed() {
    Signals::closeMessagePopup.dispatch();
    // Repeated failures share the alert already open, but each is still announced through
    // SlotSignals::paymentFailed below.
    if (!alertShown()) {
        paymentAlert_ = AlertPresenter::current().show(AlertSpec{
            .title = "Error",
            .text =
                "Something went wrong when crediting you account. Click restore to retry. You can always try "
                "restoring it later in the coins dialog.",
            .buttons = {{.label = "RESTORE",
                         .action =
                             [this] {
                                 // Forces the retry, as applyPrices does after the first prices.
                                 if (store_) store_->resolveUnfinishedPayments(true);
                             }},
                        {.label = "CANCEL", .action = {}}},
        });
    }
    SlotSignals::paymentFailed.dispatch(PaymentErrorReasons::VL_PAYMENT_FAILED);
}

void CoinController::onPurchaseCanceled() {
    Signals::closeMessagePopup.dispatch();
    SlotSignals::paymentFailed.dispatch(PaymentErrorReasons::PROVIDER_PURCHASE_CANCELED);
    remote("purchase_canceled");
}

void CoinController::onPurchaseFailed() {
    Signals::closeMessagePopup.dispatch();
    showStoreErrorAlert();
    SlotSignals::paymentFailed.dispatch(PaymentErrorReasons::PROVIDER_PURCHASE_ERROR);
}

// Serves both a purchase the store reports as failed and an answer without success. The alert is
// kept so that clean() and the destructor can close it.
void CoinController::showStoreErrorAlert() {
    paymentAlert_ = AlertPresenter::current().show(AlertSpec{
        .title = "Error",
        .text = "The payment didn't go through. Please try again.",
        .buttons = {{.label = "OK", .action = {}}},
    });
    if (!paymentAlert_) DebugConsole::getInstance().error("Failed showing dialog correctly");
}

}  // namespace velloran
