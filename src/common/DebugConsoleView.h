#pragma once

#include <memory>
#include <string>

#include "common/IDebugConsoleView.h"
#include "platform/core/Connection.h"

namespace pf::display {
class DisplayObjectContainer;
class Sprite;
}  // namespace pf::display

namespace pf::ui {
class Button;
class ScrollText;
}  // namespace pf::ui

namespace velloran {

// The on-screen debug console on the display list: a sprite holding a "SHOW DEBUG" button at
// opacity 0.5 and, under it, the kit's scroll text on black at opacity 0.8, hidden until the
// first tap; each tap shows or hides it. The text view is two thirds of the screen's long side
// wide, four fifths of its short side high, 30 units from the top (SizeConfig's screen sides);
// it takes the scroll-text style of the theme. New lines are appended and the view then scrolls to
// its end over 0.2 seconds on the main frame clock.
//
// DebugConsole holds it for the whole run; the container (the stage) is held weakly.
class DebugConsoleView : public IDebugConsoleView {
public:
    static inline const std::string kButtonName = "SHOW DEBUG";
    static inline const std::string kTextName = "debugConsoleText";

    explicit DebugConsoleView(const std::shared_ptr<pf::display::DisplayObjectContainer>& container);
    ~DebugConsoleView() override;
    DebugConsoleView(const DebugConsoleView&) = delete;
    DebugConsoleView& operator=(const DebugConsoleView&) = delete;

    void attach() override;
    void build(const std::string& text) override;
    void append(const std::string& text) override;

    const std::shared_ptr<pf::display::Sprite>& sprite() const { return sprite_; }
    // Null until build().
    const std::shared_ptr<pf::ui::ScrollText>& textView() const { return textView_; }

private:
    class ScrollPosition;

    std::weak_ptr<pf::display::DisplayObjectContainer> container_;
    std::shared_ptr<pf::display::Sprite> sprite_;
    std::shared_ptr<pf::ui::Button> button_;
    std::shared_ptr<pf::ui::ScrollText> textView_;
    // What the scroll tween drives; tweens hold their targets weakly, so it is kept here.
    std::shared_ptr<ScrollPosition> scrollPosition_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
