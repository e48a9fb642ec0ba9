// Gallery pages of the big-win and mega-win celebration, the welcome dialog, the rating flow and
// the settings and profile tabs, drawn with the app's theme over the embedded bundles.
#include <memory>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "asset/AssetBundleLoader.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/bigwin/BigWinCounter.h"
#include "components/bigwin/BigWinWidget.h"
#include "components/dialogs/RatingDialog.h"
#include "components/dialogs/SettingsDialog.h"
#include "components/dialogs/UserDialog.h"
#include "components/dialogs/WelcomeDialog.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/ui/ToggleButton.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "ui/ThemedButton.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// A game-screen stand-in under the pop-ups, so that the overlays show what they cover.
void backdrop(pf::display::Stage& stage) {
    // Spans 70% of the stage's width and 60% of its height, with margins of 15% at the sides and
    // 20% above and below, so it is centred at any size: on a 1000 by 500 stage it is 700 by 300
    // at (150, 100).
    auto reels = pf::display::Quad::create(stage.stageWidth() * 0.7, stage.stageHeight() * 0.6, 0x2E5A88);
    reels->setX(stage.stageWidth() * 0.15);
    reels->setY(stage.stageHeight() * 0.2);
    stage.addChild(reels);
}

// Fills the global player, balance and social network that the dialogs read, so it has to run
// before a dialog is built. A guest has an empty name and is given no profile; a social player
// gets both a name and a default profile.
void installPlayer(Keep& keep, bool social) {
    auto player = std::make_shared<Player>();
    player->id = "9f1c42";
    player->name = social ? "Ada Lovelace" : "";
    ClientConfig::player = player;
    Balance::currentBalance()->set(1234567);
    auto network = std::make_shared<pf::ext::FakeSocialNetwork>();
    if (social) network->currentProfile = pf::ext::SocialNetwork::Profile{};
    pf::ext::SocialNetwork::setInstance(network);
    // A shared pointer made from null with a deleter still runs that deleter when its last owner
    // lets go. Held in keep, it works as a clean-up hook that takes the network and the player out
    // of the globals along with the page.
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) {
        pf::ext::SocialNetwork::setInstance(nullptr);
        ClientConfig::player.reset();
    }));
}

// A celebration `ms` after its trigger.
void celebrationPage(pf::display::Stage& stage, Keep& keep, const char* type, int ms) {
    // Time moves here through advance() alone, so a given ms leads to the same moment on each run.
    // The widget is triggered after it has loaded, and ms is counted from that trigger.
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    backdrop(stage);
    // Going through std::string compares the characters; two plain char pointers would compare by
    // address.
    const bool mega = std::string(type) == BigWinWidget::MEGA_WIN;
    // to_string writes six decimals, so 500 ms becomes "0.500000" and is cut to "0.5", and 8500 ms
    // becomes "8.5". Three characters are enough below 10 s; 10000 ms would read "10.".
    caption(stage, mega ? "Mega win" : "Big win",
            std::to_string(ms / 1000.0).substr(0, 3) + " s after the trigger of " +
                (mega ? "2,500,000" : "1,234,567") + " coins");
    auto widget = std::make_shared<BigWinWidget>(SizeConfig::UI_SCALE_FACTOR);
    widget->create(type);
    keep.push_back(widget);
    // Gives the widget up to 60 steps of 10 ms, 600 ms in all, to have its coin shower and a
    // parsed counter. The shower is tested first, so the counter is not touched before the shower
    // exists. The trigger goes out after the loop even if the limit was reached.
    for (int i = 0; i < 60 && !(widget->bigWinCoinShower() && widget->bigWinCounter()->parsed()); ++i) {
        advance(*clock, 10);
    }
    (mega ? SlotSignals::megaWinTrigger : SlotSignals::bigWinTrigger).dispatch(mega ? 2500000 : 1234567);
    advance(*clock, ms);
}

// Both welcome pages share this path up to show(); the collected one then goes on to press the
// button and let the count run.
void welcomePage(pf::display::Stage& stage, Keep& keep, bool collected) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    installPlayer(keep, false);
    backdrop(stage);
    caption(stage, "Welcome dialog",
            collected ? "2 s after COLLECT: the bonus counted out, the coins in"
                      : "a first session: 4,000 coins to collect");
    auto dialog = std::make_shared<WelcomeDialog>();
    keep.push_back(dialog);
    dialog->init();
    dialog->show();
    if (collected) {
        // Dispatching the button's own signal runs its listeners without a touch or a position on
        // the stage. The 2000 ms that follow are 200 steps of 10 ms.
        dialog->collectButton()->onTriggered.dispatch();
        advance(*clock, 2000);
    }
}

