#pragma once

namespace velloran {

// Puts the class of every built-in title of this build into GameConfig::GAME_CLASSES under its
// game id, so that the game loader can make it. Safe to call more than once; Main calls it when it
// starts, before the catalogue is read. A hand-built title's id that already holds a class (a
// stand-in a test or tool installed first) keeps it.
void registerBuiltInGames();

}  // namespace velloran
