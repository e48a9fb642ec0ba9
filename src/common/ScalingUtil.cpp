/*
 * Writes one factor to both scale properties by name, keeping proportions.
 */
#include "common/ScalingUtil.h"

namespace velloran {

void ScalingUtil::scale(pf::core::PropertyTarget& displayObject, double s) {
    displayObject.setProperty("scaleX", s);
    displayObject.setProperty("scaleY", s);
}

}  // namespace velloran
