#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ToggleButton.h"

namespace velloran {

// A kit button that styles itself again when the theme has drawn its skins anew
// (SlotSignals::themeRecreatedTextures), so that it shows the new skin textures. A composite label
// added with addLabel (a layout group of labels or pictures) is invalidated with it, so that its
// parts pick up their new textures too. The subscription is cut when the button is disposed.
class ThemedButton : public pf::ui::Button {
public:
    ThemedButton();
    static std::shared_ptr<ThemedButton> create() { return std::make_shared<ThemedButton>(); }

    // Takes its children off, disposes the added label group, then disposes as a kit button.
    void dispose() override;

private:
    void restyle();
};

// The toggle button of the same kind: restyles on the same signal, with its label group.
class ThemedToggleButton : public pf::ui::ToggleButton {
public:
    ThemedToggleButton();
    static std::shared_ptr<ThemedToggleButton> create() { return std::make_shared<ThemedToggleButton>(); }

private:
    void restyle();
};

// Invalidates every control among the children of a button's added label group.
void invalidateLabelChildren(const pf::ui::Button& button);

}  // namespace velloran
