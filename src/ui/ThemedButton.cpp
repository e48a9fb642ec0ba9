/*
 * Subscribes both button kinds to the theme's redraw signal, on which they reapply their styles
 * and pass the invalidation on to the controls inside a composite label.
 */
#include "ui/ThemedButton.h"

#include "common/SlotSignals.h"
#include "platform/display/DisplayObjectContainer.h"

namespace velloran {

void invalidateLabelChildren(const pf::ui::Button& button) {
    // Null when there is no added label or it is not a container; either way there are no children
    // to refresh.
    const auto* group = dynamic_cast<const pf::display::DisplayObjectContainer*>(button.labelChild().get());
    if (group == nullptr) return;
    for (const auto& child : group->children()) {
        if (auto* control = dynamic_cast<pf::ui::Control*>(child.get())) {
            control->invalidate(pf::ui::Invalidation::All);
        }
    }
}

ThemedButton::ThemedButton() {
    connections_ += SlotSignals::themeRecreatedTextures.add([this] { restyle(); });
}

void ThemedButton::restyle() {
    applyStyles();
    invalidate(pf::ui::Invalidation::All);
    invalidateLabelChildren(*this);
}

void ThemedButton::dispose() {
    connections_.disconnectAll();
    // Held across removeChildren(), so that the group can still be disposed after it has left the
    // button.
    const std::shared_ptr<pf::display::DisplayObject> group = labelChild();
    removeChildren();
    if (group) {
        group->dispose();
    }
    pf::ui::Button::dispose();
}

ThemedToggleButton::ThemedToggleButton() {
    connections_ += SlotSignals::themeRecreatedTextures.add([this] { restyle(); });
}

void ThemedToggleButton::restyle() {
    applyStyles();
    invalidateLabelChildren(*this);
}

}  // namespace velloran
