/*
 * Drives the pay-line graphics on loaded art and checks which line is shown, which light is on and
 * which symbol signals go out. The fixture listens on the hub and writes win and reset signals
 * into events as text, so tests can compare their content and number. A test of several lines
 * announces the winners first, then calls win(), moves time on with advance and reads the art. The
 * last test covers the single pay line, which starts a clip instead.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "games/common/paylines/DefaultAssetPayLine.h"
#include "games/common/paylines/MultiplePaylines.h"
#include "games/common/paylines/WinningPayline.h"
#include "tests/src/games/ReelArtTestSupport.h"

namespace velloran::test {
namespace {

class MultiplePaylinesTest : public ReelArtTest {
protected:
    void SetUp() override {
        ReelArtTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on and ask for the art.
        if (IsSkipped()) {
            return;
        }
        art = asset("payline/lines");
        connections += hub.animateWinSymbol.add([this](const std::string& action, int32_t reel, int32_t row) {
            events.push_back(action + " " + std::to_string(reel) + "," + std::to_string(row));
        });
        connections += hub.resetSymbol.add([this](int32_t reel, int32_t row) {
            events.push_back("reset " + std::to_string(reel) + "," + std::to_string(row));
        });
    }
    void TearDown() override {
        // The listeners capture this, so they are cut before the fixture goes. gtest calls
        // TearDown after a skip too, when the set is still empty.
        connections.disconnectAll();
        ReelArtTest::TearDown();
    }
    // Announces winning pay lines by index: each pays on reels 0 to 2, at the row of its index.
    void announce(const std::vector<int32_t>& indices) {
        auto list = std::make_shared<WinningPaylineList>();
        for (int32_t index : indices) {
            auto& line = list->append();
            line.paylineIndex = index;
            line.winningPositions = {0, 1, 2};
            line.paylinePositions = std::make_shared<const std::vector<int32_t>>(5, index % 3);
        }
        hub.setWinnningPayLines.dispatch(list);
    }
    std::vector<std::string> linesShown() const {
        std::vector<std::string> shownLines;
        for (int i = 0; i < 5; ++i) {
            if (shown(*art->getArmature(), "line" + std::to_string(i))) {
                shownLines.push_back("line" + std::to_string(i));
            }
        }
        return shownLines;
    }
    bool lit(int i) const {
        auto light = art->getArmature()->getSlot("light" + std::to_string(i))->childArmature();
        return light->getSlot("h")->visible();
    }

    std::shared_ptr<Asset> art;
    pf::core::ConnectionSet connections;
    std::vector<std::string> events;
};

TEST_F(MultiplePaylinesTest, WinningLinesAreShownInTurnOnePerSecond) {
    MultiplePaylines lines(art, hub);
    EXPECT_TRUE(linesShown().empty());
    EXPECT_FALSE(lit(0));
    announce({0, 1, 4});
    lines.win();
    std::vector<std::vector<std::string>> seen{linesShown()};
    EXPECT_TRUE(lit(0));
    EXPECT_EQ(events.back(), "win 2,1");  // row 0 of the pay line is row 1 of the matrix
    for (int second = 0; second < 3; ++second) {
        advance(1, 0.25);
        seen.push_back(linesShown());
    }
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"line0"}, {"line1"}, {"line4"}, {"line0"}}));
    EXPECT_FALSE(lit(1));
    // Each switch resets the symbols of every winning line before lighting the line shown.
    EXPECT_EQ(std::count(events.begin(), events.end(), "reset 0,2"), 8);  // lines 1 and 4, four switches
    lines.reset();
    EXPECT_TRUE(linesShown().empty());
    // Drops the signals sent so far, so that anything found after the wait must come from a
    // rotation still running.
    events.clear();
    advance(2, 0.25);
    EXPECT_TRUE(events.empty());
    lines.destroy();
}

TEST_F(MultiplePaylinesTest, ASingleWinningLineIsShownOnceWithoutRepeat) {
    MultiplePaylines lines(art, hub);
    announce({2});
    lines.win();
    advance(3, 0.25);
    EXPECT_EQ(linesShown(), std::vector<std::string>{"line2"});
    // Row 2 of the pay line is row 3 of the matrix. A repeat within the three seconds would raise
    // the count above 1.
    EXPECT_EQ(std::count(events.begin(), events.end(), "win 0,3"), 1);
    lines.destroy();
}

TEST_F(MultiplePaylinesTest, LinesTheArtLacksAreSkipped) {
    MultiplePaylines lines(art, hub);
    announce({7, 1});
    lines.win();
    EXPECT_TRUE(linesShown().empty());
    advance(1, 0.25);
    EXPECT_EQ(linesShown(), std::vector<std::string>{"line1"});
    lines.destroy();
}

TEST_F(ReelArtTest, TheSinglePayLineLightsUpAndStartsItsClipOncePerWin) {
    auto line = asset("payline/single");
    DefaultAssetPayLine payline(line);
    payline.add(10, 20);
    EXPECT_DOUBLE_EQ(line->sprite()->x(), 10);
    EXPECT_EQ(line->getArmature()->animation().lastAnimationName(), "idle");
    payline.win();
    EXPECT_EQ(line->getArmature()->animation().lastAnimationName(), "win");
    EXPECT_TRUE(payline.childStarted());
    // Resetting clears the started flag and plays normal, not the idle clip from the start.
    payline.reset();
    EXPECT_FALSE(payline.childStarted());
    EXPECT_EQ(line->getArmature()->animation().lastAnimationName(), "normal");
    payline.destroy();
}

}  // namespace
}  // namespace velloran::test
