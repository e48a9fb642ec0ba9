/*
 * Runs a store with no platform service behind it: a purchase of a listed product is signed,
 * remembered as unfinished and reported, and stays remembered until a receipt with its order id
 * comes back. Requests work out their result during the call, while the report is queued on the
 * runtime clock through later(), so callers regain control before a listener runs. The fake queues
 * nothing and only records what it was asked.
 */
#include "platform/ext/InAppPurchase.h"

#include <random>
#include <utility>

#include "platform/codec/Base64.h"
#include "platform/codec/Hex.h"
#include "platform/codec/Hmac.h"
#include "platform/json/Json.h"

namespace pf::ext {

namespace {

std::shared_ptr<InAppPurchase>& installed() {
    static std::shared_ptr<InAppPurchase> store;
    return store;
}

// The order id of a receipt echoed back to finishPurchase: {"signedData": "<purchase data>"}.
std::string orderIdOfReceipt(const std::optional<std::string>& receipt) {
    // A missing or mistyped part gives an empty order id, which matches no purchase, since made
    // ids start with the order prefix.
    if (!receipt) return {};
    const json::Value wrapper = json::parseOrDiscarded(*receipt);
    if (!wrapper.is_object() || !wrapper.contains("signedData") || !wrapper["signedData"].is_string())
        return {};
    // signedData is JSON text inside JSON, so it needs a second parse.
    const json::Value data = json::parseOrDiscarded(wrapper["signedData"].get<std::string>());
    if (!data.is_object() || !data.contains("orderId") || !data["orderId"].is_string()) return {};
    return data["orderId"].get<std::string>();
}

}  // namespace

std::shared_ptr<InAppPurchase> InAppPurchase::instance() {
    return installed();
}

void InAppPurchase::setInstance(std::shared_ptr<InAppPurchase> store) {
    installed() = std::move(store);
}

DesktopInAppPurchase::DesktopInAppPurchase(std::string signingKey, std::map<std::string, Price> priceList)
    : signingKey_(std::move(signingKey)), priceList_(std::move(priceList)) {
    // Order ids must not repeat across runs: the server credits each once.
    std::random_device seed;
    const uint64_t salt = (static_cast<uint64_t>(seed()) << 32) | seed();
    // The time and the 64-bit salt separate runs, even two started in the same millisecond;
    // purchase() appends a counter, so the first id ends in ".1" and the second in ".2".
    orderPrefix_ = "DESKTOP." + std::to_string(pf::core::Clock::runtime().wallMs()) + "." +
                   pf::codec::Hex::encode(std::string(reinterpret_cast<const char*>(&salt), sizeof salt)) +
                   ".";
}

DesktopInAppPurchase::~DesktopInAppPurchase() {
    // A queued report captures this object, so it is cancelled before the members go away.
    for (pf::core::TimerHandle& handle : pending_) handle.cancel();
}

template <class F>
void DesktopInAppPurchase::later(F fn) {
    // Dropping handles that are no longer pending keeps the list from growing with every report
    // sent.
    std::erase_if(pending_, [](const pf::core::TimerHandle& handle) { return !handle.pending(); });
    pending_.push_back(pf::core::Clock::runtime().schedule(0, guard_.whileAlive(std::move(fn))));
}

std::string DesktopInAppPurchase::purchaseRecord(const std::string& signingKey, const std::string& productId,
                                                 const std::string& orderId, int64_t purchaseTimeMs) {
    // The signature covers this exact text, so the record carries it as a string; parsing and
    // writing it again could change bytes and break the check.
    const std::string signedData = json::stringify(json::Value{{"orderId", orderId},
                                                               {"purchaseToken", "token." + orderId},
                                                               {"productId", productId},
                                                               {"purchaseTime", purchaseTimeMs}});
    const std::string signature = pf::codec::Base64::encode(pf::codec::Hmac::sha256(signingKey, signedData));
    return json::stringify(json::Value{{"productId", productId},
                                       {"receiptType", RECEIPT_TYPE},
                                       {"receipt", {{"signedData", signedData}, {"signature", signature}}}});
}

void DesktopInAppPurchase::init(const std::string&) {
    later([this] { initialized.dispatch(); });
}

void DesktopInAppPurchase::getProducts(const std::vector<std::string>& productIds,
                                       const std::vector<std::string>&) {
    json::Value details = json::Value::array();
    for (const std::string& id : productIds) {
        const auto price = priceList_.find(id);
        // Unknown products are left out without an error, so the report may hold fewer entries
        // than were asked for, or none.
        if (price == priceList_.end()) continue;
        details.push_back({{"productId", id},
                           {"value", price->second.value},
                           {"price_currency_code", price->second.currency},
                           {"price", price->second.text}});
    }
    later([this, report = json::stringify(json::Value{{"details", details}})] {
        productsReceived.dispatch(report);
    });
}

void DesktopInAppPurchase::purchase(const std::string& productId) {
    if (!priceList_.contains(productId)) {
        later([this] { purchaseFailed.dispatch(ITEM_UNAVAILABLE); });
        return;
    }
    const std::string orderId = orderPrefix_ + std::to_string(++orderCounter_);
    std::string record = purchaseRecord(signingKey_, productId, orderId, pf::core::Clock::runtime().wallMs());
    // Stored before the report is queued, so a listener that calls finishPurchase from
    // purchaseSucceeded finds the entry. This is a copy, because the record itself is moved into
    // the closure below.
    unfinished_.emplace_back(orderId, record);
    later([this, record = std::move(record)] { purchaseSucceeded.dispatch(record); });
}

void DesktopInAppPurchase::restoreTransactions() {
    json::Value purchases = json::Value::array();
    for (const auto& [orderId, record] : unfinished_) purchases.push_back(json::parseOrDiscarded(record));
    // The list is fixed at the time of the call: a purchase finished before the report goes out is
    // still in it.
    later([this, report = json::stringify(json::Value{{"purchases", purchases}})] {
        purchasesRestored.dispatch(report);
    });
}

void DesktopInAppPurchase::finishPurchase(const std::string&, const std::optional<std::string>& receipt) {
    const std::string orderId = orderIdOfReceipt(receipt);
    // The product id plays no part: two open purchases of one product have different order ids,
    // and only the one named is removed. An unknown or repeated receipt removes nothing.
    std::erase_if(unfinished_, [&orderId](const auto& entry) { return entry.first == orderId; });
}

void FakeInAppPurchase::init(const std::string& key) {
    publicKey = key;
    calls.push_back("init");
}

void FakeInAppPurchase::getProducts(const std::vector<std::string>& productIds,
                                    const std::vector<std::string>&) {
    requestedProducts = productIds;
    calls.push_back("getProducts " + std::to_string(productIds.size()));
}

void FakeInAppPurchase::purchase(const std::string& productId) {
    calls.push_back("purchase " + productId);
}

void FakeInAppPurchase::restoreTransactions() {
    calls.push_back("restore");
}

void FakeInAppPurchase::finishPurchase(const std::string& productId,
                                       const std::optional<std::string>& receipt) {
    // The receipt is kept here because the entry in calls names only the product.
    finished.emplace_back(productId, receipt);
    calls.push_back("finish " + productId);
}

}  // namespace pf::ext
