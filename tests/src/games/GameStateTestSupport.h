#pragma once

#include <memory>

#include "common/BetLevelConfig.h"
#include "common/ProtectedNumber.h"
#include "games/common/GameState.h"
#include "player/Balance.h"

namespace velloran::test {

// The shared state a game on the stage spins against: a fresh game state, one bet level of 100
// chosen, and a balance no test spends.
inline void setUpGameState() {
    GameState::resetForTests();
    BetLevelConfig::resetForTests();
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::resetForTests();
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e12);
}

// That state back to its defaults, for the next test.
inline void resetGameState() {
    GameState::resetForTests();
    BetLevelConfig::resetForTests();
    Balance::resetForTests();
}

}  // namespace velloran::test
