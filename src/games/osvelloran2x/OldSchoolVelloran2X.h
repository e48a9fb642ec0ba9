#pragma once

#include "games/engines/oldschool/OldSchoolEngine.h"

namespace velloran {

// The built-in three-reel title "os_velloran_2x": red, white and blue sevens and bars on the centre
// line, a 2X wild that doubles a line it completes (quadruples it with two) and pays on its own,
// three blanks that give the bet back, and a longer third reel when the first two promise a win. It
// is pure data for the three-reel engine: everything it is comes from osvelloran2x::Config. The
// game loader makes a new one (no arguments) each time the game is shown and destroys it when
// another game replaces it.
class OldSchoolVelloran2X : public OldSchoolEngine {
public:
    static constexpr const char* GAME_ID = "os_velloran_2x";

    OldSchoolVelloran2X();
    // With other engine parts (a recording sound player, a seeded random source): tests and tools.
    explicit OldSchoolVelloran2X(OldSchoolEngineParts parts);

protected:
    void reelsCreated() override;
};

}  // namespace velloran
