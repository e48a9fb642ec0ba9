/*
 * Keeps one lazily built record; a reset overwrites it in place, so references stay valid.
 */
#include "games/common/GameState.h"

namespace velloran {

GameState& GameState::getInstance() {
    static GameState state;
    return state;
}

void GameState::resetForTests() {
    getInstance() = GameState{};
}

}  // namespace velloran
