// Gallery pages of the free coins: the bonus dialog with its three cards waiting, ready and full,
// and the daily diamond pick before, during and after AUTOPICK.
#include <memory>
#include <string>
#include <vector>

#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "bonus/BonusController.h"
#include "bonus/BonusDialog.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "level/LevelController.h"
#include "pickinggame/PickingGame.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tools/gallery/GalleryPages.h"
#include "ui/ThemedButton.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;
using Json = pf::json::Value;

// In milliseconds, the unit of wallMs(), and a double so that fractions of an hour work: 0.5 *
// kHour is 1,800,000.
constexpr double kHour = 3600000;

// The theme, the dialogs bundle and a player of level 7 with 250,000 coins, on a clock a day on.
std::shared_ptr<Player> setUpBonus(pf::display::Stage& stage, Keep& keep,
                                   const std::shared_ptr<pf::core::ManualClock>& clock) {
    setUpUi(stage, keep, clock);
    // The day added here leaves room to look back: the longest hoursSinceBonus below is 9, so that
    // bonus still falls 15 hours after the time the clock started from.
    clock->advance(static_cast<int64_t>(24 * kHour));
    LoadedBundle dialogs = loadEmbedded(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, keep);
    keep.push_back(DialogsAssetFactory::create(dialogs.loader, DialogAssets::ASSET_NAME));
    auto player = std::make_shared<Player>();
    // Keep this equal to the level 7 that bonusPage dispatches, which is also the highest level
    // among the pending bonuses of the ready page.
    player->level = 7;
    player->pickBaseLine = 1;
    ClientConfig::player = player;
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(250000);
    // A fixed seed makes whatever is drawn through this instance come out the same on each run, so
    // two renderings of a page can be compared.
    pf::core::Random::setInstance(std::make_shared<pf::core::Random>(11));
    // A shared_ptr runs its deleter even when it holds null, so this entry is a clean-up hook:
    // once its last copy is released, the process-wide player, random source and singletons are
    // reset and the next page doesn't inherit them. The lambda captures nothing because it touches
    // static state only. A new global set in this function needs its reset here.
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [](void*) {
                    BonusController::resetInstance();
                    LevelController::resetInstance();
                    pf::core::Random::setInstance(nullptr);
                    ClientConfig::player.reset();
                    DialogsAssetFactory::resetInstance();
                }));
    return player;
}

// What one bonus page varies. Times are relative to the page's clock and become absolute in
// bonusPage. The pages fill this with designated initializers, which must follow the order of
// declaration, so moving a field means moving it in each page too.
struct BonusState {
    const char* title;
    const char* subtitle;
    double hoursSinceBonus;
    // Counted from now; a negative value puts the pick in the past, so it is already due.
    double pickInMs;
    int32_t nextPicks;
    // NAN stands for no next level. NAN compares unequal even to itself, so test it with isnan and
    // not with ==.
    double nextLevelBonus;
    double progress;
    // An array of objects with level and amount; with no bonus pending it is an empty array, not a
    // null value.
    Json pending;
};

// Builds the world first, then the player's state, then the dialog, and at last lets time run. The
// player's fields are written before start() receives the player, and the controllers are fed
// before the dialog is created.
void bonusPage(pf::display::Stage& stage, Keep& keep, const BonusState& state) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    auto player = setUpBonus(stage, keep, clock);
    caption(stage, state.title, state.subtitle);
    // Read after setUpBonus, which moves the clock on by a day; a value taken earlier would put
    // both times below 24 hours too early.
    const double now = static_cast<double>(clock->wallMs());
    // Takes a point in time, not a duration: for 2.5 hours it is now - 9,000,000.
    player->timeSinceLastBonus = now - state.hoursSinceBonus * kHour;
    player->timeToNextFreeSpin = now + state.pickInMs;
    player->nextNumberOfPicks = state.nextPicks;
    LevelController::getInstance().levelUpBonus(state.pending);
    BonusController::getInstance().start(player);
    auto dialog = std::make_shared<BonusDialog>(DialogsAssetFactory::getInstance());
    keep.push_back(dialog);
    // Dispatched once the dialog exists, because a signal reaches only the listeners present at
    // that moment.
    SlotSignals::updateNextLevelBonus.dispatch(7, state.nextLevelBonus, state.progress, 0, 0, NAN);
    dialog->show();
    // A ManualClock moves only when told to, so the page is drawn as it stands 1.1 s after show().
    advance(*clock, 1100);
}

// The diamond pick of five picks over the bags 1,300, 400, 700, 200 and 500, shown and settled.
std::shared_ptr<PickingGame> showFivePicks(Keep& keep, pf::core::ManualClock& clock) {
    auto game = std::make_shared<PickingGame>(DialogsAssetFactory::getInstance());
    keep.push_back(game);
    Json bags = Json::array();
    // Each bag is an object with a single value; the five add up to 3,100.
    for (double value : {1300.0, 400.0, 700.0, 200.0, 500.0}) bags.push_back({{"value", value}});
    game->init(5, {}, bags, 100000).show();
    advance(clock, 100);
    return game;
}

