/*
 * Maps a player's segment to the coin packages on sale and to one daily offer. Both lookups go
 * through rowOf, which scans a single table of segment ranges. The row's price list name is a key
 * into the map that the constructor fills, while its offer list name is turned into a product id
 * by comparisons in getDailyOffer. segmentOf turns a raw floating-point number into the integer
 * that these lookups take.
 */
#include "store/ProductList.h"

#include <algorithm>
#include <limits>

#include "common/UserCategories.h"

namespace velloran {

const std::vector<std::string> ProductList::ALL_ITEMS = {ITEM_1, ITEM_2, ITEM_3, ITEM_4,
                                                         ITEM_5, ITEM_6, ITEM_7, ITEM_8};
const std::vector<std::string> DailyOfferList::ALL_OFFERS = {OFFER_1, OFFER_2, OFFER_3, OFFER_4};

namespace {

using U = UserCategories;

// The price list and the offer list of a segment; they differ for the free segments 3 to 5.
struct SegmentRow {
    int32_t first;
    int32_t last;
    const char* priceList;
    const char* offerList;
};

// Each price list name here must be a key of lists_, because getProducts reads it with at(), which
// throws for a missing key. An offer list name that getDailyOffer does not compare against gives
// OFFER_1 without any error.
constexpr SegmentRow kSegments[] = {
    {U::NONE, U::FREE_OCCASIONAL, "default", "default"},
    {U::FREE_FREQUENT, U::FREE_LAPSING, "low", "default"},
    {U::PAYING_LEVEL_1_ONE_TIME, U::PAYING_LEVEL_1_FREQUENT, "low", "low"},
    {U::PAYING_LEVEL_2_ONE_TIME, U::PAYING_LEVEL_2_FREQUENT, "medium", "medium"},
    {U::PAYING_LEVEL_3_ONE_TIME, U::PAYING_LEVEL_3_FREQUENT, "mediumhigh", "mediumhigh"},
    {U::PAYING_LEVEL_4_ONE_TIME, U::PAYING_LEVEL_4_FREQUENT, "high", "high"},
    {U::PAYING_LEVEL_5_ONE_TIME, U::PAYING_LEVEL_5_FREQUENT, "whale", "whale"},
    {U::PAYING_LAPSING, U::PAYING_LAPSING, "default", "default"},
};

// Both ends of a range belong to it, and the first matching row wins. The pointer refers to the
// static table, so it stays valid; it is null when no range holds the segment.
const SegmentRow* rowOf(int32_t userCategory) {
    for (const SegmentRow& row : kSegments) {
        if (userCategory >= row.first && userCategory <= row.last) return &row;
    }
    return nullptr;
}

}  // namespace

ProductList::ProductList() {
    // Written cheapest first and handed out dearest first.
    lists_ = {
        {"default", {ITEM_1, ITEM_2, ITEM_3, ITEM_5, ITEM_6, ITEM_8}},
        {"low", {ITEM_1, ITEM_2, ITEM_3, ITEM_4, ITEM_5, ITEM_6}},
        {"medium", {ITEM_2, ITEM_3, ITEM_4, ITEM_5, ITEM_6, ITEM_8}},
        {"mediumhigh", {ITEM_3, ITEM_4, ITEM_5, ITEM_6, ITEM_7, ITEM_8}},
        {"high", {ITEM_3, ITEM_4, ITEM_5, ITEM_6, ITEM_7, ITEM_8}},
        {"whale", {ITEM_3, ITEM_4, ITEM_5, ITEM_6, ITEM_7, ITEM_8}},
    };
    // For example, "medium" is handed out as items 8, 6, 5, 4, 3, 2.
    for (auto& [name, ids] : lists_) std::reverse(ids.begin(), ids.end());
}

std::string ProductList::priceListOf(int32_t userCategory) {
    const SegmentRow* row = rowOf(userCategory);
    return row ? row->priceList : "default";
}

std::vector<std::string> ProductList::getProducts(int32_t userCategory) const {
    return lists_.at(priceListOf(userCategory));
}

int32_t ProductList::segmentOf(double userCategory) {
    // A missing or unreadable segment must not reach an integer cast (undefined for NaN).
    if (!std::isfinite(userCategory)) return UserCategories::NONE;
    // Truncation goes toward zero, so 7.9 becomes 7 and -0.5 becomes 0. The range is tested while
    // the number is still a double, since casting one that does not fit is undefined too.
    const double whole = std::trunc(userCategory);
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        return UserCategories::NONE;
    return static_cast<int32_t>(whole);
}

std::string DailyOfferList::getDailyOffer(int32_t userCategory) const {
    const SegmentRow* row = rowOf(userCategory);
    const std::string list = row ? row->offerList : "default";
    // A FREE_FREQUENT player has the price list "low" but the offer list "default", so the result
    // is OFFER_1, not OFFER_2.
    if (list == "low") return OFFER_2;
    if (list == "medium") return OFFER_3;
    if (list == "mediumhigh" || list == "high" || list == "whale") return OFFER_4;
    return OFFER_1;
}

}  // namespace velloran
