#pragma once

#include <memory>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

namespace pf::display {
class Quad;
}

namespace velloran {

class AlignableLabel;
class ThemedButton;

// An invisible touch catcher over the whole stage that turns any completed touch on it, or a press
// on its optional GO BACK button in the bottom-left corner, into its owner's signal (no arguments).
// The game selector closes itself with it.
//
// Lives as long as its owner, who keeps the signal alive as long as the area; activate() and
// deactivate() may be called any number of times. A press on the button reaches the owner once:
// the touch it ends on the area is left to the button.
class StageClickArea : public pf::display::DisplayObjectContainer {
public:
    explicit StageClickArea(pf::core::Signal<>& signal, bool showGoBackButton = false);
    ~StageClickArea() override;

    // The button (when there is one) is enabled and touches on the area are listened to.
    void activate();
    // The button is disabled and touches are no longer listened to.
    void deactivate();
    bool active() const { return touchListener_.connected(); }

    void resize();

    const std::shared_ptr<pf::display::Quad>& area() const { return area_; }
    // Null without the button.
    const std::shared_ptr<ThemedButton>& goBackButton() const { return button_; }
    const std::shared_ptr<AlignableLabel>& goBackLabel() const { return label_; }

    static constexpr double BUTTON_WIDTH = 113;
    static constexpr double BUTTON_HEIGHT = 121;

private:
    bool onButton(const pf::display::DisplayObject* target) const;

    pf::core::Signal<>& signal_;
    std::shared_ptr<pf::display::Quad> area_;
    std::shared_ptr<ThemedButton> button_;
    std::shared_ptr<AlignableLabel> label_;
    pf::core::ScopedConnection touchListener_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
