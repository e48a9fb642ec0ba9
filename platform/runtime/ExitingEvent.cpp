/*
 * Latches a listener's veto: once set, nothing here clears it again.
 */
#include "platform/runtime/ExitingEvent.h"

namespace pf::runtime {

void ExitingEvent::preventDefault() {
    prevented_ = true;
}

bool ExitingEvent::isDefaultPrevented() const {
    return prevented_;
}

}  // namespace pf::runtime
