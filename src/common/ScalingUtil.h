#pragma once

#include <type_traits>
#include <utility>

#include "platform/core/PropertyTarget.h"

namespace velloran {

// Uniform scaling of display objects.
class ScalingUtil {
public:
    // Sets both scaleX and scaleY to s.
    static void scale(pf::core::PropertyTarget& displayObject, double s);
    // The same for each object (references, pointers or shared pointers).
    template <class... Objects>
    static void scaleObjects(double s, Objects&&... displayObjects);

private:
    template <class Object>
    static pf::core::PropertyTarget& target(Object&& object);
};

template <class Object>
pf::core::PropertyTarget& ScalingUtil::target(Object&& object) {
    if constexpr (std::is_base_of_v<pf::core::PropertyTarget, std::remove_cvref_t<Object>>) {
        return object;
    } else {
        return *object;
    }
}

template <class... Objects>
void ScalingUtil::scaleObjects(double s, Objects&&... displayObjects) {
    (scale(target(std::forward<Objects>(displayObjects)), s), ...);
}

}  // namespace velloran