// manualPicks diamonds are picked by hand, then AUTOPICK takes the rest if autoPick is set, and
// countMs is the extra time given to the sum before the page is drawn.
void pickPage(pf::display::Stage& stage, Keep& keep, int manualPicks, bool autoPick, int countMs) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpBonus(stage, keep, clock);
    const char* titles[] = {"Diamond pick, before", "Diamond pick, during", "Diamond pick, after AUTOPICK"};
    const char* subtitles[] = {"five picks: fifteen diamonds, AUTOPICK, COLLECT still off",
                               "two diamonds picked, the sum counting up",
                               "AUTOPICK revealed the other three; COLLECT is on"};
    // Chosen before the loop below, which counts manualPicks down. Two picks with autoPick give 2,
    // two without give 1, none gives 0.
    const int which = autoPick ? 2 : (manualPicks > 0 ? 1 : 0);
    caption(stage, titles[which], subtitles[which]);
    auto game = showFivePicks(keep, *clock);
    // The list caps the manual picks at two, whatever manualPicks says. With 2 the test sees 2 and
    // then 1, so both are picked; with 0 the loop ends before the first.
    for (int diamond : {3, 11}) {
        if (manualPicks-- <= 0) break;
        game->pick(diamond);
        advance(*clock, 600);
    }
    if (autoPick) game->autoPick();
    advance(*clock, countMs);
}

// The pointer resting on AUTOPICK: the light turns behind it, here 3 s into its turn.
void pickHoverPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpBonus(stage, keep, clock);
    caption(stage, "Diamond pick, AUTOPICK hovered",
            "the mouse over AUTOPICK: the light turns behind it, 361 degrees in 10 s");
    auto game = showFivePicks(keep, *clock);
    const auto& button = game->autoPickButton();
    // The touch is dispatched in stage coordinates, so the button's own middle is converted first.
    // This needs the game already shown, as the button's place on the stage counts.
    const pf::display::Point middle =
        button->localToGlobal({button->actualWidth() / 2, button->actualHeight() / 2});
    stage.dispatchTouch(pf::display::TouchPhase::Hover, middle.x, middle.y);
    // At the captioned 361 degrees in 10 s, an even turn has covered about 108 degrees by now.
    advance(*clock, 3000);
}

}  // namespace

// The lambdas capture nothing and do no work until called. Each sets up its own clock, player and
// dialogs, so a page doesn't build on another one's state.
std::vector<GalleryPage> bonusPages() {
    return {
        {"bonus_dialog_waiting", "the bonus dialog with nothing to collect yet",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             bonusPage(
                 stage, keep,
                 {.title = "Bonus dialog, waiting",
                  .subtitle = "hourly: 30 min to the first 400; pick in 5 h; level: 42%, next bonus named",
                  .hoursSinceBonus = 0.5,
                  .pickInMs = 5 * kHour,
                  .nextPicks = 3,
                  .nextLevelBonus = 8000,
                  .progress = 0.42,
                  .pending = Json::array()});
         }},
        {"bonus_dialog_ready", "the bonus dialog with all three cards to collect",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             // The pick fell due one second before now, and the two pending bonuses come to 10,000
             // coins.
             bonusPage(stage, keep,
                       {.title = "Bonus dialog, ready",
                        .subtitle = "hourly 600 with NEXT 100; the pick open (4x); two level bonuses pending",
                        .hoursSinceBonus = 2.5,
                        .pickInMs = -1000,
                        .nextPicks = 4,
                        .nextLevelBonus = 8000,
                        .progress = 0.1,
                        .pending = Json::array(
                            {{{"level", 6}, {"amount", 4000}}, {{"level", 7}, {"amount", 6000}}})});
         }},
        {"bonus_dialog_full", "the bonus dialog at 800 coins and at the highest level",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             // The wait is 25 * 3600 + 61 = 90,061 seconds, that is 25 h 1 min 1 s: more than a
             // day, with single-digit minutes and seconds.
             bonusPage(stage, keep,
                       {.title = "Bonus dialog, full",
                        .subtitle = "hourly 800, no NEXT row; pick in 25:01:01; highest level: no NEXT text",
                        .hoursSinceBonus = 9,
                        .pickInMs = (25 * 3600 + 61) * 1000.0,
                        .nextPicks = 20,
                        .nextLevelBonus = NAN,
                        .progress = 1,
                        .pending = Json::array()});
         }},
        {"pick_before", "the daily diamond pick before any pick",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             pickPage(stage, keep, 0, false, 0);
         }},
        {"pick_during", "the daily diamond pick with two diamonds picked, counting",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             // With no extra time the clock stops 600 ms after the second pick, while the sum is
             // still moving. A larger countMs would let it run on.
             pickPage(stage, keep, 2, false, 0);
         }},
        {"pick_after_autopick", "the daily diamond pick after AUTOPICK, counted",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             // The same two picks as above, then AUTOPICK and a full second for the count to
             // finish.
             pickPage(stage, keep, 2, true, 1000);
         }},
        {"pick_autopick_hover", "the daily diamond pick with the light turning behind a hovered AUTOPICK",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { pickHoverPage(stage, keep); }},
    };
}

const GalleryPageSet kBonusPages{"BonusPages", bonusPages};

}  // namespace velloran::gallery
