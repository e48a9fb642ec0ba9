/*
 * Prices the coin products and daily offers for a store that runs inside the app, and registers
 * that store as the process-wide InAppPurchase instance.
 */
#include "store/purchase/DesktopStore.h"

#include <memory>

#include "store/ProductList.h"

namespace velloran {

std::map<std::string, pf::ext::DesktopInAppPurchase::Price> DesktopStore::priceList() {
    // The number and the text are separate literals, so a price change has to touch both.
    const auto usd = [](double value, const char* text) {
        return pf::ext::DesktopInAppPurchase::Price{.value = value, .currency = "USD", .text = text};
    };
    return {
        {ProductList::ITEM_1, usd(1.99, "$1.99")},     {ProductList::ITEM_2, usd(4.99, "$4.99")},
        {ProductList::ITEM_3, usd(9.99, "$9.99")},     {ProductList::ITEM_4, usd(14.99, "$14.99")},
        {ProductList::ITEM_5, usd(19.99, "$19.99")},   {ProductList::ITEM_6, usd(49.99, "$49.99")},
        {ProductList::ITEM_7, usd(79.99, "$79.99")},   {ProductList::ITEM_8, usd(99.99, "$99.99")},
        {DailyOfferList::OFFER_1, usd(2.99, "$2.99")}, {DailyOfferList::OFFER_2, usd(4.99, "$4.99")},
        {DailyOfferList::OFFER_3, usd(9.99, "$9.99")}, {DailyOfferList::OFFER_4, usd(19.99, "$19.99")},
    };
}

// Must run before the first PurchaseFacadeFactory::getPurchaseFacade call, which looks for an
// installed store and then keeps its choice.
void DesktopStore::install(const std::string& signingKey) {
    pf::ext::InAppPurchase::setInstance(
        std::make_shared<pf::ext::DesktopInAppPurchase>(signingKey, priceList()));
}

}  // namespace velloran
