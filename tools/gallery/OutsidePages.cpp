// Gallery pages of the social-network connect and the version check: the connect, reward and
// forced-login dialogs, and the forced and optional upgrade dialogs over the sample event's
// upgrade picture (read from the generated content tree, as the content server would serve it).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "components/facebook/ConnectWithFacebookDialog.h"
#include "components/facebook/FacebookRewardDialog.h"
#include "components/facebook/LoginWithFacebookDialog.h"
#include "events/IEventImageLoader.h"
#include "events/PlayerEvent.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/ui/ImageLoader.h"
#include "player/Player.h"
#include "version/UpgradeDialog.h"

namespace velloran::gallery {

using Keep = std::vector<std::shared_ptr<void>>;

namespace {

// Event pictures from the content tree on disk.
class FolderEventImageLoader : public IEventImageLoader {
public:
    explicit FolderEventImageLoader(std::string content) : content_(std::move(content)) {}

    std::shared_ptr<pf::ui::ImageLoader> loadEventImage(const std::string& file,
                                                        const PlayerEvent& event) override {
        auto loader = pf::ui::ImageLoader::create();
        std::ifstream in(std::filesystem::path(content_) / "event_resources" / event.graphics / file,
                         std::ios::binary);
        loader->setSourceBytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        return loader;
    }

private:
    std::string content_;
};

// The dialogs' pages: the UI set up, a guest of segment 10 as the player.
std::shared_ptr<pf::core::ManualClock> setUpPage(pf::display::Stage& stage, Keep& keep) {
    // A manual clock stands still until it is moved, so the page's timing depends on showDialog()
    // and not on how fast the machine draws.
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    auto player = std::make_shared<Player>();
    player->userCategory = 10;
    // Set before a dialog is constructed, because the player is shared static state that every
    // page here replaces with its own guest.
    ClientConfig::player = player;
    // A null shared_ptr still runs its custom deleter, so this entry owns nothing and acts as a
    // cleanup hook: when keep lets go of it, the static player is cleared and can't leak into the
    // next page.
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { ClientConfig::player.reset(); }));
    return clock;
}

// Common last step of the four page functions. The dialog goes into keep first so that it outlives
// this call, then it is shown and validated, and only then does time move: the manual clock by
// 100, then the stage by one frame of 1/60 s.
template <class Dialog>
void showDialog(pf::display::Stage& stage, Keep& keep, const std::shared_ptr<Dialog>& dialog,
                const std::shared_ptr<pf::core::ManualClock>& clock) {
    keep.push_back(dialog);
    dialog->show();
    dialog->validate();
    advance(*clock, 100);
    stage.advanceTime(1.0 / 60);
}

void connectPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = setUpPage(stage, keep);
    caption(stage, "Connect to facebook",
            "the top bar's connect dialog for a guest of segment 10 (bonus 20000)");
    showDialog(stage, keep, std::make_shared<ConnectWithFacebookDialog>(), clock);
}

void rewardPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = setUpPage(stage, keep);
    caption(stage, "You're connected!", "after the reload that follows a merge; only COLLECT closes it");
    // The bonus lives in a singleton, so it has to be in place before the dialog is constructed on
    // the next line.
    GameConfig::getInstance().connectedWithFacebookBonus = 20000;
    showDialog(stage, keep, std::make_shared<FacebookRewardDialog>(), clock);
}

void loginPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = setUpPage(stage, keep);
    caption(stage, "Login", "a record that belongs to a social account: the player must log in");
    // The callback does nothing, since the page only shows the dialog and has no use for a login
    // result.
    showDialog(stage, keep, std::make_shared<LoginWithFacebookDialog>([](const auto&) {}), clock);
}

// Serves both upgrade pages: forced picks the caption and is passed on to the dialog, while the
// event and its picture are the same for both.
void upgradePage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep, bool forced) {
    auto clock = setUpPage(stage, keep);
    caption(stage, forced ? "Upgrade, forced" : "Upgrade, optional",
            forced ? "an obsolete build: no way to close it"
                   : "an outdated build: the close button and the overlay close it");
    // The loader is installed globally before the dialog is built. The keep entry after it
    // uninstalls the loader when the page is released, by the same null-pointer deleter as in
    // setUpPage().
    IEventImageLoader::install(std::make_shared<FolderEventImageLoader>(paths.content));
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { IEventImageLoader::install(nullptr); }));
    PlayerEvent event;
    event.graphics = "summer_event";
    event.graphicsResources = {"upgrade_dialog_v2.png"};
    showDialog(stage, keep, std::make_shared<UpgradeDialog>(forced, event, "http://127.0.0.1:8640"), clock);
}

}  // namespace

// The lambdas bring the page functions to one signature; the three pages that read no content drop
// the paths argument. Nothing is drawn when the list is built, only when an entry's function is
// called.
std::vector<GalleryPage> outsidePages() {
    return {
        {"connect_dialog", "the connect-to-facebook dialog with the connect bonus of the guest's segment",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { connectPage(stage, keep); }},
        {"facebook_reward_dialog", "the reward dialog after a successful merge",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { rewardPage(stage, keep); }},
        {"login_with_facebook_dialog", "the forced social login",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { loginPage(stage, keep); }},
        {"upgrade_dialog_forced", "the forced upgrade dialog over the event's upgrade picture",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             upgradePage(stage, paths, keep, true);
         }},
        {"upgrade_dialog_optional", "the optional upgrade dialog over the event's upgrade picture",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             upgradePage(stage, paths, keep, false);
         }},
    };
}

// Passes the function itself and not a list made from it.
const GalleryPageSet kOutsidePages{"OutsidePages", outsidePages};

}  // namespace velloran::gallery
