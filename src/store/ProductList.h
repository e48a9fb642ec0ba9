#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velloran {

// The eight coin-package product ids and the six price lists: which packages the store shows a
// player of each segment, dearest first (the store's row order).
class ProductList {
public:
    static constexpr const char* ITEM_1 = "com.velloran.velloranmobile.coinpackage1a";
    static constexpr const char* ITEM_2 = "com.velloran.velloranmobile.coinpackage2a";
    static constexpr const char* ITEM_3 = "com.velloran.velloranmobile.coinpackage3a";
    static constexpr const char* ITEM_4 = "com.velloran.velloranmobile.coinpackage4a";
    static constexpr const char* ITEM_5 = "com.velloran.velloranmobile.coinpackage5a";
    static constexpr const char* ITEM_6 = "com.velloran.velloranmobile.coinpackage6a";
    static constexpr const char* ITEM_7 = "com.velloran.velloranmobile.coinpackage7a";
    static constexpr const char* ITEM_8 = "com.velloran.velloranmobile.coinpackage8a";
    static const std::vector<std::string> ALL_ITEMS;

    ProductList();

    // The ids of the segment's price list, dearest first; "default" for a segment without a row.
    std::vector<std::string> getProducts(int32_t userCategory) const;
    // The name of the segment's price list ("default", "low", "medium", ...).
    static std::string priceListOf(int32_t userCategory);
    // The player record's segment as a whole number: its whole part, 0 when missing or not a number.
    static int32_t segmentOf(double userCategory);

private:
    std::map<std::string, std::vector<std::string>> lists_;
};

// The four daily-offer product ids and the offer of each price list.
class DailyOfferList {
public:
    static constexpr const char* OFFER_1 = "com.velloran.velloranmobile.coinoffer1a";
    static constexpr const char* OFFER_2 = "com.velloran.velloranmobile.coinoffer2a";
    static constexpr const char* OFFER_3 = "com.velloran.velloranmobile.coinoffer3a";
    static constexpr const char* OFFER_4 = "com.velloran.velloranmobile.coinoffer4a";
    static const std::vector<std::string> ALL_OFFERS;

    // The offer id of the segment; that of "default" for a segment without a row.
    std::string getDailyOffer(int32_t userCategory) const;
};

}  // namespace velloran
