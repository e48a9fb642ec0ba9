/*
 * Both constructors end in the same base call, which gives the engine the id, a newly made Config
 * and the moved parts.
 */
#include "games/prism/Prism.h"

#include <memory>
#include <utility>

#include "games/dynamicgame/StandardEngineParts.h"
#include "games/prism/Config.h"

namespace velloran {

Prism::Prism() : Prism(standardEngineParts()) {}

Prism::Prism(OldSchoolEngineParts parts)
    : OldSchoolEngine(GAME_ID, std::make_shared<prism::Config>(), std::move(parts)) {}

void Prism::reelsCreated() {
    OldSchoolEngine::reelsCreated();
}

}  // namespace velloran
