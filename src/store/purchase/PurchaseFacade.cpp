/*
 * Turns store reports into product lists and server credits. The store is initialised when the
 * player is loaded, and until it reports back, getProducts, makePurchase and
 * resolveUnfinishedPayments only log an error. A purchase record goes through handlePurchase, for
 * App Store receipts also through verifyReceipt, to makePaymentRequest, and the server's answer
 * ends in onPaymentAnswer. The facade listens to the outcome signals it dispatches itself, and
 * that is what starts the next queued record, so the state flags must be settled before an outcome
 * is dispatched.
 */
#include "store/purchase/PurchaseFacade.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/ILogglyClient.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/Util.h"
#include "config/DeploymentSettings.h"
#include "error/ErrorIds.h"
#include "network/NetworkRequest.h"
#include "network/RequestLoader.h"
#include "platform/anim/FrameClock.h"
#include "platform/ext/InAppPurchase.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/json/Fields.h"
#include "platform/json/Numbers.h"
#include "platform/net/HttpClient.h"
#include "player/Player.h"
#include "store/ProductList.h"
#include "store/purchase/PurchaseSignals.h"
#include "store/purchase/ReceiptBase64.h"

namespace velloran {

// A development key of the billing form (a 2048-bit RSA SubjectPublicKeyInfo, base64); a store
// build replaces it with the store's own.
const char* const PurchaseFacade::BILLING_PUBLIC_KEY =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAvellorandevelopmentbillingkeyAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAIDAQAB";

namespace {

void error(const std::string& line) {
    DebugConsole::getInstance().error(line);
}

// Does nothing when no remote logging client is set.
void remote(const std::string& action, const pf::json::Value& payload = nullptr) {
    if (const std::shared_ptr<ILogglyClient>& client = NetworkRequest::logglyClient())
        client->send(action, payload);
}

// Any other receipt type, a missing one included, takes the signed purchase data path.
bool isAppStore(const pf::json::Value& record) {
    return pf::json::getString(record, "receiptType") == "AppStore";
}

// The signed purchase data of a Google Play record, or an empty object.
pf::json::Value signedDataOf(const pf::json::Value& record) {
    // signedData is JSON held as text inside the receipt object, so it needs a parse of its own. A
    // missing receipt, a receipt that is not an object and unreadable text all end as an empty
    // object, which callers can read without checks.
    const pf::json::Value* receipt = pf::json::find(record, "receipt");
    if (receipt == nullptr || !receipt->is_object()) return pf::json::Value::object();
    const pf::json::Value data = pf::json::parseOrDiscarded(pf::json::getString(*receipt, "signedData"));
    return data.is_object() ? data : pf::json::Value::object();
}

// The order id identifies the purchase; when it is empty, the purchase token takes its place.
std::string googleTransactionId(const pf::json::Value& record) {
    const pf::json::Value data = signedDataOf(record);
    std::string orderId = pf::json::getString(data, "orderId");
    return orderId.empty() ? pf::json::getString(data, "purchaseToken") : orderId;
}

std::vector<std::string> allProductIds() {
    std::vector<std::string> ids = ProductList::ALL_ITEMS;
    ids.insert(ids.end(), DailyOfferList::ALL_OFFERS.begin(), DailyOfferList::ALL_OFFERS.end());
    return ids;
}

}  // namespace

// The shared pointer keeps the extension alive for the facade's lifetime, and store_ is a plain
// reference into it, so storeHeld_ has to be declared, and thus initialised, first. The callbacks
// that capture this are wrapped by guard_, because the store and the static signals can outlive
// the facade.
PurchaseFacade::PurchaseFacade(std::shared_ptr<pf::ext::InAppPurchase> store)
    : storeHeld_(std::move(store)),
      store_(*storeHeld_),
      paymentServiceEndpoint_(ClientConfig::serverUrl + "/payment") {
    connections_ += UpstartSignals::playerLoaded.add(guard_.whileAlive([this] { initStore(); }));
    connections_ += store_.initialized.add(guard_.whileAlive([this] { onInitialized(); }));
    connections_ += store_.initFailed.add(guard_.whileAlive(
        [](const std::string& why) { error("in-app purchase initialisation failed: " + why); }));
    connections_ += store_.purchaseSucceeded.add(
        guard_.whileAlive([this](const std::string& record) { onPurchaseSucceeded(record); }));
    connections_ += store_.purchaseFailed.add(
        guard_.whileAlive([this](const std::string& text) { onPurchaseFailed(text); }));
    connections_ += store_.purchasesRestored.add(
        guard_.whileAlive([this](const std::string& report) { onRestored(report); }));
    connections_ += store_.productsReceived.add(
        guard_.whileAlive([this](const std::string& report) { onProducts(report); }));
    // A completed, cancelled or failed payment outcome moves the queue on. purchaseCompleted needs
    // its own lambda only because it carries an answer.
    const auto next = guard_.whileAlive([this] { takeNextQueued(); });
    connections_ += PurchaseSignals::purchaseCompleted.add(
        guard_.whileAlive([this](const pf::json::Value&) { takeNextQueued(); }));
    connections_ += PurchaseSignals::purchaseCanceled.add(next);
    connections_ += PurchaseSignals::paymentFailed.add(next);
}

// Verifications still in flight hold callbacks into this object, so they are cancelled before the
// members go.
PurchaseFacade::~PurchaseFacade() {
    for (pf::net::RequestHandle& handle : verifications_) handle.cancel();
    connections_.disconnectAll();
}

// Runs when the player is loaded and again after a store failure, so onInitialized can run more
// than once.
void PurchaseFacade::initStore() {
    store_.init(BILLING_PUBLIC_KEY);
}

void PurchaseFacade::onInitialized() {
    // Set before the dispatch, so a listener may ask for products or buy from within the signal.
    initialized_ = true;
    SlotSignals::purchaseFacadeInitSuccessful.dispatch();
}

void PurchaseFacade::getProducts(const std::shared_ptr<CoinMap>&) {
    if (!initialized_) {
        error("IAP not initialized");
        return;
    }
    // A list already held is answered without asking the store. An empty list does not count as
    // held, so the next call asks again.
    if (!products_.empty()) {
        // Listeners get a reference to this copy, which stays valid even if one of them causes
        // products_ to be replaced during the dispatch.
        const std::vector<ProductFacade> held = products_;
        PurchaseSignals::productsReceived.dispatch(held);
        return;
    }
    store_.getProducts(allProductIds(), {});
}

// A report that does not parse or has no details array gives an empty list, and entries that are
// not objects are skipped.
std::vector<ProductFacade> PurchaseFacade::readProducts(const std::string& report) {
    std::vector<ProductFacade> products;
    const pf::json::Value parsed = pf::json::parseOrDiscarded(report);
    const pf::json::Value* details = pf::json::find(parsed, "details");
    if (details == nullptr || !details->is_array()) return products;
    for (const pf::json::Value& entry : *details) {
        if (!entry.is_object()) continue;
        ProductFacade product;
        product.productId = pf::json::getString(entry, "productId");
        // The micros field wins when present and is scaled to currency units, so 1990000 becomes
        // 1.99; otherwise value is taken as it is.
        product.price = pf::json::isAbsent(entry, "price_amount_micros")
                            ? pf::json::getNumber(entry, "value")
                            : pf::json::getNumber(entry, "price_amount_micros") / 1000000;
        product.currency = pf::json::getString(entry, "price_currency_code");
        product.formattedPrice = pf::json::getString(entry, "price");
        products.push_back(std::move(product));
    }
    return products;
}

void PurchaseFacade::onProducts(const std::string& report) {
    // Each report replaces the whole list; nothing is merged with the earlier one.
    products_ = readProducts(report);
    const std::vector<ProductFacade> held = products_;
    PurchaseSignals::productsReceived.dispatch(held);
}

// Marks a purchase as ongoing, which holds back restores that are not forced. The flag does not
// block a second purchase.
void PurchaseFacade::makePurchase(const std::string& productId) {
    if (!initialized_) {
        error("IAP not initialized");
        return;
    }
    purchaseIsOngoing_ = true;
    store_.purchase(productId);
    // An earlier purchase's timer has to go first, or it would clear the flag in the middle of
    // this purchase. The new timer clears it after RESET_PURCHASE_DELAY_S if the store never
    // reports back.
    cancelResetTimer();
    resetMakePurchaseDelayCall_ = connections_.keep(pf::anim::FrameClock::main().delayCall(
        [this] { purchaseIsOngoing_ = false; }, RESET_PURCHASE_DELAY_S));
}

void PurchaseFacade::cancelResetTimer() {
    resetMakePurchaseDelayCall_.cancel();
}

void PurchaseFacade::resolveUnfinishedPayments(bool force) {
    if (!initialized_) {
        error("IAP not initialized");
        return;
    }
    // An unforced restore is skipped during a purchase, as it could report the very purchase that
    // is still being handled.
    if (force || !purchaseIsOngoing_) store_.restoreTransactions();
}

void PurchaseFacade::onPurchaseSucceeded(const std::string& recordText) {
    // The store has reported, so the timer is no longer needed. The ongoing flag stays set until
    // the payment is answered or fails.
    cancelResetTimer();
    const pf::json::Value record = pf::json::parseOrDiscarded(recordText);
    if (!record.is_object()) {
        error("a store purchase report that is not a purchase record");
        return;
    }
    handlePurchase(record, true);
}

// App Store records go to verification first and are not announced here. Other records are
// announced only when asked, which keeps restored ones quiet when they are first reported, and go
// straight to payment since their transaction id is in the record.
void PurchaseFacade::handlePurchase(const pf::json::Value& record, bool announce) {
    if (isAppStore(record)) {
        verifyReceipt(record);
        return;
    }
    if (announce) PurchaseSignals::purchasePerformed.dispatch(pf::json::getString(record, "productId"));
    makePaymentRequest(googleTransactionId(record), record);
}

void PurchaseFacade::onPurchaseFailed(const std::string& text) {
    cancelResetTimer();
    purchaseIsOngoing_ = false;
    // A cancel is recognised by its exact text and is no error. Any other text initialises the
    // store again before purchaseFailed is dispatched.
    if (text == pf::ext::InAppPurchase::USER_CANCELED) {
        remote("purchaseTransactionCanceled");
        PurchaseSignals::purchaseCanceled.dispatch();
        return;
    }
    initStore();
    error("store purchase failed: " + text);
    PurchaseSignals::purchaseFailed.dispatch();
}

// Records are handled in report order, but only the first finds the payment slot free. Of three
// Google Play records A, B and C, A is sent and the others queue, so the credits run A, C, B.
void PurchaseFacade::onRestored(const std::string& report) {
    cancelResetTimer();
    const pf::json::Value parsed = pf::json::parseOrDiscarded(report);
    const pf::json::Value* purchases = pf::json::find(parsed, "purchases");
    if (purchases == nullptr || !purchases->is_array()) return;
    for (const pf::json::Value& record : *purchases) {
        if (record.is_object()) handlePurchase(record, false);
    }
}

void PurchaseFacade::verifyReceipt(const pf::json::Value& record) {
    const std::string receipt = pf::json::getString(record, "receipt");
    const DeploymentSettings& settings = DeploymentSettings::current();
    // The receipt text itself chooses the server: one that contains the word Sandbox goes to the
    // sandbox address.
    const std::string base = receipt.find("Sandbox") != std::string::npos
                                 ? settings.receiptVerificationSandboxUrl()
                                 : settings.receiptVerificationUrl();
    pf::net::HttpRequest request = pf::net::HttpRequest::postJson(
        base + "/verifyReceipt",
        pf::json::stringify(pf::json::Value{{"receipt-data", ReceiptBase64::Encode(receipt)}}));
    request.timeoutMs = NetworkRequest::DEFAULT_TIMEOUT;
    request.maxBodyBytes = MAX_VERIFICATION_BYTES;
    pf::net::HttpCallbacks callbacks;
    // The record is captured by value because the answer arrives after this method has returned.
    callbacks.onComplete = guard_.whileAlive([this, record](const pf::net::HttpResponse& response) {
        const pf::json::Value answer = pf::json::parseOrDiscarded(response.body);
        const pf::json::Value* verified = pf::json::find(answer, "receipt");
        // A 200 status is not enough; the answer must also hold a receipt object, since the
        // transaction id is read from it.
        if (response.status != 200 || verified == nullptr || !verified->is_object()) {
            onVerificationFailed("receipt verification answered without a receipt (status " +
                                 std::to_string(response.status) + ")");
            return;
        }
        makePaymentRequest(pf::json::getString(*verified, "transaction_id"), record);
    });
    callbacks.onError = guard_.whileAlive([this](const pf::net::HttpError& failure) {
        onVerificationFailed("receipt verification failed: " + failure.text);
    });
    // Finished handles are dropped before a new one is added, so the list does not grow over the
    // run.
    std::erase_if(verifications_, [](const pf::net::RequestHandle& handle) { return !handle.active(); });
    verifications_.push_back(pf::net::HttpClient::instance().send(std::move(request), std::move(callbacks)));
}

void PurchaseFacade::onVerificationFailed(const std::string& why) {
    // A purchase whose receipt cannot be verified is a failed credit: the player is told, the
    // purchase stays unfinished for a later restore, and a restore that is not forced may run.
    error(why);
    // paymentIsOngoing_ is left alone, because verification comes before the payment slot is
    // claimed and another record's payment may be using it.
    purchaseIsOngoing_ = false;
    PurchaseSignals::paymentFailed.dispatch();
}

void PurchaseFacade::makePaymentRequest(const std::string& transactionId, const pf::json::Value& record) {
    // Only the record is queued, not its transaction id. takeNextQueued sends it through
    // handlePurchase again, which works the id out anew and, for an App Store receipt, repeats the
    // verification.
    if (paymentIsOngoing_) {
        queuedPurchases_.push_back(record);
        return;
    }
    paymentIsOngoing_ = true;
    const std::string productId = pf::json::getString(record, "productId");
    // The server gets the receipt as text: a string goes unchanged, anything else as its JSON
    // text, and a missing receipt as an empty string.
    const pf::json::Value* receipt = pf::json::find(record, "receipt");
    pf::json::Value fields = {
        {"playerId", Player::myPlayerId.value_or("")},
        {"game", GameConfig::getInstance().getCurrentGame()},
        {"transactionId", transactionId},
        {"productId", productId},
        {"receipt", receipt == nullptr     ? std::string()
                    : receipt->is_string() ? receipt->get<std::string>()
                                           : pf::json::stringify(*receipt)},
        {"multiplier", ClientConfig::player ? ClientConfig::player->getCoinMultiplier() : 1.0},
    };
    const auto product =
        std::find_if(products_.begin(), products_.end(),
                     [&productId](const ProductFacade& p) { return p.productId == productId; });
    // Price and currency are sent only for a product in the held list; otherwise both keys are
    // left out.
    if (product != products_.end()) {
        fields["price"] = product->price;
        fields["currency"] = product->currency;
    }
    payment_ = RequestLoader::POST(
        paymentServiceEndpoint_,
        guard_.whileAlive([this](const pf::json::Value& answer) { onPaymentAnswer(answer); }), false,
        ErrorIds::NR_GOOGLE_PAYMENT, std::move(fields),
        guard_.whileAlive([this](const NetworkError&) { onPaymentFailure(); }));
}

void PurchaseFacade::onPaymentFailure() {
    // The slot must be free before paymentFailed is dispatched, because that signal takes the next
    // queued record. With the flag still set, the record would go straight back into the queue.
    // The store purchase is deliberately not finished here.
    paymentIsOngoing_ = false;
    purchaseIsOngoing_ = false;
    remote("paymentError");
    error("Failed processing payment");
    PurchaseSignals::paymentFailed.dispatch();
}

void PurchaseFacade::onPaymentAnswer(const pf::json::Value& answer) {
    // Cleared first, since the purchaseCompleted dispatch at the end starts the next queued
    // payment.
    paymentIsOngoing_ = false;
    purchaseIsOngoing_ = false;
    // The social network's purchase event. The answer echoes the price as the app sent it, a text,
    // which is empty when the store reported no price.
    const pf::json::Value* price = pf::json::find(answer, "price");
    const bool priced =
        price && (price->is_number() || (price->is_string() && !price->get<std::string>().empty()));
    // The coins are the difference the credit made: balance 1500 with prevBalance 1000 logs 500.
    // An answer without a usable price logs NaN rather than a zero price.
    const pf::ext::SocialNetwork::Purchase purchase{
        .price = priced ? pf::json::toNumber(*price) : std::nan(""),
        .kind = "Coins",
        .productId = pf::json::getString(answer, "productId"),
        .coins = pf::json::getNumber(answer, "balance") - pf::json::getNumber(answer, "prevBalance"),
        .currency = pf::json::getString(answer, "currency")};
    pf::ext::SocialNetwork::instance().logPurchase(purchase);
    finishStorePurchase(answer);
    // Has to come before the dispatch, which takes the next queued record and could otherwise send
    // the purchase just credited a second time.
    dropDuplicates(answer);
    PurchaseSignals::purchaseCompleted.dispatch(answer);
}

std::pair<std::string, std::optional<std::string>> PurchaseFacade::finishArguments(
    const pf::json::Value& answer, bool ios) {
    const std::string productId = pf::json::getString(answer, "productId");
    if (ios) {
        const pf::json::Value* original = pf::json::find(answer, "originalReceipt");
        return {productId, pf::json::stringify(original ? *original : pf::json::Value())};
    }
    // The receipt is turned into text twice, once by itself and once inside the wrapper, so
    // signedData is a string holding JSON, the same shape signedDataOf reads. A missing or null
    // receipt gives no text at all.
    const pf::json::Value* receipt = pf::json::find(answer, "receipt");
    if (receipt == nullptr || receipt->is_null()) return {productId, std::nullopt};
    return {productId, pf::json::stringify(pf::json::Value{{"signedData", pf::json::stringify(*receipt)}})};
}

void PurchaseFacade::finishStorePurchase(const pf::json::Value& answer) {
    const auto [productId, receipt] = finishArguments(answer, Util::isIOS());
    store_.finishPurchase(productId, receipt);
}

// Removes queued records for the purchase just answered, as a restore may report one that is
// already being paid. Text receipts match when equal, object receipts when both carry the same
// signature. Without an original receipt in the answer nothing is removed.
void PurchaseFacade::dropDuplicates(const pf::json::Value& answer) {
    const pf::json::Value* original = pf::json::find(answer, "originalReceipt");
    if (original == nullptr || original->is_null()) return;
    std::erase_if(queuedPurchases_, [original](const pf::json::Value& record) {
        const pf::json::Value* receipt = pf::json::find(record, "receipt");
        if (receipt == nullptr) return false;
        if (original->is_string()) return receipt->is_string() && *receipt == *original;
        return receipt->is_object() && original->is_object() && receipt->contains("signature") &&
               original->contains("signature") && (*receipt)["signature"] == (*original)["signature"];
    });
}

void PurchaseFacade::takeNextQueued() {
    if (queuedPurchases_.empty()) return;
    // Moved out and popped before it is handled, because handlePurchase may append the record
    // again when another payment holds the slot.
    const pf::json::Value record = std::move(queuedPurchases_.back());
    queuedPurchases_.pop_back();
    handlePurchase(record, true);
}

}  // namespace velloran
