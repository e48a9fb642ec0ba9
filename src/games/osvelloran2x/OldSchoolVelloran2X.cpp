/*
 * Builds the 2X title by passing the engine its id, a Config made for this instance and the engine
 * parts, moved in; the default constructor supplies the standard parts.
 */
#include "games/osvelloran2x/OldSchoolVelloran2X.h"

#include <memory>
#include <utility>

#include "games/dynamicgame/StandardEngineParts.h"
#include "games/osvelloran2x/Config.h"

namespace velloran {

OldSchoolVelloran2X::OldSchoolVelloran2X() : OldSchoolVelloran2X(standardEngineParts()) {}

OldSchoolVelloran2X::OldSchoolVelloran2X(OldSchoolEngineParts parts)
    : OldSchoolEngine(GAME_ID, std::make_shared<osvelloran2x::Config>(), std::move(parts)) {}

void OldSchoolVelloran2X::reelsCreated() {
    OldSchoolEngine::reelsCreated();
}

}  // namespace velloran
