/*
 * Each opener builds a new dialog and shows it; the pointer is dropped when the lambda returns, so
 * a shown dialog has to be kept alive by what show() attaches it to.
 */
#include "components/dialogs/DialogOpeners.h"

#include <memory>

#include "components/dialogs/SettingsDialog.h"
#include "components/dialogs/UserDialog.h"
#include "components/dialogs/WelcomeDialog.h"
#include "components/ui/UIDialogOpeners.h"
#include "tournaments/TournamentDialog.h"

namespace velloran {

void installDialogOpeners() {
    UIDialogOpeners& openers = UIDialogOpeners::table();
    // The factory argument is ignored; this is the one dialog here that gets an init() before
    // show().
    openers.welcome = [](AssetFactory&) {
        auto dialog = std::make_shared<WelcomeDialog>();
        dialog->init();
        dialog->show();
    };
    openers.user = [](const std::shared_ptr<EnvironmentConfig>& environment) {
        std::make_shared<UserDialog>(environment)->show();
    };
    openers.settings = [] { std::make_shared<SettingsDialog>()->show(); };
    openers.tournament = [] { std::make_shared<TournamentDialog>()->show(); };
}

}  // namespace velloran
