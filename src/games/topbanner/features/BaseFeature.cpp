/*
 * Holds a feature's area and, when none was given, lets createPositions fill in the scaled top bar
 * across the game width; an area already set is kept.
 */
#include "games/topbanner/features/BaseFeature.h"

#include "common/SizeConfig.h"

namespace velloran {

BaseFeature::BaseFeature(std::optional<FeatureArea> positions) : positions_(positions) {}

void BaseFeature::createPositions() {
    if (!positions_) {
        positions_ = FeatureArea{.x = 0,
                                 .y = 0,
                                 .width = static_cast<double>(SizeConfig::GAME_WIDTH),
                                 .height = SizeConfig::TOP_BAR_HEIGHT * SizeConfig::UI_SCALE_FACTOR};
    }
}

}  // namespace velloran
