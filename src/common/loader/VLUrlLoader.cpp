/*
 * Abandons a load in flight, then clears the address url() returns.
 */
#include "common/loader/VLUrlLoader.h"

namespace velloran {

void VLUrlLoader::destroy() {
    close();
    forgetUrl();
}

}  // namespace velloran
