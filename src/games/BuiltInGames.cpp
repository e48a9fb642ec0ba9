/*
 * Fills the game-class table with one factory per built-in title, so a game object is made only
 * when its factory runs. Some titles are registered outright, while others first check whether
 * their id is taken and then leave the existing entry alone.
 */
#include "games/BuiltInGames.h"

#include <functional>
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

namespace {

// A class already registered under the id (a stand-in that a test or tool installed before the
// app started) is kept.
void keepOrRegister(const char* id, StringClassMap<SlotMachine>::Factory factory) {
    // Because of this check, a repeated registerBuiltInGames() call finds the id taken and changes
    // nothing for these titles.
    if (!GameConfig::GAME_CLASSES().containsKey(id)) {
        GameConfig::registerGameClass(id, std::move(factory));
    }
}

}  // namespace

void registerBuiltInGames() {
    // The factories capture nothing, so they stay valid in the table after this function returns.
    GameConfig::registerGameClass(OldSchoolMultiStep::GAME_ID,
                                  [] { return std::make_shared<OldSchoolMultiStep>(); });
    GameConfig::registerGameClass(OldSchoolBigSix::GAME_ID,
                                  [] { return std::make_shared<OldSchoolBigSix>(); });
    GameConfig::registerGameClass(OldSchoolVelloran2X::GAME_ID,
                                  [] { return std::make_shared<OldSchoolVelloran2X>(); });
    GameConfig::registerGameClass(EmberRush::GAME_ID, [] { return std::make_shared<EmberRush>(); });
    GameConfig::registerGameClass(Prism::GAME_ID, [] { return std::make_shared<Prism>(); });
    // From here on an existing class wins, so a replacement for one of these titles has to be
    // registered before this call.
    keepOrRegister(NobleHues::GAME_ID, [] { return std::make_shared<NobleHues>(); });
    keepOrRegister(GreyJasper::GAME_ID, [] { return std::make_shared<GreyJasper>(); });
    keepOrRegister(VioletGarnets::GAME_ID, [] { return std::make_shared<VioletGarnets>(); });
}

}  // namespace velloran
