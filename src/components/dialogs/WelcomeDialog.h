#pragma once

#include <memory>

#include "asset/EmbeddedAsset.h"
#include "common/ISettableNumber.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace pf::anim {
class Tween;
}
namespace pf::display {
class Image;
}

namespace velloran {

class BalanceContainer;
class NumberCounter;
class ThemedButton;
class ThemedLabel;

// The first session's welcome: a picture, a bonus of 4,000 coins and COLLECT. Collecting counts the
// bonus down to 0 while a coin display in the dialog counts up from 0 to 4,000; 3 s after the tap
// the dialog shrinks away and UpstartSignals::welcomeScreenShown goes out. It only shows the bonus
// being counted in: its coin display hears no balance update and tells the top bar nothing, so the
// balance on screen stays the server's.
//
// A display container of its own (not a dialog base), shown as a modal pop-up over an overlay that
// only blocks touches. Made by the screen hub's opener, which keeps no reference: the pop-up layer
// holds it while it shows. Every deferred call is cut at close and at destruction.
class WelcomeDialog : public pf::display::Sprite, public ISettableNumber {
public:
    inline static const EmbeddedAsset welcome{"pictures/welcome.png"};
    static constexpr double BONUS = 4000;
    static constexpr double OVERLAY_ALPHA = 0.79;
    static constexpr double COUNT_SECONDS = 2;
    static constexpr double HIDE_AFTER_SECONDS = 3;
    static constexpr double SHRINK_SECONDS = 0.1;

    WelcomeDialog();
    ~WelcomeDialog() override;

    // Builds the content and places the dialog; call once, right after making it.
    void init();
    // Adds the dialog as a modal pop-up over its overlay and sets the coin display to 0.
    void show();

    void setValueCallback(double value) override;
    void resetCallback() override;

    bool isClosed() const { return closed_; }
    const std::shared_ptr<ThemedButton>& collectButton() const { return collectButton_; }
    const std::shared_ptr<ThemedLabel>& bonusLabel() const { return bonusLabel_; }
    const std::shared_ptr<BalanceContainer>& balanceContainer() const { return balanceContainer_; }

private:
    void onCollect();
    void hide();
    void close();

    double scaleFactor_;
    std::shared_ptr<pf::display::Image> background_;
    std::shared_ptr<ThemedButton> collectButton_;
    std::shared_ptr<ThemedLabel> bonusLabel_;
    std::unique_ptr<NumberCounter> bonusCounter_;
    std::shared_ptr<BalanceContainer> balanceContainer_;
    std::shared_ptr<pf::anim::Tween> hideTween_;
    bool closed_ = false;
    pf::anim::DelayedCall hideCall_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
