#include "events/PlayerEvent.h"

#include <algorithm>

namespace velloran {

bool PlayerEvent::hasResource(const std::string& file) const {
    return std::find(graphicsResources.begin(), graphicsResources.end(), file) != graphicsResources.end();
}

bool PlayerEvent::hasFeature(const std::string& feature) const {
    return std::find(features.begin(), features.end(), feature) != features.end();
}

}  // namespace velloran