// The rating and feedback dialogs draw on the same bundle, so the set-up is shared and the
// feedback case returns early.
void ratingPage(pf::display::Stage& stage, Keep& keep, bool feedback) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    installPlayer(keep, false);
    backdrop(stage);
    // The dialogs have a bundle of their own besides the theme and UI bundles that setUpUi loads.
    // They are handed *assets and not the shared pointer, so keep has to hold the factory for as
    // long as they live.
    LoadedBundle dialogs = loadEmbedded(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, keep);
    auto assets = DialogsAssetFactory::create(dialogs.loader, DialogAssets::ASSET_NAME);
    keep.push_back(assets);
    if (feedback) {
        caption(stage, "Feedback dialog", "after a rating of 3: Yes opens a mail to support");
        auto dialog = std::make_shared<FeedbackDialog>(*assets, 3);
        keep.push_back(dialog);
        dialog->show();
        dialog->validate();
        return;
    }
    caption(stage, "Rating dialog", "four stars chosen; Submit enabled");
    // The callback is empty because the page stops before Submit and has no result to handle.
    auto dialog = std::make_shared<RatingDialog>(*assets, "startup", [](int32_t, const std::string&) {});
    keep.push_back(dialog);
    dialog->show();
    dialog->validate();
    // Indices start at 0, so 3 is the fourth star. The stars are validated afterwards, before
    // their size is read for the tap.
    dialog->starButtons()[3]->setIsSelected(true);
    for (auto& star : dialog->starButtons()) star->validate();
    // A touch that ended on the fourth star, as a player's would.
    stage.advanceTime(1.0 / 60);
    const auto& star = dialog->starButtons()[3];
    // The middle is worked out in the star's own coordinates and then turned into stage
    // coordinates, which the tap takes. A star of 40 by 40 has its local middle at (20, 20),
    // wherever the dialog was placed.
    const pf::display::Point middle =
        star->localToGlobal({star->actualWidth() / 2, star->actualHeight() / 2});
    stage.tap(middle.x, middle.y);
    dialog->validate();
}

void settingsPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    installPlayer(keep, false);
    backdrop(stage);
    caption(stage, "Settings tab", "six check boxes bound to the stored preferences");
    auto dialog = std::make_shared<SettingsDialog>();
    keep.push_back(dialog);
    dialog->show();
    dialog->validate();
}

// The promotions and the bonus answer are set before the dialog is built, so that its first layout
// already finds them.
void profilePage(pf::display::Stage& stage, Keep& keep, bool social) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    installPlayer(keep, social);
    ClientConfig::diamondPromotions = {{"pick", 50, 7}, {"pick", 20, 5}, {"pick", 1, 3}};
    ClientConfig::coinPromotions = {{"coin", 30, 1.2}, {"coin", 1, 1}};
    backdrop(stage);
    caption(stage, "Profile tab",
            social ? "a social player: name and Logout" : "a guest: the guest picture, no Logout");
    // Plays the part of the game that answers a request for the next level's bonus, with fixed
    // values. The connection is a local, so it covers the building, showing and validating of the
    // dialog and ends when the function returns, while the dialog lives on in keep.
    pf::core::ScopedConnection answer = SlotSignals::syncNextLevelBonus.add(
        [] { SlotSignals::updateNextLevelBonus.dispatch(25, 52000, 0.62, 1860, 3000, 54000); });
    auto dialog = std::make_shared<UserDialog>(nullptr);
    keep.push_back(dialog);
    dialog->show();
    dialog->validate();
}

}  // namespace

std::vector<GalleryPage> celebrationPages() {
    std::vector<GalleryPage> pages;
    // Makes six pages, from big_win_500ms to mega_win_8500ms. The last moment differs by kind:
    // 6500 ms for a big win, 8500 ms for a mega win.
    for (const char* type : {BigWinWidget::BIG_WIN, BigWinWidget::MEGA_WIN}) {
        const bool mega = std::string(type) == BigWinWidget::MEGA_WIN;
        const std::string kind = mega ? "mega_win" : "big_win";
        for (const int ms : {500, 3000, mega ? 8500 : 6500}) {
            // The drawing function runs after this loop is over, so type and ms are captured by
            // copy; a reference would point to loop variables that are gone.
            pages.push_back({kind + "_" + std::to_string(ms) + "ms",
                             kind + " celebration " + std::to_string(ms) + " ms after the trigger",
                             [type, ms](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
                                 celebrationPage(stage, keep, type, ms);
                             }});
        }
    }
    pages.push_back({"welcome_dialog", "the welcome dialog before COLLECT",
                     [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
                         welcomePage(stage, keep, false);
                     }});
    pages.push_back(
        {"welcome_dialog_collected", "the welcome dialog 2 s after COLLECT",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { welcomePage(stage, keep, true); }});
    pages.push_back(
        {"rating_dialog", "the rating dialog with four stars chosen",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { ratingPage(stage, keep, false); }});
    pages.push_back(
        {"feedback_dialog", "the feedback dialog after a rating of 3",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { ratingPage(stage, keep, true); }});
    pages.push_back(
        {"settings_tab", "the settings tab",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { settingsPage(stage, keep); }});
    pages.push_back({"profile_guest", "the profile tab of a guest",
                     [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
                         profilePage(stage, keep, false);
                     }});
    pages.push_back(
        {"profile_social", "the profile tab of a social player",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { profilePage(stage, keep, true); }});
    return pages;
}

const GalleryPageSet kCelebrationPages{"CelebrationPages", celebrationPages};

}  // namespace velloran::gallery
