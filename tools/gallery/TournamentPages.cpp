// Gallery pages of the tournaments: the top-bar widget in its states, the leaderboard while a
// tournament runs and once it finished, and the prize animation early in its play and while it
// counts the prize in.
#include <memory>
#include <string>
#include <vector>

#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/json/Json.h"
#include "platform/skel/WorldClock.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "time/TickEvent.h"
#include "tools/gallery/GalleryPages.h"
#include "tournaments/ProfilePictureCache.h"
#include "tournaments/TournamentDialog.h"
#include "tournaments/TournamentPrice.h"
#include "tournaments/TournamentResult.h"
#include "tournaments/TournamentWidget.h"
#include "tournaments/TournamentWinAnimation.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;
using Json = pf::json::Value;

// "Diamond Sprint" on the low track: twelve competitors, the player at place 7, pool 250,000 coins
// shared 50:30:20:10:5; finished, "p2" won 85,000.
std::shared_ptr<TournamentResult> sprint(bool finished) {
    // Scores fall by 6,250 from 98,500 in list order, so the order of the names is the ranking.
    // "me" in seventh place gets 98,500 - 6 * 6,250 = 61,000, and the last one 29,750. The pages
    // pass place and score again on their own, so a change here has to be repeated there.
    Json list = Json::array();
    const char* names[] = {"p1", "p2", "p3", "p4", "p5", "p6", "me", "p8", "p9", "p10", "p11", "p12"};
    double score = 98500;
    for (const char* name : names) {
        list.push_back({{"playerId", name}, {"score", score}});
        score -= 6250;
    }
    // The winners entry is present in both variants; the "finished" flag is what tells them apart.
    return TournamentResult::fromJson({{"id", "sprint"},
                                       {"track", "low"},
                                       {"name", "Diamond Sprint"},
                                       {"color", "#2a9df4"},
                                       {"finished", finished},
                                       {"pricePool", 250000},
                                       {"priceDistribution", {50, 30, 20, 10, 5}},
                                       {"list", list},
                                       {"winners", Json::array({{{"playerId", "p2"}, {"price", 85000}}})}});
}

// Common start of the tournament pages: the UI and its manual clock first, then the dialog
// graphics, then the player and the tournament switch in ClientConfig. These are static, so
// widgets and dialogs created afterwards find them without being handed anything.
void setUpPlayer(pf::display::Stage& stage, Keep& keep, const std::shared_ptr<pf::core::ManualClock>& clock) {
    setUpUi(stage, keep, clock);
    LoadedBundle dialogs = loadEmbedded(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, keep);
    // The bundle just loaded feeds the factory, so this cannot move above loadEmbedded.
    keep.push_back(DialogsAssetFactory::create(dialogs.loader, DialogAssets::ASSET_NAME));
    auto player = std::make_shared<Player>();
    // A guest: its own row shows the placeholder, as do competitors without pictures.
    player->init("de_gallery");
    ClientConfig::player = player;
    ClientConfig::enableTournaments = true;
    // Nothing of the gallery leaves the machine: the pictures' address is a closed loopback port.
    ProfilePictureCache::setGraphUrl("http://127.0.0.1:9");
    // Inserted at the front, ahead of what the setup above has stored, so a release that goes from
    // front to back resets the shared state first. A plain push_back would put it behind the
    // objects that use that state.
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [](void*) {
                    ClientConfig::player.reset();
                    ClientConfig::enableTournaments = false;
                    ProfilePictureCache::resetForTests();
                    UpstartSignals::resetForTests();
                    DialogsAssetFactory::resetInstance();
                }));
}

void widgetPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpPlayer(stage, keep, clock);
    caption(stage, "Tournament widget",
            "first texts; running (7th, 61k, 04:09); just started (no place yet); after the end (FINISHED)");
    // Creates a widget, shows it and stores it in keep, then returns it for filling. The first
    // call ignores the result, which leaves that widget with the texts it was created with.
    const auto at = [&](double x, double y) {
        auto widget = TournamentWidget::create();
        widget->setPosition(x, y);
        stage.addChild(widget);
        keep.push_back(widget);
        return widget;
    };
    at(40, 150);
    const std::shared_ptr<TournamentResult> record = sprint(false);
    // Filled directly: every widget hears every announcement.
    auto running = at(260, 150);
    // The second argument holds the player's own place and score, here matching seventh place in
    // the list.
    running->fill(record, Json{{"position", 7}, {"score", 61000}});
    // The text and the number of seconds are given separately and must agree: 4 * 60 + 9 = 249.
    running->showTick(TickEvent("04:09", 249), false);
    auto started = at(480, 150);
    // The place is a string here instead of a number, the form for a player who has not been
    // ranked yet. The record is the same one the running widget uses.
    started->fill(record, Json{{"position", "--"}, {"score", 0}});
    started->showTick(TickEvent("59:59", 3599), false);
    auto finished = at(700, 150);
    // Needs a record of its own with the finished flag set; the one above still describes a
    // running tournament.
    finished->fill(sprint(true), Json{{"position", 3}, {"score", 123456}});
    finished->showTick(TickEvent("", 0), false);
    // Runs after all four widgets are filled, so they get the same time to settle.
    advance(*clock, 100);
}

