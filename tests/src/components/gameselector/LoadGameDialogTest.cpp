// The game download dialog on a real stage: its three states, closing during a download, the
// signals of other games, and the games that need no download.

#include "components/gameselector/LoadGameDialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/ui/PopUpManager.h"
#include "tests/src/components/gameselector/GameSelectorTestSupport.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

class LoadGameDialogTest : public GameSelectorTest {
protected:
    std::shared_ptr<LoadGameDialog> openDialog(const std::string& id) {
        auto dialog = LoadGameDialog::openForGame(id);
        EXPECT_TRUE(dialog);
        frame();
        return dialog;
    }
    // What the dialog tells the player: description, button label and whether it answers.
    static std::string shown(const LoadGameDialog& dialog) {
        return dialog.descriptionLabel()->text() + " | " + dialog.button()->label() +
               (dialog.button()->isEnabled() ? " (enabled)" : " (disabled)");
    }
    void press(LoadGameDialog& dialog) {
        frame();
        dialog.button()->onTriggered.dispatch();
    }
    bool isPopUp(const LoadGameDialog& dialog) {
        return pf::ui::PopUpManager::getInstance().isPopUp(&dialog);
    }
};

TEST_F(LoadGameDialogTest, OffersTheDownloadShowsItsProgressAndThenPlaysTheGame) {
    catalogue({builtIn("noble_hues"), downloadable("coral_tide"), downloadable("lantern_sevens")});
    auto dialog = openDialog("coral_tide");
    EXPECT_TRUE(isPopUp(*dialog));
    EXPECT_EQ(shown(*dialog), "Press DOWNLOAD to start downloading the game! | DOWNLOAD (enabled)");
    EXPECT_EQ(dialog->titleLabel()->text(), "NEW GAME");

    press(*dialog);
    EXPECT_EQ(sent, std::vector<std::string>{"preloadGame coral_tide"});
    EXPECT_EQ(dialog->state(), LoadGameDialog::State::downloading);
    EXPECT_EQ(shown(*dialog), "Downloading... | DOWNLOAD (disabled)");
    press(*dialog);
    EXPECT_EQ(sent.size(), 1u) << "a disabled button starts nothing";

    // Another game's download is not this dialog's.
    SlotSignals::preloadProgress.dispatch(GameConfig::getInstance().getGameData("lantern_sevens"), 0.7);
    SlotSignals::preloadGameComplete.dispatch(GameConfig::getInstance().getGameData("lantern_sevens"));
    SlotSignals::preloadGameFailed.dispatch("lantern_sevens");
    EXPECT_EQ(dialog->state(), LoadGameDialog::State::downloading);
    EXPECT_DOUBLE_EQ(dialog->progress(), 0);

    SlotSignals::preloadProgress.dispatch(GameConfig::getInstance().getGameData("coral_tide"), 0.4);
    EXPECT_DOUBLE_EQ(dialog->progress(), 0.4);
    if (dialog->loadOverlay()) {
        EXPECT_DOUBLE_EQ(dialog->loadOverlay()->scaleY(), 0.6);
    }

    GameConfig::getInstance().getGameData("coral_tide")->setLoadedVersion("1.0");
    SlotSignals::preloadGameComplete.dispatch(GameConfig::getInstance().getGameData("coral_tide"));
    EXPECT_EQ(dialog->state(), LoadGameDialog::State::stored);
    EXPECT_EQ(shown(*dialog), "Press PLAY to launch the game! | PLAY (enabled)");
    EXPECT_EQ(dialog->loadOverlay(), nullptr);
    EXPECT_EQ(dialog->downloadIconAsset(), nullptr);

    sent.clear();
    press(*dialog);
    EXPECT_EQ(sent, std::vector<std::string>{"switchGame coral_tide"});
    EXPECT_EQ(dialog->state(), LoadGameDialog::State::closed);
    EXPECT_FALSE(isPopUp(*dialog));
    EXPECT_EQ(actions(), (std::vector<std::string>{"download game coral_tide", "play game coral_tide"}));
}

TEST_F(LoadGameDialogTest, ClosingDuringTheDownloadLeavesItRunningAndItsEndTouchesNothing) {
    catalogue({builtIn("noble_hues"), downloadable("coral_tide")});
    auto dialog = openDialog("coral_tide");
    press(*dialog);
    dialog->closeByButton();
    EXPECT_EQ(dialog->state(), LoadGameDialog::State::closed);
    EXPECT_FALSE(isPopUp(*dialog));
    SlotSignals::preloadProgress.dispatch(GameConfig::getInstance().getGameData("coral_tide"), 0.7);
    SlotSignals::preloadGameComplete.dispatch(GameConfig::getInstance().getGameData("coral_tide"));
    EXPECT_EQ(dialog->state(), LoadGameDialog::State::closed);
    EXPECT_DOUBLE_EQ(dialog->progress(), 0);
    EXPECT_EQ(sent, std::vector<std::string>{"preloadGame coral_tide"});
    frame();
}

TEST_F(LoadGameDialogTest, AFailedDownloadClosesTheDialog) {
    catalogue({builtIn("noble_hues"), downloadable("coral_tide")});
    auto dialog = openDialog("coral_tide");
    press(*dialog);
    SlotSignals::preloadGameFailed.dispatch("coral_tide");
    EXPECT_EQ(dialog->state(), LoadGameDialog::State::closed);
    EXPECT_FALSE(isPopUp(*dialog));
}

// A game stored between the opening and DOWNLOAD, and a built-in game, start at once.
TEST_F(LoadGameDialogTest, AGameThatNeedsNoDownloadStartsAtOnce) {
    catalogue({builtIn("noble_hues"), downloadable("coral_tide")});
    for (const std::string id : {"coral_tide", "noble_hues"}) {
        sent.clear();
        auto dialog = openDialog(id);
        GameConfig::getInstance().getGameData("coral_tide")->setLoadedVersion("1.0");
        press(*dialog);
        EXPECT_EQ(sent, (std::vector<std::string>{"switchGame " + id, "hideGameSelector"})) << id;
        EXPECT_EQ(dialog->state(), LoadGameDialog::State::closed) << id;
    }
}

TEST_F(LoadGameDialogTest, AnIdOutsideTheCatalogueOpensNothing) {
    catalogue({builtIn("noble_hues")});
    EXPECT_EQ(LoadGameDialog::openForGame("coral_tide"), nullptr);
}

}  // namespace
}  // namespace velloran::test
