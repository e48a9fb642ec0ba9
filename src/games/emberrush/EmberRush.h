#pragma once

#include "games/engines/oldschool/OldSchoolEngine.h"

namespace velloran {

// The built-in three-reel title "ember_rush": a seven and three bars on the centre line, with a
// burning seven as the wild that stands in without multiplying, and a clip of dots over the reels
// that follows the spin and the wins. It is pure data for the three-reel engine: everything it is
// comes from emberrush::Config. The game loader makes a new one (no arguments) each time the game
// is shown and destroys it when another game replaces it.
class EmberRush : public OldSchoolEngine {
public:
    static constexpr const char* GAME_ID = "ember_rush";

    EmberRush();
    // With other engine parts (a recording sound player, a seeded random source): tests and tools.
    explicit EmberRush(OldSchoolEngineParts parts);

protected:
    void reelsCreated() override;
};

}  // namespace velloran
