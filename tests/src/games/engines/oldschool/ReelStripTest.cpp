// The strip arithmetic of the old-school views by itself: strip lengths, windows, start and landing
// heights, run and bounce timing, the stop sound tables of three and five reels and the nudge.

#include "games/engines/oldschool/ReelStrip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/map/IntVectorStringMap.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/reels/Symbol.h"
#include "tests/support/ProcessState.h"

namespace velloran {
namespace {

TEST(ReelStripTest, SpinLengthsGiveTheStripsOfTheirDurations) {
    struct Case {
        int32_t minSpinLength;
        double seconds;
        int32_t n;
        std::size_t positions;
    };
    for (const Case& c : {Case{15, 1.1, 17, 22}, Case{15, 1.45, 22, 27}, Case{15, 1.75, 26, 31},
                          Case{10, 0.25, 3, 10}, Case{10, 0.05, 1, 10}, Case{15, 0, 0, 10}}) {
        const int32_t n = ReelStrip::spinLength(c.minSpinLength, c.seconds);
        EXPECT_EQ(n, c.n) << c.seconds;
        std::vector<int32_t> positions;
        ReelStrip::spinPositions(40, 7, n, positions);
        EXPECT_EQ(positions.size(), c.positions) << c.seconds;
    }
    // Halves round up.
    EXPECT_EQ(ReelStrip::spinLength(10, 0.45), 5);
}

TEST(ReelStripTest, TheTargetWindowLeadsAndTheWindowShownNowCloses) {
    std::vector<int32_t> positions;
    ReelStrip::spinPositions(10, 3, 8, positions);
    EXPECT_EQ(positions, (std::vector<int32_t>{8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5}));
    // n of 5 or less: no filler, the target window directly above the current one.
    ReelStrip::spinPositions(10, 3, 5, positions);
    EXPECT_EQ(positions, (std::vector<int32_t>{8, 9, 10, 11, 12, 1, 2, 3, 4, 5}));
}

TEST(ReelStripTest, StopZeroShowsTheEndOfTheStripAboveIt) {
    const int32_t length = 8;
    std::vector<int32_t> positions;
    ReelStrip::windowPositions(0, positions);
    std::vector<int32_t> wrapped;
    for (int32_t p : positions) {
        wrapped.push_back(ReelStrip::wrap(p, length));
    }
    EXPECT_EQ(wrapped, (std::vector<int32_t>{6, 7, 0, 1, 2}));
    ReelStrip::windowPositions(1, positions);  // the first view
    EXPECT_EQ(ReelStrip::wrap(positions.front(), length), 7);
    EXPECT_EQ(ReelStrip::wrap(-17, length), 7);
    EXPECT_EQ(ReelStrip::wrap(23, length), 7);
}

TEST(ReelStripTest, TheShownWindowStaysAndTheTargetLandsCentred) {
    // Clip window 372 high; windows of five 120-unit symbols.
    EXPECT_DOUBLE_EQ(ReelStrip::targetY(372, 600), -114);
    // A strip of 22 positions of 120 units: the shown window is the last 600 of 2640.
    const double y = ReelStrip::startY(372, 600, 2640);
    EXPECT_DOUBLE_EQ(y + 2040, -114);  // the top of the shown window sits where it sat
}

TEST(ReelStripTest, ARunOvershootsByTheBounceLengthAndLandsAtTheDuration) {
    const ReelStrip::Motion m = ReelStrip::motion(1.1, 0.15, 4, -114);
    EXPECT_NEAR(m.runSeconds, 0.95, 1e-12);
    EXPECT_DOUBLE_EQ(m.runToY, -110);
    EXPECT_NEAR(m.runSeconds + m.bounceSeconds, 1.1, 1e-12);
    EXPECT_DOUBLE_EQ(m.landY, -114);
}

class StopSoundTest : public test::ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        sounds.put(1, {"one"});
        sounds.put(2, {"a", "b"});
        sounds.put(3, {"x", "y", "z"});
    }
    std::optional<std::string> sound(std::size_t reel, std::size_t reels, std::vector<int32_t> indices) {
        symbols.clear();
        cells.clear();
        for (int32_t index : indices) {
            symbols.emplace_back(120, 120, "s", "b", index);
        }
        for (std::size_t i = 0; i < indices.size(); ++i) {
            cells.push_back(ReelCell{.row = 2, .col = static_cast<int32_t>(i), .symbol = &symbols[i]});
        }
        pointers.clear();
        for (ReelCell& cell : cells) {
            pointers.push_back(&cell);
        }
        return ReelStrip::stopSound(reel, reels, pointers, &sounds);
    }

