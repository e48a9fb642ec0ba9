/*
 * Gives the exception a fixed text that needs no allocation.
 */
#include "error/NotImplementedError.h"

namespace velloran {

const char* NotImplementedError::what() const noexcept {
    return "NotImplementedError";
}

}  // namespace velloran
