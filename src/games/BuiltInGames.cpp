#include "games/BuiltInGames.h"

#include <memory>

#include "common/GameConfig.h"
#include "games/osbigsix/OldSchoolBigSix.h"
#include "games/osmultistep/OldSchoolMultiStep.h"
#include "games/osvelloran2x/OldSchoolVelloran2X.h"

namespace velloran {

void registerBuiltInGames() {
    GameConfig::registerGameClass(OldSchoolMultiStep::GAME_ID,
                                  [] { return std::make_shared<OldSchoolMultiStep>(); });
    GameConfig::registerGameClass(OldSchoolBigSix::GAME_ID,
                                  [] { return std::make_shared<OldSchoolBigSix>(); });
    GameConfig::registerGameClass(OldSchoolVelloran2X::GAME_ID,
                                  [] { return std::make_shared<OldSchoolVelloran2X>(); });
}

}  // namespace velloran
