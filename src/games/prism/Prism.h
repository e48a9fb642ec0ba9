#pragma once

#include "games/engines/oldschool/OldSchoolEngine.h"

namespace velloran {

// The built-in three-reel title "prism": a seven, three bars and a cherry on the centre line, with
// two multiplier wilds (2X and 4X) that pay on their own only in four fixed lines and otherwise
// stand in and multiply. It is pure data for the three-reel engine: everything it is comes from
// prism::Config. The game loader makes a new one (no arguments) each time the game is shown and
// destroys it when another game replaces it.
class Prism : public OldSchoolEngine {
public:
    static constexpr const char* GAME_ID = "prism";

    Prism();
    // With other engine parts (a recording sound player, a seeded random source): tests and tools.
    explicit Prism(OldSchoolEngineParts parts);

protected:
    void reelsCreated() override;
};

}  // namespace velloran
