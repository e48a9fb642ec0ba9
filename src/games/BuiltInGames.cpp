#include "games/BuiltInGames.h"

#include <memory>

#include "common/GameConfig.h"
#include "games/emberrush/EmberRush.h"
#include "games/greyjasper/GreyJasper.h"
#include "games/noblehues/NobleHues.h"
#include "games/osbigsix/OldSchoolBigSix.h"
#include "games/osmultistep/OldSchoolMultiStep.h"
#include "games/osvelloran2x/OldSchoolVelloran2X.h"
#include "games/prism/Prism.h"
#include "games/violetgarnets/VioletGarnets.h"

namespace velloran {

void registerBuiltInGames() {
    GameConfig::registerGameClass(OldSchoolMultiStep::GAME_ID,
                                  [] { return std::make_shared<OldSchoolMultiStep>(); });
    GameConfig::registerGameClass(OldSchoolBigSix::GAME_ID,
                                  [] { return std::make_shared<OldSchoolBigSix>(); });
    GameConfig::registerGameClass(OldSchoolVelloran2X::GAME_ID,
                                  [] { return std::make_shared<OldSchoolVelloran2X>(); });
    GameConfig::registerGameClass(EmberRush::GAME_ID, [] { return std::make_shared<EmberRush>(); });
    GameConfig::registerGameClass(Prism::GAME_ID, [] { return std::make_shared<Prism>(); });
    GameConfig::registerGameClass(NobleHues::GAME_ID, [] { return std::make_shared<NobleHues>(); });
    GameConfig::registerGameClass(GreyJasper::GAME_ID, [] { return std::make_shared<GreyJasper>(); });
    GameConfig::registerGameClass(VioletGarnets::GAME_ID, [] { return std::make_shared<VioletGarnets>(); });
}

}  // namespace velloran
