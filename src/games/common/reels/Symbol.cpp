/*
 * Builds a symbol record and derives its one-bit mask from its index by table lookup, so index 5
 * gives 16 and an index outside the table gives 0.
 */
#include "games/common/reels/Symbol.h"

#include <utility>

namespace velloran {

int32_t Symbol::getBitMask(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(symbols.size())) {
        return 0;
    }
    return symbols[static_cast<std::size_t>(index)];
}

// Height comes before width, and both are doubles, so swapped arguments compile without complaint.
Symbol::Symbol(double height, double width, std::string location, std::string bundleName, int32_t index,
               bool hit, std::string name, std::string type, std::shared_ptr<const pf::json::Value> masks,
               std::shared_ptr<const pf::json::Value> customData)
    : height(height),
      width(width),
      location(std::move(location)),
      bundleName(std::move(bundleName)),
      index(index),
      bitmask(getBitMask(index)),
      hit(hit),
      name(std::move(name)),
      type(std::move(type)),
      masks(std::move(masks)),
      customData(std::move(customData)) {}

}  // namespace velloran