    IntVectorStringMap sounds;
    std::vector<Symbol> symbols;
    std::vector<ReelCell> cells;
    std::vector<ReelCell*> pointers;
};

TEST_F(StopSoundTest, ThreeReelsFollowTheirTable) {
    struct Case {
        std::vector<int32_t> line;
        std::vector<std::optional<std::string>> sounds;  // reels 1, 2, 3
    };
    const std::optional<std::string> none;
    for (const Case& c : {
             Case{{1, 1, 1}, {"one", "one", "reelStop"}},  // a one-entry list repeated: entry 0
             Case{{2, 2, 2}, {"a", "b", "reelStop"}},      // two entries: reel 3 still "reelStop"
             Case{{3, 3, 3}, {"x", "y", "z"}},             // three equal with three entries
             Case{{3, 2, 3}, {"x", "a", "reelStop"}},      // reel 2 differs
             Case{{9, 9, 9}, {none, none, "reelStop"}},    // no sounds for the index
         }) {
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(sound(r, 3, c.line), c.sounds[r]) << "reel " << r << " of " << c.line[0];
        }
    }
}

TEST_F(StopSoundTest, FiveReelsRepeatReelTwoAndEndOnTheFirstThree) {
    for (std::size_t r = 0; r < 5; ++r) {
        const std::vector<std::optional<std::string>> expected = {"x", "y", "y", "y", "z"};
        EXPECT_EQ(sound(r, 5, {3, 3, 3, 1, 2}), expected[r]) << r;
    }
    EXPECT_EQ(sound(4, 5, {3, 3, 2, 3, 3}), "reelStop");
}

TEST(ReelNudgeTest, MovesByTheMeanSpacingTheShortWayRound) {
    struct Case {
        int32_t landed;
        int32_t stop;
        int32_t delta;
        int32_t newStop;
        std::optional<std::size_t> index;
    };
    const int32_t length = 20;
    for (const Case& c : {Case{5, 6, 1, 6, 3}, Case{5, 4, -1, 4, 1},
                          Case{19, 0, 1, 0, 3},    // the end of the strip to its start
                          Case{0, -1, -1, 19, 1},  // up from stop 0, as the feature sends it
                          Case{0, 19, -1, 19, 1},  // the same, wrapped by the sender
                          Case{5, 9, 4, 9, std::nullopt}}) {
        const ReelStrip::Nudge n = ReelStrip::nudge(c.landed, c.stop, length, -114, 86, 5);
        EXPECT_EQ(n.delta, c.delta) << c.landed << "->" << c.stop;
        EXPECT_EQ(n.stop, c.newStop) << c.landed << "->" << c.stop;
        EXPECT_EQ(n.resultIndex, c.index) << c.landed << "->" << c.stop;
        EXPECT_DOUBLE_EQ(n.y, -114 - c.delta * 86.0);
    }
    // Heights 170, 2, 170, 2 ...: a nudge of +1 moves the reel up by their mean, 86.
    EXPECT_DOUBLE_EQ(ReelStrip::nudge(3, 4, 8, 0, (170 + 2) / 2.0, 5).y, -86);
    // A short result list (an exhausted pool) is never read past its end.
    EXPECT_EQ(ReelStrip::nudge(3, 4, 8, 0, 86, 1).resultIndex, std::nullopt);
}

}  // namespace
}  // namespace velloran
