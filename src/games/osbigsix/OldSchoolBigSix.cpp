/*
 * Runs the title on the three-reel engine with its own definition, using the standard engine parts
 * unless the caller supplies others.
 */
#include "games/osbigsix/OldSchoolBigSix.h"

#include <memory>
#include <utility>

#include "games/dynamicgame/StandardEngineParts.h"
#include "games/osbigsix/Config.h"

namespace velloran {

OldSchoolBigSix::OldSchoolBigSix() : OldSchoolBigSix(standardEngineParts()) {}

OldSchoolBigSix::OldSchoolBigSix(OldSchoolEngineParts parts)
    : OldSchoolEngine(GAME_ID, std::make_shared<osbigsix::Config>(), std::move(parts)) {}

}  // namespace velloran
