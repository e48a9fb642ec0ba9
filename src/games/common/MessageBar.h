#pragma once

#include <memory>
#include <string>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace pf::anim {
class Tween;
}
namespace pf::display {
class Quad;
}
namespace pf::ui {
class LayoutGroup;
}

namespace velloran {

class ThemedLabel;

// The strip of text that slides down at the top of the game screen with a short message (the
// coins won, "RESPIN", the free spins left, tournament news) and slides away after a few seconds.
// The screen hub makes the one bar of the app, as wide as the long side of the game area, and
// lays it over the top bar; everyone else talks to it through SlotSignals (showMessage,
// updateMessage, resetMessage, and preSpin, which clears it).
//
// Sizes are the 632 x 40 reference strip times fixedScale (the width / 632). The bar clips to its
// own rectangle; its sliding part rests one strip height above it and slides to 0 in 0.3 s. A
// message shown with keepMessage survives resets that are not forced until its timer hides it.
// The slide and the hide timer ride the main frame clock; destroy cuts both and the signals.
class MessageBar : public pf::display::Sprite {
public:
    static constexpr double REF_WIDTH = 632;
    static constexpr double REF_HEIGHT = 40;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr double DEFAULT_SECONDS = 10;

    explicit MessageBar(double width);
    ~MessageBar() override;
    static std::shared_ptr<MessageBar> create(double width) { return std::make_shared<MessageBar>(width); }

    // hideInSeconds of 0 or less shows it for 10 s; the slide-in counts towards the time.
    void show(const std::string& text, bool keepMessage = false, double hideInSeconds = -1);
    // Replaces the shown text (keep flag and timer unchanged), or shows it when nothing is shown.
    void update(const std::string& text);
    // Clears the bar at once, unless a kept message is up and force is false.
    void reset(bool force = false);
    void destroy();

    double fixedScale() const { return fixedScale_; }
    bool isShowing() const { return showing_; }
    bool keepsMessage() const { return keepMessage_; }
    const std::string& text() const;
    // The sliding part: its y is 0 when shown and -(40 x fixedScale) when hidden.
    const std::shared_ptr<pf::display::Sprite>& slider() const { return slider_; }
    const std::shared_ptr<ThemedLabel>& label() const { return label_; }
    const std::shared_ptr<pf::ui::LayoutGroup>& row() const { return row_; }
    double hiddenY() const { return -REF_HEIGHT * fixedScale_; }

private:
    void slideTo(double y);
    void hide();

    double width_;
    double fixedScale_;
    std::shared_ptr<pf::display::Sprite> slider_;
    std::shared_ptr<pf::display::Quad> background_;
    std::shared_ptr<pf::ui::LayoutGroup> row_;
    std::shared_ptr<ThemedLabel> label_;
    std::shared_ptr<pf::anim::Tween> slide_;
    pf::anim::DelayedCall hideTimer_;
    bool keepMessage_ = false;
    bool showing_ = false;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
