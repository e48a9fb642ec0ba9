/*
 * Hands the three-reel engine the title's name and a new definition, using the standard engine
 * parts unless the caller brings its own.
 */
#include "games/emberrush/EmberRush.h"

#include <memory>
#include <utility>

#include "games/dynamicgame/StandardEngineParts.h"
#include "games/emberrush/Config.h"

namespace velloran {

EmberRush::EmberRush() : EmberRush(standardEngineParts()) {}

EmberRush::EmberRush(OldSchoolEngineParts parts)
    : OldSchoolEngine(GAME_ID, std::make_shared<emberrush::Config>(), std::move(parts)) {}

void EmberRush::reelsCreated() {
    OldSchoolEngine::reelsCreated();
}

}  // namespace velloran
