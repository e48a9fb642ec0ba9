#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/common/reels/ReelMatrix.h"
#include "games/common/reels/SymbolMap.h"
#include "tests/support/SampleSlotConfig.h"

namespace velloran {
namespace {

// A strip of n positions whose symbol ids cycle through the six sample symbols, so that the
// position a cell shows can be read back from its symbol.
std::vector<int32_t> rowsShown(int32_t stop, int32_t n) {
    auto strips = std::make_shared<ReelMatrix::Strips>();
    auto symbols = std::make_shared<SymbolMap>(std::make_shared<SymbolMap::Ids>(),
                                               std::vector<std::shared_ptr<Symbol>>{});
    std::vector<int32_t> strip;
    for (int32_t p = 0; p < n; ++p) {
        strip.push_back(p);
        symbols->put(p, std::make_shared<Symbol>(1, 1, "", "", p % 16 + 1));
    }
    strips->push_back(strip);
    ReelMatrix matrix(std::make_shared<ReelMatrix::Stops>(1, stop), strips, 5, symbols);
    std::vector<int32_t> shown;
    for (const ReelCell& c : matrix.getMatrix()[0]) {
        shown.push_back(c.symbol->index - 1);
    }
    return shown;
}

TEST(ReelMatrixTest, RowsWrapAroundTheStrip) {
    EXPECT_EQ(rowsShown(0, 10), (std::vector<int32_t>{8, 9, 0, 1, 2}));
    EXPECT_EQ(rowsShown(9, 10), (std::vector<int32_t>{7, 8, 9, 0, 1}));
    EXPECT_EQ(rowsShown(4, 10), (std::vector<int32_t>{2, 3, 4, 5, 6}));
    // Stops outside the strip (a reel nudged to -1, a forced stop) still name strip positions.
    EXPECT_EQ(rowsShown(-1, 10), (std::vector<int32_t>{7, 8, 9, 0, 1}));
    EXPECT_EQ(rowsShown(23, 10), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // A strip shorter than the rows shown repeats itself instead of reading past its end.
    EXPECT_EQ(rowsShown(0, 2), (std::vector<int32_t>{0, 1, 0, 1, 0}));
}

TEST(ReelMatrixTest, KeepsTheStopsListItIsGivenAndRebuildsOnANewOne) {
    auto config = test::threeReelSample();
    auto stops = std::make_shared<ReelMatrix::Stops>(ReelMatrix::Stops{0, 0, 0});
    ReelMatrix matrix(stops, config->record().reelLayouts, 5, config->record().symbols);
    EXPECT_EQ(matrix.getReelStops().get(), stops.get());
    EXPECT_EQ(matrix.cell(0, 2).symbol->index, test::SEVEN);
    EXPECT_EQ(matrix.cell(1, 0).col, 1);
    EXPECT_EQ(matrix.cell(1, 0).row, 0);
    matrix.cell(0, 2).isWinning = true;
    auto moved = std::make_shared<ReelMatrix::Stops>(ReelMatrix::Stops{2, 0, 0});
    matrix.updateReelStops(moved);
    EXPECT_EQ(matrix.getReelStops().get(), moved.get());
    EXPECT_EQ(matrix.cell(0, 2).symbol->index, test::BAR);
    EXPECT_FALSE(matrix.cell(0, 2).isWinning);
}

TEST(SymbolTest, MasksFollowTheIndex) {
    EXPECT_EQ(Symbol::getBitMask(0), 0);
    EXPECT_EQ(Symbol::getBitMask(1), Symbol::SYMBOL1);
    EXPECT_EQ(Symbol::getBitMask(16), Symbol::SYMBOL16);
    EXPECT_EQ(Symbol::getBitMask(17), 0);
    EXPECT_EQ(Symbol::getBitMask(-3), 0);
    EXPECT_EQ(Symbol(1, 1, "", "", 5).bitmask, 16);
}

TEST(SymbolMapTest, PutAppendsNewIdsToTheListItWasGiven) {
    auto ids = std::make_shared<SymbolMap::Ids>(SymbolMap::Ids{3});
    SymbolMap map(ids, {std::make_shared<Symbol>(1, 1, "", "", 1)});
    map.put(7, std::make_shared<Symbol>(1, 1, "", "", 2));
    map.put(3, std::make_shared<Symbol>(1, 1, "", "", 4));
    EXPECT_EQ(*ids, (SymbolMap::Ids{3, 7}));
    EXPECT_EQ(map.keys().get(), ids.get());
    EXPECT_EQ(map.get(3)->index, 4);
    EXPECT_EQ(map.get(99), nullptr);
}

}  // namespace
}  // namespace velloran
