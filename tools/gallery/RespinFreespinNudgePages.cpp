/*
 * Builds three gallery pages by playing sample games through their own engines up to a chosen
 * moment and leaving them there. Each page makes a panel, which resets the global game state,
 * loads a game and fixes its reel stops; it then dispatches the spin signal, steps the clocks by
 * hand until a signal handler reports the moment, hides the engine and adds a caption. Clocks and
 * signals are shared by all panels, so a page with two of them must finish and hide the first
 * before building the second.
 */
#include "RespinFreespinNudgePages.h"

#include "ReelArtPages.h"

#include <filesystem>
#include <functional>
#include <string>

#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "games/common/GameState.h"
#include "games/common/reels/IReels.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/OldSchoolEngine.h"
#include "games/features/FreespinFeature.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "player/Balance.h"
#include "tests/support/FolderLoadUtil.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

std::shared_ptr<pf::text::TextField> text(const std::string& value, double size, uint32_t color, bool bold) {
    return pf::text::TextField::create(
        value,
        pf::text::ElementFormat{pf::text::FontDescription{"Oswald", bold ? pf::text::FontWeight::Bold
                                                                         : pf::text::FontWeight::Normal},
                                size, color, 1});
}

void heading(pf::display::Stage& stage, const std::string& title, const std::string& note) {
    auto h = text(title, 24, 0xFFD35A, true);
    h->setPosition(12, 6);
    stage.addChild(h);
    auto n = text(note, 13, 0xAAAAAA, false);
    // The title starts at x = 12, so the note begins 16 to the right of its end: a title 100 wide
    // ends at 112 and the note starts at 128.
    n->setPosition(28 + h->width(), 16);
    stage.addChild(n);
    stage.setColor(0x14161B);
}

// The id and version also name the folder the game is read from, as in games/lantern_sevens/1.0.
// The flag picks both the engine name given to the definition and the engine class built, which
// must match.
struct Sample {
    const char* id;
    const char* version;
    bool fiveReels;
};
constexpr Sample kLantern{"lantern_sevens", "1.0", false};
constexpr Sample kCoral{"coral_tide", "1.1", true};

// A sample game read from its version folder, its reels view at art size in a panel at (x, y),
// forced onto `stops`. The panel's caption says what the moment shows.
struct Panel {
    // Null when the game's definition did not load, so pages check it before use.
    std::shared_ptr<OldSchoolEngine> engine;
    std::shared_ptr<pf::display::Sprite> box;
};

Panel panel(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep, const Sample& sample, double x,
            double y, const std::vector<int32_t>& stops) {
    // These are process-wide, so they are set again for each panel: a second panel starts from the
    // same single bet level and balance, whatever the first one's spin left behind.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    GameState::resetForTests();
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e9);
    auto definition = DynamicConfig::create(DynamicConfig::Setup{
        .loader = std::make_shared<test::FolderLoadUtil>(std::filesystem::path(paths.content) / "games" /
                                                         sample.id / sample.version),
        .configFileName = "config.json",
        .useEncryption = false,
        .configKey = {},
        .engines = {{sample.fiveReels ? DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE
                                      : DynamicConfig::OLD_SCHOOL_ENGINE,
                     nullptr}},
        .reportErrors = false});
    definition->load(
        std::make_shared<GameData>(sample.id, GameData::DOWNLOADABLE, sample.version, sample.version));
    Panel p;
    p.box = pf::display::Sprite::create();
    p.box->setPosition(x, y);
    stage.addChild(p.box);
    // The box is already on the stage, so a refused game shows a red line in its place and the
    // page can still add its caption.
    if (!definition->isLoaded()) {
        auto refused = text(std::string(sample.id) + " was refused", 18, 0xFF6060, false);
        p.box->addChild(refused);
        return p;
    }
    if (sample.fiveReels) {
        p.engine = std::make_shared<OldSchoolFiveReelEngine>(sample.id, definition, standardEngineParts());
    } else {
        p.engine = std::make_shared<OldSchoolEngine>(sample.id, definition, standardEngineParts());
    }
    p.engine->init(pf::display::Sprite::create(), nullptr);
    p.box->addChild(p.engine);
    const std::shared_ptr<OldSchoolEngine> engine = p.engine;
    // A shared_ptr with a deleter runs it even for a null pointer. The lambda holds its own
    // reference, so the engine outlives the page function and is destroyed when keep lets go of
    // this entry.
    keep.push_back(std::shared_ptr<void>(nullptr, [engine](void*) { engine->destroy(); }));
    advanceClocks(0.3);
    const auto view = std::dynamic_pointer_cast<pf::display::DisplayObject>(engine->reelsView());
    view->setPosition(0, 50);
    view->setScale(1);
    // Leaves the reels view as the engine's one visible child, so the panel shows nothing else of
    // the game.
    for (int i = 0; i < engine->numChildren(); ++i) {
        if (engine->getChildAt(i) != view) engine->getChildAt(i)->setVisible(false);
    }
    engine->show();
    // One stop per reel, counted from 0: {7, 5, 1} puts reel 0 on stop 7, reel 1 on 5 and reel 2
    // on 1.
    for (std::size_t r = 0; r < stops.size(); ++r) {
        engine->overrideReelStop(static_cast<int32_t>(r), stops[r]);
    }
    return p;
}

