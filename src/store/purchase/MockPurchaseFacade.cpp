/*
 * Stands in for a store by answering each request with signals dispatched inside the call itself.
 * getProducts keeps the coin map and hands out the fixed list; makePurchase looks the product up
 * in that map and reports a completed purchase computed from the local balance. getProducts
 * therefore has to come before makePurchase for a purchase to add coins.
 */
#include "store/purchase/MockPurchaseFacade.h"

#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/CoinMap.h"
#include "store/purchase/PurchaseSignals.h"

namespace velloran {

// There is no store to initialise, so the loaded player alone triggers the same success signal
// that the platform facade sends once its store is ready.
MockPurchaseFacade::MockPurchaseFacade() {
    connections_ +=
        UpstartSignals::playerLoaded.add([] { SlotSignals::purchaseFacadeInitSuccessful.dispatch(); });
}

MockPurchaseFacade::~MockPurchaseFacade() {
    connections_.disconnectAll();
}

std::vector<ProductFacade> MockPurchaseFacade::fixedProducts() {
    const auto sek = [](const char* id, double price, const char* text) {
        return ProductFacade{.productId = id, .price = price, .currency = "SEK", .formattedPrice = text};
    };
    // The price texts are the fixed list's own, the stray comma of the dearest package included.
    return {
        sek("com.velloran.velloranmobile.coinpackage1a", 2.99, "30,00 KR"),
        sek("com.velloran.velloranmobile.coinpackage2a", 4.99, "50,00 KR"),
        sek("com.velloran.velloranmobile.coinpackage3a", 9.99, "109,00 KR"),
        sek("com.velloran.velloranmobile.coinpackage4a", 14.99, "159,00 KR"),
        sek("com.velloran.velloranmobile.coinpackage5a", 24.99, "259,00 KR"),
        sek("com.velloran.velloranmobile.coinpackage6a", 49.99, "519,00 KR"),
        sek("com.velloran.velloranmobile.coinpackage7a", 74.99, "795,00 KR"),
        sek("com.velloran.velloranmobile.coinpackage8a", 99.99, "1095,00, KR"),
        sek("com.velloran.velloranmobile.coinoffer1a", 6.99, "75,00 KR"),
        sek("com.velloran.velloranmobile.coinoffer2a", 14.99, "159,00 KR"),
        sek("com.velloran.velloranmobile.coinoffer3a", 29.99, "300,00 KR"),
        sek("com.velloran.velloranmobile.coinoffer4a", 99.99, "1095,00 KR"),
        sek("com.velloran.VelloranMobile.testFail", 99, "1095,00 KR"),
    };
}

void MockPurchaseFacade::getProducts(const std::shared_ptr<CoinMap>& coins) {
    // Stored before the dispatch, so a listener that buys at once already finds its coins.
    coins_ = coins;
    PurchaseSignals::productsReceived.dispatch(fixedProducts());
}

// With a balance of 1000 and a package of 500 coins, the answer carries prevBalance 1000 and
// balance 1500. An id the coin map does not know, or a missing map, adds 0 and still reports
// success. The multiplier is only passed along; it does not scale the coins added here.
void MockPurchaseFacade::makePurchase(const std::string& productId) {
    const double balance = Balance::currentBalance() ? Balance::currentBalance()->getValue() : 0;
    const std::shared_ptr<Coin> coin = coins_ ? coins_->getCoin(productId) : nullptr;
    const std::shared_ptr<Player>& player = ClientConfig::player;
    PurchaseSignals::purchaseCompleted.dispatch(pf::json::Value{
        {"balance", balance + (coin ? coin->value : 0)},
        {"game", GameConfig::getInstance().getCurrentGame()},
        {"multiplier", player ? player->getCoinMultiplier() : 1.0},
        {"name", player ? player->name : std::string()},
        {"paymentId", "fakePaymentId"},
        {"playerId", Player::myPlayerId.value_or("")},
        {"prevBalance", balance},
        {"productId", productId},
        {"success", true},
        {"alreadyPaidOut", false},
    });
}

}  // namespace velloran
