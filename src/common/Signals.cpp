/*
 * Clears both signals' listeners through the registry keyed by this class.
 */
#include "common/Signals.h"

namespace velloran {

void Signals::resetForTests() {
    HubRegistry<Signals>::removeAllListeners();
}

}  // namespace velloran
