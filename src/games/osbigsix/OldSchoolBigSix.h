#pragma once

#include "games/engines/oldschool/OldSchoolEngine.h"

namespace velloran {

// The built-in three-reel title "osbigsix": one seven and three bars on the centre line, a 6X wild
// on every reel that multiplies a line it completes by 6 for each 6X in it, and a free respin
// whenever the line shows three blanks. It is pure data for the three-reel engine: everything it
// is comes from osbigsix::Config, and the engine's reelsCreated runs unchanged. The game loader
// makes a new one (no arguments) each time the game is shown and destroys it when another game
// replaces it.
class OldSchoolBigSix : public OldSchoolEngine {
public:
    static constexpr const char* GAME_ID = "osbigsix";

    OldSchoolBigSix();
    // With other engine parts (a recording sound player, a seeded random source): tests and tools.
    explicit OldSchoolBigSix(OldSchoolEngineParts parts);
};

}  // namespace velloran
