/*
 * Holds the single opener table, created on first use.
 */
#include "components/ui/UIDialogOpeners.h"

namespace velloran {

UIDialogOpeners& UIDialogOpeners::table() {
    static UIDialogOpeners openers;
    return openers;
}

}  // namespace velloran