void caption(const Panel& p, const std::string& value, double y) {
    auto c = text(value, 18, 0xDDDDDD, false);
    // The position is relative to the panel's box: y = 590 in a box at y = 60 lands at 650 on the
    // stage.
    c->setPosition(0, y);
    p.box->addChild(c);
}

// Spins the panel's game and runs the clocks until `done` holds (bounded), then `extra` seconds.
void spinUntil(const Panel& p, const std::function<bool()>& done, double extra) {
    if (!p.engine) return;
    SlotSignals::spinButtonPressed.dispatch();
    // Gives up after 1200 steps of 1/60 s, which is 20 s, and carries on without an error. If
    // done() already holds, no step is taken here.
    for (int i = 0; i < 60 * 20 && !done(); ++i) {
        advanceClocks(1.0 / 60);
    }
    advanceClocks(extra);
}

}  // namespace

void respinPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    heading(stage, "Respin",
            "Lantern Sevens forced to seven, bar, coin: the line pays 3 and grants a respin");
    // The announcement: after the win display, before the respin starts 1.5 s later.
    const Panel p = panel(stage, paths, keep, kLantern, 40, 60, {0, 0, 0});
    bool held = false;
    // Declared after the flag its handler captures by reference, so it is destroyed before the
    // flag is.
    pf::core::ScopedConnection done = SlotSignals::spinCompletelyDone.add([&] { held = true; });
    // Half a second past the end of the spin falls within the 1.5 s wait before the respin.
    spinUntil(
        p, [&] { return held; }, 0.5);
    if (p.engine) p.engine->hide();  // the respin is not started on the page
    caption(p, "announced: the winning reels' symbols play \"respin\" (and \"RESPIN\" in the message bar)",
            590);
}

void freespinPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    heading(stage, "Free spins",
            "Coral Tide forced to a pearl on reel 1: three free spins, counted on that reel");
    const Panel p = panel(stage, paths, keep, kCoral, 40, 60, {0, 0, 0, 0, 0});
    std::shared_ptr<FreespinFeature> freespin;
    if (p.engine) {
        for (const auto& feature : *p.engine->getConfig()->features()) {
            if (auto f = std::dynamic_pointer_cast<FreespinFeature>(feature)) freespin = f;
        }
    }
    // The button is pressed once; the free spin follows by itself while the clocks run. The first
    // end is the granting spin, the second the first free spin, so three granted become two left.
    int ends = 0;
    pf::core::ScopedConnection done = SlotSignals::spinCompletelyDone.add([&] { ++ends; });
    // After the granting spin and the first free spin: two left, the pearl's reel animating.
    spinUntil(
        p, [&] { return ends >= 2; }, 0.5);
    if (p.engine) p.engine->hide();
    std::string counts = "free spins left:";
    if (freespin) {
        for (const FreespinFeature::Count& c : freespin->freespinRounds()) {
            // Reels are counted from 0 in the feature and from 1 in the caption: reel 0 with two
            // left reads "reel 1: 2".
            counts += " reel " + std::to_string(c.reel + 1) + ": " + std::to_string(c.left);
        }
    }
    caption(p, counts + "  (the next free spin starts 1.2 s after the win display)", 590);
}

void nudgePage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    heading(stage, "Nudge",
            "Lantern Sevens: a knot below reel 1's centre and one above reel 2's slide onto the line");
    const std::vector<int32_t> stops = {7, 5, 1};
    // Left: the reels have stopped and the knots about to slide play "nudge"; right: moved. The
    // later moment is played first: the earlier one's nudges must not run before the page is drawn.
    bool stopped = false;
    pf::core::ScopedConnection landed = SlotSignals::reelsStopped.add([&] { stopped = true; });
    const Panel after = panel(stage, paths, keep, kLantern, 860, 60, stops);
    spinUntil(
        after, [&] { return stopped; }, 1.2);
    // Must come before the second panel, whose set-up and spin advance the same clocks.
    if (after.engine) after.engine->hide();
    caption(after, "1.2 s later: both reels moved one place, the knots on the centre line", 590);

    const Panel before = panel(stage, paths, keep, kLantern, 40, 60, stops);
    // The first spin left this true; without the reset the second wait would end before its reels
    // had moved.
    stopped = false;
    // A tenth of a second is short of the 0.3 s after which reel 2 follows, so only reel 1's knot
    // is playing.
    spinUntil(
        before, [&] { return stopped; }, 0.1);
    if (before.engine) before.engine->hide();
    caption(before,
            "0.1 s after the stop: reel 1's knot (row 3) plays \"nudge\", reel 2's (row 1) follows 0.3 s on",
            590);
}

}  // namespace velloran::gallery
