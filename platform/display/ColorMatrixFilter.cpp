/*
 * Resets the matrix when a filter is disposed and marks it.
 */
#include "platform/display/ColorMatrixFilter.h"

namespace pf::display {

void ColorMatrixFilter::dispose() {
    matrix_.reset();
    disposed_ = true;
}

}  // namespace pf::display
