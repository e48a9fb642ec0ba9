#pragma once

#include <memory>
#include <vector>

#include "components/TabDialogBase.h"

namespace pf::ui {
class Check;
}

namespace velloran {

// The Settings tab of the tabbed dialog: six check boxes bound to stored user preferences (sound,
// music, the tournament win animation, the rating prompt, stopping auto-spin on a jackpot, the
// inactivity timer during auto-spin), built by SettingsFactory with the style "BIG_CHECK". They
// show the preferences as they were when the tab opened. Closes on its close button, a touch on its
// overlay and SlotSignals::closeSettingsDialog; each show is a new dialog.
class SettingsDialog : public TabDialogBase {
public:
    static constexpr double HEIGHT = 620;

    SettingsDialog();

    const std::shared_ptr<pf::ui::Check>& soundCheck() const { return soundCheck_; }
    const std::shared_ptr<pf::ui::Check>& musicCheck() const { return musicCheck_; }
    const std::shared_ptr<pf::ui::Check>& winAnimationCheck() const { return winAnimationCheck_; }
    const std::shared_ptr<pf::ui::Check>& ratingCheck() const { return ratingCheck_; }
    const std::shared_ptr<pf::ui::Check>& stopAutospinOnJackpotCheck() const {
        return stopAutospinOnJackpotCheck_;
    }
    const std::shared_ptr<pf::ui::Check>& stopInactivityTimerOnAutospinCheck() const {
        return stopInactivityTimerOnAutospinCheck_;
    }

protected:
    void destroy() override;

private:
    std::shared_ptr<pf::ui::Check> soundCheck_;
    std::shared_ptr<pf::ui::Check> musicCheck_;
    std::shared_ptr<pf::ui::Check> winAnimationCheck_;
    std::shared_ptr<pf::ui::Check> ratingCheck_;
    std::shared_ptr<pf::ui::Check> stopAutospinOnJackpotCheck_;
    std::shared_ptr<pf::ui::Check> stopInactivityTimerOnAutospinCheck_;
    pf::core::ScopedConnection closeSignal_;
};

}  // namespace velloran
