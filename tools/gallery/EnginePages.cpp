/*
 * Runs real slot engines on sample definitions and holds them at a chosen moment for a picture. A
 * page first resets the shared services, bet and balance, then builds its engines and gives their
 * bundles 0.3 s to load. Where a spin is wanted, it is started through the global spin signal, and
 * a win is prepared by searching for suitable reel stops and forcing them beforehand. That signal
 * is shared, so engines are played one at a time and a finished one is hidden before the next is
 * shown. A hook in keep destroys each engine when the page is dropped.
 */
#include "EnginePages.h"

#include "ReelArtPages.h"

#include <array>
#include <filesystem>
#include <string>

#include "asset/EmbeddedAsset.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "games/common/GameState.h"
#include "games/common/paylines/WinningPayline.h"
#include "games/common/reels/IReels.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/OldSchoolEngine.h"
#include "games/features/WinLights.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "platform/text/TextField.h"
#include "player/Balance.h"
#include "tests/support/FolderLoadUtil.h"
#include "tests/support/SampleEngineConfig.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Takes seconds, unlike the overload for the dialog pages, which takes a manual clock and
// milliseconds.
void advance(double seconds) {
    advanceClocks(seconds);
}

std::shared_ptr<pf::text::TextField> label(const std::string& text, double size, uint32_t color, bool bold) {
    return pf::text::TextField::create(
        text,
        pf::text::ElementFormat{pf::text::FontDescription{"Oswald", bold ? pf::text::FontWeight::Bold
                                                                         : pf::text::FontWeight::Normal},
                                size, color, 1});
}

// The values index the titles array in panel(), so the two have to keep the same order: Rest is 0,
// MidSpin 1 and Win 2.
enum class Moment { Rest, MidSpin, Win };

// One engine game in a panel of the page. Only the game being played listens to the spin
// controls, so each panel is built, played and let go of in turn.
std::shared_ptr<OldSchoolEngine> panel(pf::display::Stage& stage, bool fiveReels, Moment moment, double x,
                                       double y, const GalleryPaths& paths, Keep& keep) {
    // Builds the engine, waits for its art and then goes only as far as the moment asks: a resting
    // game is returned before it is shown, a win is spun to its end and hidden, and a mid-spin
    // game is left running.
    auto definition =
        fiveReels ? test::fiveReelEngineSample(paths.content) : test::threeReelEngineSample(paths.content);
    // Held by the base type, so all the steps after construction are the same for three and five
    // reels.
    std::shared_ptr<OldSchoolEngine> engine;
    if (fiveReels) {
        engine = std::make_shared<OldSchoolFiveReelEngine>("sample5", definition, standardEngineParts());
    } else {
        engine = std::make_shared<OldSchoolEngine>("sample3", definition, standardEngineParts());
    }
    // The box carries the engine and its caption, so x and y place the panel as a whole.
    auto box = pf::display::Sprite::create();
    box->setPosition(x, y);
    stage.addChild(box);
    engine->init(pf::display::Sprite::create(), nullptr);
    box->addChild(engine);
    advance(0.3);  // the bundles load
    // The reels view fits itself to the game area; the panel shows it at its art size.
    const auto view = std::dynamic_pointer_cast<pf::display::DisplayObject>(engine->reelsView());
    view->setPosition(0, 0);
    view->setScale(1);
    const char* titles[] = {"at rest", "mid-spin", "a win with its pay line"};
    auto caption = label(titles[static_cast<int>(moment)], 18, 0xDDDDDD, false);
    // Measured from the top of the box: in the panel at y 60 the caption stands at 468, clear of
    // the panel below it that starts at 530.
    caption->setPosition(0, 408);
    box->addChild(caption);
    // The game loader's part: the game is destroyed when the page is done with it.
    keep.push_back(std::shared_ptr<void>(nullptr, [engine](void*) { engine->destroy(); }));
    // Returning before show() means a resting game never takes the spin controls, so the spins of
    // later panels leave it alone.
    if (moment == Moment::Rest) {
        return engine;
    }
    engine->show();
    if (moment == Moment::Win) {
        const auto stops = test::firstStopsWhere(*engine, [fiveReels](const OutcomeCalculator& unit) {
            if (!fiveReels) {
                return unit.winFactor() >= 50;
            }
            // Two or more paying lines, each one the sample's art draws (lines 0 to 4).
            const WinningPaylineList& lines = *unit.winningPayLines();
            bool drawn = lines.size() >= 2;
            for (const WinningPayline& line : lines) {
                drawn = drawn && line.paylineIndex < 5;
            }
            return drawn;
        });
        // The search may find nothing; the spin then runs without forced stops. When it succeeds,
        // the stops have to be set before the spin signal, so that this spin lands on them.
        if (stops) {
            for (std::size_t r = 0; r < stops->size(); ++r) {
                engine->overrideReelStop(static_cast<int32_t>(r), (*stops)[r]);
            }
        }
        SlotSignals::spinButtonPressed.dispatch();
        // Long enough for the reels to stop and the win to appear; the five-reel game gets 0.2 s
        // more.
        advance(fiveReels ? 1.6 : 1.4);
        // Lets go of the spin controls while the win stays on the page. Otherwise the signal sent
        // for the mid-spin panel would start this game again.
        engine->hide();
        return engine;
    }
    SlotSignals::spinButtonPressed.dispatch();
    // Short enough to catch the reels still turning. The game is not hidden, so it keeps the
    // controls, which is why it has to be the last panel played.
    advance(0.35);
    return engine;
}

