#include "events/PlayerEvent.h"

#include <algorithm>

namespace velloran {

bool PlayerEvent::hasResource(const std::string& file) const {
    return std::find(graphicsResources.begin(), graphicsResources.end(), file) != graphicsResources.end();
}

}  // namespace velloran
