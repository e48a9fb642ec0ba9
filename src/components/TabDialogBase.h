#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/DialogBase.h"

namespace velloran {

class ThemedTabBar;

// The profile, tournaments and settings dialogs: one tab bar in the header switches between them.
// Choosing a tab while the dialog is shown logs the choice and sends the signals that close the
// other two dialogs and open the chosen one. "Tournaments" is left out while tournaments are
// disabled (ClientConfig::enableTournaments, switched by SlotSignals::enableTournaments and
// disableTournaments while the dialog exists).
class TabDialogBase : public DialogBase {
public:
    // Positions in the full tab list.
    static constexpr int PROFILE = 0;
    static constexpr int TOURNAMENTS = 1;
    static constexpr int SETTINGS = 2;
    static constexpr double WIDTH = 784;

    static const std::vector<std::string>& fullTabList();

    TabDialogBase(bool showCloseButton, int tabIndex);

    // The base's show, then the dialog's own tab is selected, and only then are tab changes heard.
    void show() override;

    const std::shared_ptr<ThemedTabBar>& tabs() const { return tabs_; }
    // The labels the tab bar shows now.
    std::vector<std::string> shownTabList() const;

protected:
    void closeDialog() override;
    void destroy() override;
    // Puts the close button at the dialog's right edge.
    void draw() override;

private:
    void onTabChange();
    void showTabList();
    void selectOwnTab();

    int selectedTabIndex_;
    std::shared_ptr<ThemedTabBar> tabs_;
    bool listening_ = false;
    pf::core::ConnectionSet tournamentSwitch_;
};

}  // namespace velloran
