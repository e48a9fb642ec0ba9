#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "store/purchase/IPurchaseFacade.h"
#include "store/purchase/ProductFacade.h"

namespace velloran {

// The local facade of a build without any store extension: thirteen fixed products in "SEK", and
// every purchase granted at once, within the call, with an answer made on the device (the
// current balance plus the package's coins). It calls no server and keeps no queue, so such a
// build's balance is not the server's; the desktop build installs its own store and uses the
// platform facade instead.
class MockPurchaseFacade : public IPurchaseFacade {
public:
    MockPurchaseFacade();
    ~MockPurchaseFacade() override;

    void makePurchase(const std::string& productId) override;
    void getProducts(const std::shared_ptr<CoinMap>& coins) override;
    void resolveUnfinishedPayments(bool) override {}

    static std::vector<ProductFacade> fixedProducts();

private:
    std::shared_ptr<CoinMap> coins_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
