/*
 * Builds the settings check boxes through one shared helper: each factory method passes a label,
 * the stored preference as the starting state and a listener for later toggles. When a box
 * changes, its listener receives the new state, stores it in the user preferences and logs the
 * action. The sound and music boxes also dispatch a mute or unmute signal.
 */
#include "ui/SettingsFactory.h"

#include <functional>

#include "common/ActionLogger.h"
#include "common/SlotSignals.h"
#include "platform/ui/ToggleButton.h"
#include "preferences/UserPreferences.h"

namespace velloran {

namespace {

using Listener = std::function<void(bool selected)>;

// Returns a std::string so that a log literal can be joined to it with +; a literal plus a bare
// bool would be pointer arithmetic.
std::string flag(bool value) {
    return value ? "true" : "false";
}

UserPreferences& prefs() {
    return UserPreferences::getInstance();
}

void logAction(const std::string& text) {
    ActionLogger::instance().logAction(text);
}

std::shared_ptr<pf::ui::Check> makeCheck(const std::string& style, const std::string& label, bool selected,
                                         Listener onChange) {
    auto check = pf::ui::Check::create();
    // An empty style is the callers' default and must not end up as an empty entry in the style
    // list.
    if (!style.empty()) {
        check->styleNameList().add(style);
    }
    check->setLabel(label);
    check->setIsSelected(selected);
    // The listener is stored in the box's own onChange, so capturing the shared pointer would make
    // the box keep itself alive; the weak pointer avoids that cycle.
    std::weak_ptr<pf::ui::Check> weak = check;
    check->onChange.add([weak, onChange = std::move(onChange)] {
        // The state is read when the signal fires, not taken from `selected`, which holds only the
        // starting value.
        if (auto box = weak.lock()) {
            onChange(box->isSelected());
        }
    });
    return check;
}

}  // namespace

std::shared_ptr<pf::ui::Check> SettingsFactory::createSoundCheck(const std::string& style) {
    return makeCheck(style, "Enable sound", prefs().soundEnabled(), [](bool selected) {
        prefs().soundEnabled(selected);
        // The signals carry no argument, so the direction is told by which of the two is
        // dispatched.
        if (!selected) {
            logAction("settings - mute sound");
            SlotSignals::muteSound.dispatch();
        } else {
            logAction("settings - unmute sound");
            SlotSignals::unmuteSound.dispatch();
        }
    });
}

std::shared_ptr<pf::ui::Check> SettingsFactory::createMusicCheck(const std::string& style) {
    return makeCheck(style, "Enable music", prefs().musicEnabled(), [](bool selected) {
        prefs().musicEnabled(selected);
        if (selected) {
            logAction("settings - unmute music");
            SlotSignals::unmuteMusic.dispatch();
        } else {
            logAction("settings - mute music");
            SlotSignals::muteMusic.dispatch();
        }
    });
}

std::shared_ptr<pf::ui::Check> SettingsFactory::createWinAnimationCheck(const std::string& style) {
    return makeCheck(style, "Enable win animtion for tournaments", prefs().showTournamentWinAnimation(),
                     [](bool selected) {
                         logAction("settings - enable tournament win animation " + flag(selected));
                         prefs().showTournamentWinAnimation(selected);
                     });
}

// The label says "Disable" while the preference says "ask", so the value is negated both on the
// way in and on the way out. With askForRating true the box starts unticked; ticking it passes
// true, logs "false" and stores askForRating(false). The negations must be changed together.
std::shared_ptr<pf::ui::Check> SettingsFactory::createRatingCheck(const std::string& style) {
    return makeCheck(style, "Disable rating prompt", !prefs().askForRating(), [](bool selected) {
        logAction("settings - enable rating prompt " + flag(!selected));
        prefs().askForRating(!selected);
    });
}

std::shared_ptr<pf::ui::Check> SettingsFactory::createStopAutospinOnJackpotCheck(const std::string& style) {
    return makeCheck(style, "Stop auto spin on jackpot win", prefs().stopAutospinOnJackpot(),
                     [](bool selected) {
                         logAction("settings - stop auto spin on jeckpot " + flag(selected));
                         prefs().stopAutospinOnJackpot(selected);
                     });
}

std::shared_ptr<pf::ui::Check> SettingsFactory::createStopInactivityTimerOnAutospinCheck(
    const std::string& style) {
    return makeCheck(style, "Stop inactivity timer on auto spin", prefs().stopInactivityTimerOnAutospin(),
                     [](bool selected) {
                         logAction("settings - stop inactivity timer on auto spin " + flag(selected));
                         prefs().stopInactivityTimerOnAutospin(selected);
                     });
}

}  // namespace velloran
