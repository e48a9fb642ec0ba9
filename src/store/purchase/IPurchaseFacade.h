#pragma once

#include <memory>
#include <string>

namespace velloran {

class CoinMap;

// The purchase facade as the coin store controller and the store dialogs use it: the one gateway
// to the platform store. Outcomes travel over PurchaseSignals.
class IPurchaseFacade {
public:
    virtual ~IPurchaseFacade() = default;

    virtual void makePurchase(const std::string& productId) = 0;
    // The store's products of all twelve coin products arrive as PurchaseSignals::productsReceived.
    virtual void getProducts(const std::shared_ptr<CoinMap>& coins) = 0;
    // Asks the store to report unfinished purchases again (a restore).
    virtual void resolveUnfinishedPayments(bool force) = 0;
};

// Makes the run's one facade on the first call: the platform facade when a store extension is
// installed (the desktop build installs its own store), else the local facade.
class PurchaseFacadeFactory {
public:
    static std::shared_ptr<IPurchaseFacade> getPurchaseFacade();
    // Tests only.
    static void resetForTests();
    static void setForTests(std::shared_ptr<IPurchaseFacade> facade);
};

}  // namespace velloran
