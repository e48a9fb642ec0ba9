#pragma once

#include <memory>

#include "components/DialogBase.h"
#include "platform/core/Connection.h"

namespace velloran {

class PlayerEvent;
class ThemedButton;

// The splash of a promotion event: a closable dialog whose only background is the event's
// picture "splash_v2.png" (so it shows once that has arrived) and one green "OK" button. It shows
// no text of the event. Closing it, by the button, the close button or the dimmed surroundings,
// removes and destroys it and then dispatches UpstartSignals::showSplashComplete.
//
// Made by EventFactory, held by the pop-up manager while it shows.
class SplashEvent : public DialogBase {
public:
    static constexpr double WIDTH = 700;
    static constexpr double HEIGHT = 500;
    // Dialog units above the button, where the picture shows.
    static constexpr double CONTENT_TOP = 252;
    static constexpr double BUTTON_WIDTH = 240;
    static constexpr double BUTTON_HEIGHT = 80;

    explicit SplashEvent(std::shared_ptr<PlayerEvent> event);

    void show() override;

    const std::shared_ptr<ThemedButton>& okButton() const { return okButton_; }

protected:
    void closeDialog() override;

private:
    std::shared_ptr<PlayerEvent> event_;
    std::shared_ptr<ThemedButton> okButton_;
    pf::core::ScopedConnection okTriggered_;
    bool pictureAsked_ = false;
    bool closed_ = false;
};

}  // namespace velloran
