/*
 * Checks how a numeric user category picks a price list and a daily offer, and how the coin map
 * orders, finds and clears its packages. A table row sends its category through segmentOf, and the
 * integer that comes out is the key for both lookups, so one row covers both choices. The later
 * tests take the conversion and the map on their own.
 */
#include "store/ProductList.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/Coin.h"
#include "store/CoinMap.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

using PL = ProductList;
using DO = DailyOfferList;

struct SegmentCase {
    const char* name;
    double userCategory;
    std::vector<std::string> products;
    const char* offer;
};

class SegmentTableTest : public ProcessStateTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentTableTest, ChoosesThePriceListAndTheOffer) {
    const SegmentCase& c = GetParam();
    const int32_t segment = PL::segmentOf(c.userCategory);
    EXPECT_EQ(PL().getProducts(segment), c.products);
    EXPECT_EQ(DO().getDailyOffer(segment), c.offer);
}

const std::vector<std::string> kDefault = {PL::ITEM_8, PL::ITEM_6, PL::ITEM_5,
                                           PL::ITEM_3, PL::ITEM_2, PL::ITEM_1};
const std::vector<std::string> kLow = {PL::ITEM_6, PL::ITEM_5, PL::ITEM_4,
                                       PL::ITEM_3, PL::ITEM_2, PL::ITEM_1};
const std::vector<std::string> kMediumHigh = {PL::ITEM_8, PL::ITEM_7, PL::ITEM_6,
                                              PL::ITEM_5, PL::ITEM_4, PL::ITEM_3};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The rows sit on both sides of the limits: 5 and 6 share the low list but differ in the offer,
// and 21 and 22 both get the default list. 1e300 does not fit an int32_t and must end at the
// default too.
INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentTableTest,
    ::testing::Values(
        SegmentCase{.name = "free5", .userCategory = 5, .products = kLow, .offer = DO::OFFER_1},
        SegmentCase{.name = "paying6", .userCategory = 6, .products = kLow, .offer = DO::OFFER_2},
        SegmentCase{.name = "paying12", .userCategory = 12, .products = kMediumHigh, .offer = DO::OFFER_4},
        SegmentCase{.name = "lapsing21", .userCategory = 21, .products = kDefault, .offer = DO::OFFER_1},
        SegmentCase{.name = "unknown22", .userCategory = 22, .products = kDefault, .offer = DO::OFFER_1},
        SegmentCase{.name = "missing", .userCategory = kNaN, .products = kDefault, .offer = DO::OFFER_1},
        SegmentCase{.name = "fraction", .userCategory = 6.7, .products = kLow, .offer = DO::OFFER_2},
        SegmentCase{.name = "huge", .userCategory = 1e300, .products = kDefault, .offer = DO::OFFER_1},
        SegmentCase{.name = "negative", .userCategory = -3, .products = kDefault, .offer = DO::OFFER_1}),
    [](const ::testing::TestParamInfo<SegmentCase>& param) { return std::string(param.param.name); });

// NaN and infinity have no int32_t value, and casting them in C++ is undefined, so the conversion
// has to catch them first. 6.7 loses its fraction and becomes 6.
TEST(SegmentOf, CountsAMissingOrUnreadableSegmentAsZero) {
    EXPECT_EQ(PL::segmentOf(kNaN), 0);
    EXPECT_EQ(PL::segmentOf(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(PL::segmentOf(6.7), 6);
}

class CoinMapTest : public ProcessStateTest {};

TEST_F(CoinMapTest, SortsByValueHighestFirstAndTheIdsFollow) {
    CoinMap map;
    map.putCoin("a", std::make_shared<Coin>("a", 5000, false));
    map.putCoin("b", std::make_shared<Coin>("b", 20000, false));
    map.putCoin("c", std::make_shared<Coin>("c", 10000, false));
    map.putCoin("b", std::make_shared<Coin>("b", 1, false));  // an id is held once
    map.sortByValueHighToLow();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.getIds(), (std::vector<std::string>{"b", "c", "a"}));
    // 20000 and not 1 shows that the first coin put under an id stays and the later one is
    // ignored.
    EXPECT_EQ(map.getCoins()[0]->value, 20000);
    EXPECT_EQ(map.getCoin("c")->value, 10000);
    EXPECT_EQ(map.getCoin("x"), nullptr);
}

TEST_F(CoinMapTest, EmptyDestroysEveryPackage) {
    CoinMap map;
    // This second owner keeps the coin alive after the map lets go, so its wiped fields can still
    // be read below.
    auto held = std::make_shared<Coin>("a", 5000, true);
    held->formattedPrice = "$1";
    map.putCoin("a", held);
    map.empty();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_FALSE(map.hasCoin("a"));
    EXPECT_TRUE(held->id.empty());
    EXPECT_TRUE(held->getFormattedPrice().empty());
}

TEST_F(CoinMapTest, AmountsPast32BitsStayWhole) {
    // The amount is far above 2^32, about 4.29 billion, yet a double holds it exactly, so
    // comparing with EXPECT_EQ is sound.
    const double big = 5'000'000'000'000.0;
    CoinMap map;
    map.putCoin("big", std::make_shared<Coin>("big", big, false));
    map.putCoin("small", std::make_shared<Coin>("small", 3, false));
    map.sortByValueHighToLow();
    EXPECT_EQ(map.getCoins()[0]->value, big);
}

}  // namespace
}  // namespace velloran::test
