/*
 * Checks the rules that listeners of a game's signals can rely on: a dispatch runs its listeners
 * before it returns, even from inside another dispatch, and changes to the listener list during a
 * dispatch take effect without disturbing it. Further tests cover the default row argument, the
 * separation of one hub from another, and the shared game state, which has to be reset around each
 * use because it outlives a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/common/GameState.h"
#include "games/common/SlotMachineSignals.h"

namespace velloran {
namespace {

TEST(SlotMachineSignalsTest, NestedDispatchRunsInsideTheOuterOne) {
    SlotMachineSignals hub;
    std::vector<std::string> log;
    // Only reel 0 dispatches further, which ends the recursion: lock 0 calls unlock 1, then
    // re-enters this listener for reel 2, and "end 0" comes last.
    hub.lockReel.add([&](int32_t reel) {
        log.push_back("lock " + std::to_string(reel));
        if (reel == 0) {
            hub.unlockReel.dispatch(1);
            hub.lockReel.dispatch(2);
        }
        log.push_back("end " + std::to_string(reel));
    });
    hub.unlockReel.add([&](int32_t reel) { log.push_back("unlock " + std::to_string(reel)); });
    hub.lockReel.dispatch(0);
    EXPECT_EQ(log, (std::vector<std::string>{"lock 0", "unlock 1", "lock 2", "end 2", "end 0"}));
}

TEST(SlotMachineSignalsTest, ListenersRemovedDuringDispatchAreSkippedAndAddedOnesWait) {
    SlotMachineSignals hub;
    std::vector<std::string> log;
    // Declared ahead of the first listener, which captures it by reference and disconnects it
    // before its turn comes.
    pf::core::Connection second;
    hub.preSpinActions.add([&] {
        log.push_back("first");
        second.disconnect();
        hub.preSpinActions.add([&] { log.push_back("late"); });
    });
    second = hub.preSpinActions.add([&] { log.push_back("second"); });
    hub.preSpinActions.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // Removes the "late" listener too, which the dispatch above added but did not call.
    hub.preSpinActions.removeAll();
    hub.preSpinActions.dispatch();
    EXPECT_TRUE(log.empty());
}

TEST(SlotMachineSignalsTest, RowLeftOutAddressesTheCentreSymbol) {
    SlotMachineSignals hub;
    std::vector<int32_t> rows;
    hub.animateSymbol.add([&](const std::string&, int32_t, int32_t row) { rows.push_back(row); });
    hub.resetSymbol.add([&](int32_t, int32_t row) { rows.push_back(row); });
    hub.startTickTock.add([&](int32_t, int32_t row) { rows.push_back(row); });
    hub.animateWinSymbol.add([&](const std::string&, int32_t, int32_t row) { rows.push_back(row); });
    hub.animateSymbol.dispatch("respin", 1);
    hub.animateSymbol.dispatch("nudge", 1, 3);
    hub.resetSymbol.dispatch(2);
    hub.startTickTock.dispatch(0);
    hub.animateWinSymbol.dispatch("win", 4, 2);
    // -1 is the row a listener receives when the sender leaves it out; 3 and 2 were given.
    EXPECT_EQ(rows, (std::vector<int32_t>{-1, 3, -1, -1, 2}));
}

TEST(SlotMachineSignalsTest, EachGameHasItsOwnHub) {
    auto first = std::make_unique<SlotMachineSignals>();
    SlotMachineSignals second;
    int heard = 0;
    first->stopReels.add([&] { ++heard; });
    second.stopReels.dispatch();
    EXPECT_EQ(heard, 0);
    first->stopReels.dispatch();
    EXPECT_EQ(heard, 1);
    first.reset();  // dropped with its game: nothing of it is left to call
    second.stopReels.dispatch();
    EXPECT_EQ(heard, 1);
}

TEST(GameStateTest, IsOneRecordStartingIdle) {
    GameState::resetForTests();
    EXPECT_FALSE(GameState::getInstance().isSpinning);
    EXPECT_FALSE(GameState::getInstance().isAutoSpinning);
    GameState::getInstance().isSpinning = true;
    EXPECT_TRUE(GameState::getInstance().isSpinning);
    GameState::resetForTests();
    EXPECT_FALSE(GameState::getInstance().isSpinning);
}

}  // namespace
}  // namespace velloran