// What a game on a page needs around it: the services, one bet and a large balance.
void setUpGames() {
    // These pages use no theme, so null stands where setUpUi passes the theme's instance.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    // Game state is shared between pages, so what an earlier game left there is cleared first.
    GameState::resetForTests();
    // The list comes before the choice: level 0 is the index of its single entry, 100.
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    // Replaces the balance object itself, where the dialog pages set a value on the existing one.
    // A billion covers spins at a bet of 100 many times over.
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e9);
}

void enginePage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep, bool fiveReels) {
    setUpGames();
    auto heading = label(fiveReels ? "Five-reel engine" : "Three-reel engine", 24, 0xFFD35A, true);
    heading->setPosition(12, 6);
    stage.addChild(heading);
    auto note = label(fiveReels ? "sample game, 20 pay lines: the paying lines are shown one after another"
                                : "sample game, paid on the centre line",
                      13, 0xAAAAAA, false);
    note->setPosition(28 + heading->width(), 16);
    stage.addChild(note);
    // The win first and the spin last: the spin keeps the controls, the others are let go of.
    panel(stage, fiveReels, Moment::Rest, 40, 60, paths, keep);
    panel(stage, fiveReels, Moment::Win, 40, 530, paths, keep);
    panel(stage, fiveReels, Moment::MidSpin, 800, 60, paths, keep);
    stage.setColor(0x14161B);
}

}  // namespace

void winLightsPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    setUpGames();
    auto heading = label("Win lights", 24, 0xFFD35A, true);
    heading->setPosition(12, 6);
    stage.addChild(heading);
    auto note =
        label("five-reel sample: three stars on the centre line, a light behind each", 13, 0xAAAAAA, false);
    note->setPosition(28 + heading->width(), 16);
    stage.addChild(note);

    auto definition = test::fiveReelEngineSample(paths.content);
    // Adds the light's art under the key that WinLights is given on the next statement; the two
    // names have to match. Both changes are made before the engine is built from the definition,
    // and the new feature list holds WinLights alone.
    definition->record().assets->put("win_light", std::make_shared<AssetData>("reels/win_light", "reelarea"));
    definition->parts().features = std::make_shared<ISlotMachineConfig::Features>(
        ISlotMachineConfig::Features{std::make_shared<WinLights>("win_light", 0)});
    auto engine = std::make_shared<OldSchoolFiveReelEngine>("sample5", definition, standardEngineParts());
    auto box = pf::display::Sprite::create();
    box->setPosition(60, 70);
    box->setScale(1.5);
    stage.addChild(box);
    engine->init(pf::display::Sprite::create(), nullptr);
    box->addChild(engine);
    keep.push_back(std::shared_ptr<void>(nullptr, [engine](void*) { engine->destroy(); }));
    advance(0.3);
    const auto view = std::dynamic_pointer_cast<pf::display::DisplayObject>(engine->reelsView());
    view->setPosition(0, 0);
    view->setScale(1);
    engine->show();
    // Stars on the centre of reels 1 to 3 and nowhere else in sight: the scatter and its line.
    const auto stops = test::firstStopsWhere(*engine, [](const OutcomeCalculator& unit) {
        // The pointer is null when there are no scatter positions, so it is tested before the
        // size. Exactly three positions are wanted, together with a scatter outcome that counts as
        // a hit.
        const auto* points = unit.scatterWinningPositions();
        if (!points || points->size() != 3 || !unit.scatterOutcome() || !unit.scatterOutcome()->hit) {
            return false;
        }
        for (const ReelPosition& p : *points) {
            // x counts reels from 0, so anything above 2 lies on reel 4 or 5, and y has to be the
            // centre row, 2. Positions (0,2), (1,2), (2,2) pass; a star at (1,1) rejects the
            // stops.
            if (p.y != 2 || p.x > 2) {
                return false;
            }
        }
        // The scatter alone is not enough: a pay line has to win in the same outcome.
        return !unit.winningPayLines()->empty();
    });
    if (stops) {
        for (std::size_t r = 0; r < stops->size(); ++r) {
            engine->overrideReelStop(static_cast<int32_t>(r), (*stops)[r]);
        }
    }
    SlotSignals::spinButtonPressed.dispatch();
    advance(1.6);
    engine->hide();
    auto caption =
        label("the lights loop behind the winning symbols until the next spin", 18, 0xDDDDDD, false);
    // The box starts at y 70 and is scaled by 1.5, so the 408 used below an unscaled panel becomes
    // 612 and the caption stands at 682. It is added to the stage, not to the box, and so keeps
    // its own size.
    caption->setPosition(60, 70 + 1.5 * 408);
    stage.addChild(caption);
    stage.setColor(0x14161B);
}

void downloadedGamesPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    setUpGames();
    auto heading = label("Downloaded games", 24, 0xFFD35A, true);
    heading->setPosition(12, 6);
    stage.addChild(heading);
    auto note = label(
        "the sample definitions read from their version folders, reels at rest inside their frame; "
        "the outline is the reel art's size",
        13, 0xAAAAAA, false);
    note->setPosition(28 + heading->width(), 16);
    stage.addChild(note);
    const struct {
        const char* id;
        const char* version;
        const char* engine;
        double x;
    } games[] = {{"lantern_sevens", "1.0", DynamicConfig::OLD_SCHOOL_ENGINE, 30},
                 {"coral_tide", "1.1", DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE, 810}};
    for (const auto& game : games) {
        // The version names both the folder and the game data below, so coral_tide is read from
        // games/coral_tide/1.1. Error reporting is off; a definition that fails shows its reason
        // on the page instead.
        auto definition = DynamicConfig::create(DynamicConfig::Setup{
            .loader = std::make_shared<test::FolderLoadUtil>(std::filesystem::path(paths.content) / "games" /
                                                             game.id / game.version),
            .configFileName = "config.json",
            .useEncryption = false,
            .configKey = {},
            .engines = {{game.engine, nullptr}},
            .reportErrors = false});
        definition->load(
            std::make_shared<GameData>(game.id, GameData::DOWNLOADABLE, game.version, game.version));
        auto box = pf::display::Sprite::create();
        box->setPosition(game.x, 70);
        stage.addChild(box);
        auto caption = label(game.id, 18, 0xDDDDDD, false);
        caption->setPosition(0, 540);
        box->addChild(caption);
        // Checked straight after load() with no time advanced, so the folder loader has to deliver
        // within that call. A failed game shows its first fault, or "not loaded" if there is none
        // to quote, and the loop goes on to the next game.
        if (!definition->isLoaded()) {
            auto refused =
                label("refused: " + (definition->isRefused() && !definition->faults().lines().empty()
                                         ? definition->faults().lines().front()
                                         : std::string("not loaded")),
                      14, 0xFF6060, false);
            refused->setPosition(0, 570);
            box->addChild(refused);
            continue;
        }
        const double w = definition->originalWidth();
        const double h = definition->originalHeight();
        // Four strips, 2 thick, lie just outside the art. For art of 700 by 400 the top strip runs
        // from -2 to 702 and covers the corners, and the side strips are 400 high. The first entry
        // spells out its type so that the other three are read as arrays too.
        for (const auto& [x, y, ow, oh] :
             {std::array<double, 4>{-2, -2, w + 4, 2}, {-2, h, w + 4, 2}, {-2, 0, 2, h}, {w, 0, 2, h}}) {
            auto edge = pf::display::Quad::create(ow, oh, 0x60D0FF);
            edge->setPosition(x, y);
            box->addChild(edge);
        }
        std::shared_ptr<OldSchoolEngine> engine;
        if (std::string(game.engine) == DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE) {
            engine = std::make_shared<OldSchoolFiveReelEngine>(game.id, definition, standardEngineParts());
        } else {
            engine = std::make_shared<OldSchoolEngine>(game.id, definition, standardEngineParts());
        }
        engine->init(pf::display::Sprite::create(), nullptr);
        box->addChild(engine);
        keep.push_back(std::shared_ptr<void>(nullptr, [engine](void*) { engine->destroy(); }));
        advance(0.3);
        const auto view = std::dynamic_pointer_cast<pf::display::DisplayObject>(engine->reelsView());
        view->setPosition(0, 0);
        view->setScale(1);
        // Only the reels view is shown at its art size; the banner and background stand where the
        // game screen puts them, so they are left out here.
        for (int i = 0; i < engine->numChildren(); ++i) {
            if (engine->getChildAt(i) != view) engine->getChildAt(i)->setVisible(false);
        }
    }
    stage.setColor(0x14161B);
}

void threeReelsPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    enginePage(stage, paths, keep, false);
}

void fiveReelsPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    enginePage(stage, paths, keep, true);
}

}  // namespace velloran::gallery
