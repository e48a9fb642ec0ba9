#include "games/BuiltInGames.h"

#include <memory>

#include "common/GameConfig.h"
#include "games/osbigsix/OldSchoolBigSix.h"
#include "games/osmultistep/OldSchoolMultiStep.h"

namespace velloran {

void registerBuiltInGames() {
    GameConfig::registerGameClass(OldSchoolMultiStep::GAME_ID,
                                  [] { return std::make_shared<OldSchoolMultiStep>(); });
    GameConfig::registerGameClass(OldSchoolBigSix::GAME_ID,
                                  [] { return std::make_shared<OldSchoolBigSix>(); });
}

}  // namespace velloran
