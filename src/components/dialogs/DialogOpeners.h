#pragma once

namespace velloran {

// Fills the screen hub's table of dialog openers (UIDialogOpeners) with the dialogs of this
// folder: the welcome, profile and settings dialogs. Entries other parts of the app fill are left
// as they are. The main controller calls it once when it builds the UI; tests call it too.
void installDialogOpeners();

}  // namespace velloran
