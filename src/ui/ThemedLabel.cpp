/*
 * Restyles labels and tab bars on the theme's redraw signal; the bar asks for its tabs when the
 * signal fires, so tabs added after construction are included.
 */
#include "ui/ThemedLabel.h"

#include "common/SlotSignals.h"
#include "platform/ui/ToggleButton.h"

namespace velloran {

ThemedLabel::ThemedLabel() {
    connections_ += SlotSignals::themeRecreatedTextures.add([this] {
        applyStyles();
        invalidate(pf::ui::Invalidation::All);
    });
}

ThemedTabBar::ThemedTabBar() {
    connections_ += SlotSignals::themeRecreatedTextures.add([this] {
        for (const std::shared_ptr<pf::ui::ToggleButton>& tab : tabs()) {
            tab->applyStyles();
            tab->invalidate(pf::ui::Invalidation::All);
        }
    });
}

}  // namespace velloran