void leaderboardPage(pf::display::Stage& stage, Keep& keep, bool finished) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpPlayer(stage, keep, clock);
    caption(stage, finished ? "Leaderboard, finished" : "Leaderboard, running",
            finished ? "the winners' rows show their prize; the cool-down counts to the next tournament"
                     : "the player at 7 of 12 between places 5, 6 and 8, each with its expected prize");
    auto dialog = std::make_shared<TournamentDialog>();
    keep.push_back(dialog);
    // Gives the dialog its content before it is shown. In the finished case the player's place is
    // replaced by a second fill below.
    dialog->fill(sprint(finished), Json{{"position", 7}, {"score", 61000}});
    dialog->show();
    if (finished) {
        // The winner's place in view: the player at place 4.
        dialog->fill(sprint(true), Json{{"position", 4}, {"score", 79750}});
        // The time goes out through the shared signal and not straight to the dialog, so it has to
        // follow the dialog's creation. The flag is true for the cool-down after a tournament and
        // false while one runs; 12:30 is 750 s and 1h 12m is 4,320 s.
        SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>("12:30", 750), true);
    } else {
        SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>("1h 12m", 4320), false);
    }
    advance(*clock, 400);
    // The pop-up manager lays its pop-ups out as it draws; laid out here for the page.
    dialog->validate();
}

// The prize of 3rd place in "Diamond Sprint", 85,000 coins onto a balance of 120,500, `ms` after
// the animation showed. Its clocks run as the loop runs them, the skeletal clock included.
void prizePage(pf::display::Stage& stage, Keep& keep, int ms) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpPlayer(stage, keep, clock);
    // Inserted after setUpPlayer has put its own cleanup at the front, so this one stands before
    // it: released from the front, the animation is reset while the player and the assets still
    // exist.
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [](void*) {
                    TournamentWinAnimation::resetForTests();
                    pf::skel::WorldClock::main().clear();
                }));
    // The limit of 2125 ms only selects the caption; the animation itself depends on ms alone. The
    // pages use 700 and 3150, one on either side.
    caption(stage, ms < 2125 ? "Prize animation, playing" : "Prize animation, counting",
            ms < 2125 ? "3rd place in the tournament's colour, early in its play; the prize still whole"
                      : "the prize counting down while the balance below counts it in");
    // Something of the game behind the cover.
    auto behind = pf::display::Quad::create(stage.stageWidth(), stage.stageHeight() - 140, 0x2E5C8A);
    behind->setY(70);
    stage.addChild(behind);
    // currentBalance gives access to the shared balance itself, so assigning to it replaces the
    // balance for everyone. This is the amount before the prize; the prize carries the one after
    // it, 120,500 + 85,000 = 205,500, and the three numbers must be changed together.
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(120500);
    auto prize = std::make_shared<TournamentPrice>();
    prize->id = "sprint";
    prize->name = "Diamond Sprint";
    prize->color = 0x2A9DF4;
    prize->position = 3;
    prize->price = 85000;
    prize->balance = std::make_shared<ProtectedNumber>(205500);
    const std::shared_ptr<TournamentWinAnimation> animation = TournamentWinAnimation::open(prize);
    // Moves three clocks by the same 10 ms: the manual clock counts in milliseconds, the other two
    // in seconds. Leaving one out would let the parts of the animation drift apart.
    const auto step = [&clock] {
        clock->advance(10);
        pf::anim::FrameClock::main().advanceTime(0.01);
        pf::skel::WorldClock::main().advanceTime(0.01);
    };
    // Waits until the animation reports itself shown, so that ms counts from that moment. The
    // limit of 50 steps, half a second, ends the wait if it never does.
    for (int frame = 0; frame < 50 && !animation->isShown(); ++frame) step();
    // Whole steps of 10 ms: 700 makes 70 steps and 3150 makes 315. A value in between is rounded
    // up to the next step.
    for (int done = 0; done < ms; done += 10) step();
    // The steps above do not move the stage itself, so it gets one frame here, after the animation
    // has reached its final moment.
    stage.advanceTime(1.0 / 60);
}

}  // namespace

// Five pages come from three functions: the lambdas fix the finished flag of the leaderboard and
// the time of the prize animation, and drop the paths, which are not needed here.
std::vector<GalleryPage> tournamentPages() {
    return {
        {"tournament_widget", "the top-bar tournament widget in its states",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { widgetPage(stage, keep); }},
        {"tournament_leaderboard", "the leaderboard while the tournament runs",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             leaderboardPage(stage, keep, false);
         }},
        {"tournament_leaderboard_finished", "the leaderboard of a finished tournament",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             leaderboardPage(stage, keep, true);
         }},
        {"tournament_prize_playing", "the prize animation early in its play",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { prizePage(stage, keep, 700); }},
        {"tournament_prize_counting", "the prize animation counting the prize into the balance",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { prizePage(stage, keep, 3150); }},
    };
}

const GalleryPageSet kTournamentPages{"TournamentPages", tournamentPages};

}  // namespace velloran::gallery
