#pragma once

#include <memory>

#include "platform/ui/StyleNameTheme.h"

namespace uidemo {

// A small theme for the demo screen and the benchmark: flat nine-slice skins drawn from pixels, a
// distinct colour per state (up green, hover light green, down dark green, disabled grey; selected
// orange), white labels in the app's condensed font. Needs a live graphics context.
std::shared_ptr<pf::ui::StyleNameTheme> makeDemoTheme();

}  // namespace uidemo
