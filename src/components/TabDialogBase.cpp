/*
 * Keeps three sibling dialogs behind one header tab bar. The constructor swaps the base's header
 * for one with the bar, show() marks the dialog's own tab and connects the change handler, and
 * onTabChange() turns the chosen label into close and show signals. Tabs are matched by label,
 * because positions shift when the tournaments entry is left out. The flag listening_ separates a
 * player's choice from changes made by code, and destroy() cuts the signal connections before it
 * lets go of the bar.
 */
#include "components/TabDialogBase.h"

#include <algorithm>

#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "platform/ui/Header.h"
#include "platform/ui/Layout.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

const std::vector<std::string>& TabDialogBase::fullTabList() {
    static const std::vector<std::string> list = {"Profile", "Tournaments", "Settings"};
    return list;
}

TabDialogBase::TabDialogBase(bool showCloseButton, int tabIndex)
    : DialogBase(showCloseButton, true), selectedTabIndex_(tabIndex) {
    styleNameList().add("TAB_DIALOG");
    setWidth(WIDTH * fixedScale);
    layout()->gap = 2 * fixedScale;
    layout()->paddingBottom = 24 * fixedScale;

    // The tab bar takes the header's centre; a close button of its own (invisible but touchable)
    // replaces the base's.
    if (closeButton_) closeButton_->dispose();
    closeButton_.reset();
    if (dialogHeader_) dialogHeader_->dispose();
    dialogHeader_ = pf::ui::Header::create();
    if (showCloseButton) {
        auto button = ThemedButton::create();
        button->styleNameList().add("CLOSE");
        button->setAlpha(0);
        button->setName("closeButton");
        button->onTriggered.add(guard().whileAlive([this] { closeBy("button"); }));
        closeButton_ = button;
        dialogHeader_->setRightItems({button});
    }
    tabs_ = ThemedTabBar::create();
    tabs_->setName("dialogTabs");
    tabs_->setHeight(37 * fixedScale);
    tabs_->setX(40 * fixedScale);
    showTabList();
    dialogHeader_->setCenterItems({tabs_});
    // The factory holds the header weakly, so storing it adds no owner; it yields null once the
    // header is gone.
    headerFactory = [weak = std::weak_ptr<pf::ui::Header>(dialogHeader_)] { return weak.lock(); };

    tournamentSwitch_ += SlotSignals::enableTournaments.add(guard().whileAlive([this] { showTabList(); }));
    tournamentSwitch_ += SlotSignals::disableTournaments.add(guard().whileAlive([this] { showTabList(); }));
}

std::vector<std::string> TabDialogBase::shownTabList() const {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < fullTabList().size(); ++i) {
        // The loop index is a position in the full list, not in the result: with tournaments off,
        // "Settings" has full position 2 but lands at shown position 1.
        if (static_cast<int>(i) == TOURNAMENTS && !ClientConfig::enableTournaments) continue;
        shown.push_back(fullTabList()[i]);
    }
    return shown;
}

void TabDialogBase::showTabList() {
    if (!tabs_) return;
    // A switch of the list is not a choice of the player: the own tab stays selected, unheard.
    const bool wasListening = listening_;
    listening_ = false;
    tabs_->setDataProvider(shownTabList());
    selectOwnTab();
    // Puts back the earlier value instead of true, so a tournament switch before show() does not
    // open the gate early.
    listening_ = wasListening;
}

void TabDialogBase::selectOwnTab() {
    const std::vector<std::string> shown = tabs_->dataProvider();
    // An index outside 0..2 is pulled to the nearest end: 5 gives "Settings", -1 gives "Profile".
    const std::string& own = fullTabList()[static_cast<std::size_t>(std::clamp(selectedTabIndex_, 0, 2))];
    const auto found = std::find(shown.begin(), shown.end(), own);
    // A dialog whose own tab is not in the shown list, such as tournaments while they are
    // disabled, gets -1, meaning no selection.
    tabs_->setSelectedIndex(found == shown.end() ? -1 : static_cast<int>(found - shown.begin()));
}

void TabDialogBase::show() {
    DialogBase::show();
    // Checked again after the base's show, because destroy() resets tabs_ and selectOwnTab() reads
    // it without a test.
    if (isDestroyed() || !tabs_) return;
    selectOwnTab();
    // While listening_ is set, a repeated show() reselects the tab without adding a second
    // handler. The connection goes into tournamentSwitch_ too, so destroy() drops it together with
    // the tournament signals.
    if (!listening_) {
        listening_ = true;
        tournamentSwitch_ += tabs_->onChange.add([this] {
            if (listening_) onTabChange();
        });
    }
}

void TabDialogBase::onTabChange() {
    // The signals close this very dialog.
    const std::shared_ptr<pf::display::DisplayObject> self = shared_from_this();
    // Read before any signal is sent, as a copy, since closing this dialog resets tabs_. A label
    // that matches none of the three does nothing.
    const std::string chosen = tabs_->selectedLabel();
    ActionLogger& actions = ActionLogger::instance();
    if (chosen == "Profile") {
        actions.logAction("show profile - tab");
        SlotSignals::hideTournamentDialog.dispatch();
        SlotSignals::closeSettingsDialog.dispatch();
        SlotSignals::showUserDialog.dispatch();
    } else if (chosen == "Tournaments") {
        actions.logAction("show tournament - tab");
        SlotSignals::closeUserDialog.dispatch();
        SlotSignals::closeSettingsDialog.dispatch();
        SlotSignals::showTournamentDialog.dispatch();
    } else if (chosen == "Settings") {
        actions.logAction("show setting - tab");
        SlotSignals::closeUserDialog.dispatch();
        SlotSignals::hideTournamentDialog.dispatch();
        SlotSignals::showSettingsDialog.dispatch();
    }
}

void TabDialogBase::closeDialog() {
    // Closing destroys the dialog; when the pop-up layer held it alone, it is gone on return.
    listening_ = false;
    DialogBase::closeDialog();
}

void TabDialogBase::destroy() {
    listening_ = false;
    tournamentSwitch_.disconnectAll();
    tabs_.reset();
    DialogBase::destroy();
}

void TabDialogBase::draw() {
    DialogBase::draw();
    if (closeButton_) {
        // Set after the base's draw from the current widths: a dialog 784 wide with a button 40
        // wide puts it at x 744.
        closeButton_->setX(width() - closeButton_->width());
    }
}

}  // namespace velloran
