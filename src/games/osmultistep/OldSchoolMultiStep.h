#pragma once

#include "games/engines/oldschool/OldSchoolEngine.h"

namespace velloran {

// The built-in three-reel title "osmultistep": sevens and bars on the centre line, a plain wild on
// the outer reels and four multiplier wilds (2X to 5X) on the middle one. It is pure data for the
// three-reel engine: everything it is comes from osmultistep::Config. The game loader makes a new
// one (no arguments) each time the game is shown and destroys it when another game replaces it.
class OldSchoolMultiStep : public OldSchoolEngine {
public:
    static constexpr const char* GAME_ID = "osmultistep";

    OldSchoolMultiStep();
    // With other engine parts (a recording sound player, a seeded random source): tests and tools.
    explicit OldSchoolMultiStep(OldSchoolEngineParts parts);

protected:
    void reelsCreated() override;
};

}  // namespace velloran
