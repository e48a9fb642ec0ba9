#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/json/Json.h"
#include "store/ProductList.h"
#include "store/purchase/ProductFacade.h"

namespace velloran {

class AssetBundleLoader;
class Coin;
class CoinMap;
class IAlert;
class IPurchaseFacade;
class MessagePopup;
class PurchaseResponse;

// The coin store's controller: keeps the catalogue (one Coin per package the server configuration
// names, highest value first), chooses the player's price list and daily offer by segment, applies
// the store prices the purchase facade reports, recomputes the coins of every package when a coin
// promotion or a sale changes, opens the store dialog (one at a time), and turns each purchase
// outcome into what the player sees (progress pop-up, success pop-up, alerts) and into
// SlotSignals::paymentPerformed, paymentDone and paymentFailed for the shell.
//
// Answers that arrive while a success pop-up is open are held and shown newest first, one pop-up
// at a time; an answer shown after a newer one is marked so that the shell does not move the
// balance back to the older answer's balance.
//
// One instance for the whole run (getInstance()); it subscribes to its signals before it makes the
// purchase facade, so its handlers run before the facade's own.
class CoinController {
public:
    // What the controller shows, replaceable by tests; the defaults make the real dialogs.
    struct Views {
        std::function<void(const std::vector<std::string>& userProducts,
                           const std::shared_ptr<CoinMap>& coins)>
            openStore;
        // Opens the success pop-up counting `coins`.
        std::function<void(double coins)> openSuccessView;
        std::function<void(const std::string& text)> showProgress;
    };

    static CoinController& getInstance();
    // Tests only: the next getInstance() makes a new controller (with `views` when given).
    static void resetInstance();
    static void setViewsForTests(Views views);

    CoinController();
    ~CoinController();
    CoinController(const CoinController&) = delete;
    CoinController& operator=(const CoinController&) = delete;

    // The first call only: recomputes the coins when the prices are applied already.
    void init(const std::shared_ptr<AssetBundleLoader>& loader);
    // On a reload: forgets the prices, empties the catalogue and closes the payment alert.
    void clean();
    const CoinMap& getCoins() const { return *coins_; }
    const std::shared_ptr<CoinMap>& coinMap() const { return coins_; }
    // Tests and pages: puts the packages into the catalogue, highest value first.
    void setCoins(std::vector<std::shared_ptr<Coin>> coins);

    const std::shared_ptr<IPurchaseFacade>& store() const { return store_; }
    const std::vector<std::string>& userProducts() const { return userProducts_; }
    const std::string& offerId() const { return offerId_; }
    bool isInitComplete() const { return initComplete_; }
    bool hasReceivedProducts() const { return hasReceivedProducts_; }
    bool isStoreDialogShowing() const { return storeDialogShowing_; }
    bool isPurchaseSuccessViewVisible() const { return purchaseSuccessViewIsVisible_; }
    std::size_t heldAnswers() const { return completedPurchaseQueue_.size(); }
    const std::shared_ptr<IAlert>& paymentAlert() const { return paymentAlert_; }

    // The player's segment as a whole number (0 when the record has none).
    static int32_t playerSegment();

private:
    void buildCatalogue();
    void applyPrices(const std::vector<ProductFacade>& products);
    void updateCoinValues();
    void openStoreDialog();
    void buyCoins(const std::shared_ptr<Coin>& coin);
    void onPurchasePerformed(const std::string& productId);
    void onPurchaseCompleted(const pf::json::Value& answer, uint64_t arrival);
    void onSuccessViewHidden();
    void takeNewestHeld();
    void onPaymentFailed();
    void onPurchaseCanceled();
    void onPurchaseFailed();
    void showStoreErrorAlert();
    bool alertShown() const;

    Views views_;
    std::shared_ptr<CoinMap> coins_;
    ProductList priceList_;
    DailyOfferList dailyOfferList_;
    std::vector<std::string> userProducts_;
    std::string offerId_;
    bool initComplete_ = false;
    bool hasReceivedProducts_ = false;
    bool storeDialogShowing_ = false;
    bool purchaseSuccessViewIsVisible_ = false;
    // Answers in arrival order (numbered from 1); the newest handled so far.
    uint64_t arrivals_ = 0;
    uint64_t newestHandled_ = 0;
    std::vector<std::pair<uint64_t, pf::json::Value>> completedPurchaseQueue_;
    std::shared_ptr<IAlert> paymentAlert_;
    std::shared_ptr<MessagePopup> progressPopup_;
    std::shared_ptr<IPurchaseFacade> store_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
