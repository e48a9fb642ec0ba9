/*
 * Builds the osmultistep title by handing the shared engine its id, a Config made for this
 * instance and the engine parts; the default constructor supplies the standard ones.
 */
#include "games/osmultistep/OldSchoolMultiStep.h"

#include <memory>
#include <utility>

#include "games/dynamicgame/StandardEngineParts.h"
#include "games/osmultistep/Config.h"

namespace velloran {

OldSchoolMultiStep::OldSchoolMultiStep() : OldSchoolMultiStep(standardEngineParts()) {}

OldSchoolMultiStep::OldSchoolMultiStep(OldSchoolEngineParts parts)
    : OldSchoolEngine(GAME_ID, std::make_shared<osmultistep::Config>(), std::move(parts)) {}

void OldSchoolMultiStep::reelsCreated() {
    OldSchoolEngine::reelsCreated();
}

}  // namespace velloran
