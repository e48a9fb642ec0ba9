/*
 * Gets six check boxes from SettingsFactory, names them, adds them in display order and logs their
 * starting states. This class neither reads nor writes the preferences itself; it only holds the
 * checks and reacts to the close signal. Teardown cuts that signal and the checks' change
 * listeners before the base is destroyed.
 */
#include "components/dialogs/SettingsDialog.h"

#include <string>

#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ToggleButton.h"
#include "ui/SettingsFactory.h"

namespace velloran {

namespace {
constexpr const char* kCheckStyle = "BIG_CHECK";
}

SettingsDialog::SettingsDialog() : TabDialogBase(true, SETTINGS) {
    setName("settingsDialog");
    setHeight(HEIGHT * fixedScale);
    layout()->horizontalAlign = pf::ui::HorizontalAlign::Left;
    soundCheck_ = SettingsFactory::createSoundCheck(kCheckStyle);
    musicCheck_ = SettingsFactory::createMusicCheck(kCheckStyle);
    winAnimationCheck_ = SettingsFactory::createWinAnimationCheck(kCheckStyle);
    ratingCheck_ = SettingsFactory::createRatingCheck(kCheckStyle);
    stopAutospinOnJackpotCheck_ = SettingsFactory::createStopAutospinOnJackpotCheck(kCheckStyle);
    stopInactivityTimerOnAutospinCheck_ =
        SettingsFactory::createStopInactivityTimerOnAutospinCheck(kCheckStyle);
    // Paired by position with the list in the loop below: the third name goes to the third check,
    // winAnimationCheck_. A new check has to be put at the same place in both, and in the lists
    // that log and clean up.
    const char* names[] = {"soundCheck",
                           "musicCheck",
                           "winAnimationCheck",
                           "ratingCheck",
                           "stopAutospinOnJackpotCheck",
                           "stopInactivityTimerOnAutospinCheck"};
    int i = 0;
    for (const auto& check : {soundCheck_, musicCheck_, winAnimationCheck_, ratingCheck_,
                              stopAutospinOnJackpotCheck_, stopInactivityTimerOnAutospinCheck_}) {
        check->setName(names[i++]);
        addChild(check);
    }
    std::string states;
    for (const auto& check : {soundCheck_, musicCheck_, winAnimationCheck_, ratingCheck_,
                              stopAutospinOnJackpotCheck_, stopInactivityTimerOnAutospinCheck_}) {
        states +=
            std::string(states.empty() ? "" : ", ") + check->name() + (check->isSelected() ? " on" : " off");
    }
    DebugConsole::getInstance().debug("SettingsDialog: " + states);
    // The guard ties the handler to the dialog's lifetime, and a signal that comes while the
    // dialog is not showing is ignored.
    closeSignal_ = SlotSignals::closeSettingsDialog.add(guard().whileAlive([this] {
        if (isShowing()) closeDialog();
    }));
}

void SettingsDialog::destroy() {
    closeSignal_.disconnect();
    for (const auto& check : {soundCheck_, musicCheck_, winAnimationCheck_, ratingCheck_,
                              stopAutospinOnJackpotCheck_, stopInactivityTimerOnAutospinCheck_}) {
        // Removes every change listener on the check, including those attached outside this class.
        if (check) check->onChange.removeAll();
    }
    TabDialogBase::destroy();
}

}  // namespace velloran
