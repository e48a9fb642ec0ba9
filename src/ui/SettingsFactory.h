#pragma once

#include <memory>
#include <string>

namespace pf::ui {
class Check;
}

namespace velloran {

// The six check boxes of the settings dialog, each bound to a stored user preference. A box is
// labelled and shows the preference before its change listener is added, so building one changes
// nothing. When the user toggles it, the listener writes the preference (stored at once) before it
// sends the mute signals, so that their listeners read the new value; the other boxes log their
// action first and then write. The listener lives on the box's onChange; the dialog removes it
// (onChange.removeAll()) when it is destroyed. Static functions only.
class SettingsFactory {
public:
    // `style` (when not empty) is added to the box's style names, e.g. "BIG_CHECK".
    static std::shared_ptr<pf::ui::Check> createSoundCheck(const std::string& style = {});
    static std::shared_ptr<pf::ui::Check> createMusicCheck(const std::string& style = {});
    static std::shared_ptr<pf::ui::Check> createWinAnimationCheck(const std::string& style = {});
    // Ticked when the rating prompt is off (askForRating false).
    static std::shared_ptr<pf::ui::Check> createRatingCheck(const std::string& style = {});
    static std::shared_ptr<pf::ui::Check> createStopAutospinOnJackpotCheck(const std::string& style = {});
    static std::shared_ptr<pf::ui::Check> createStopInactivityTimerOnAutospinCheck(
        const std::string& style = {});
};

}  // namespace velloran
