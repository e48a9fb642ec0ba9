#include "main/GameLoader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset/AssetBundleLoader.h"
#include "common/ClientConfig.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/loader/LoadUtil.h"
#include "components/MainClickArea.h"
#include "error/AlertPresenter.h"
#include "error/ErrorHandler.h"
#include "platform/core/Clock.h"
#include "platform/gesture/GestureManager.h"
#include "player/Player.h"
#include "tests/src/main/GameLoaderTestSupport.h"

namespace velloran::test {
namespace {

// The start completes exactly once, when the last of "UI", "PARTICLES" and the start game's own
// report arrives, whichever order they come in; "UI" and "PARTICLES" may come before start() and
// each may come twice.
TEST_F(GameLoaderTest, TheStartCompletesOnceWhenTheLastOfTheHubTheParticlesAndTheStartGameReports) {
    const std::vector<std::string> arrivals = {"UI", "PARTICLES", "start", "game"};
    std::vector<std::vector<std::string>> orders;
    std::vector<std::string> order = arrivals;
    std::sort(order.begin(), order.end());
    do {
        // The game reports only once start() has built it.
        if (std::find(order.begin(), order.end(), "start") < std::find(order.begin(), order.end(), "game")) {
            orders.push_back(order);
        }
    } while (std::next_permutation(order.begin(), order.end()));
    ASSERT_EQ(orders.size(), 12u);

    for (const std::vector<std::string>& arrivalOrder : orders) {
        std::string trace;
        for (const std::string& step : arrivalOrder) trace += step + " ";
        SCOPED_TRACE(trace);
        titleCatalogue();
        makeLoader();
        titles.entries.clear();
        minimalLoaderCompletes = 0;
        currentGames.clear();
        for (std::size_t i = 0; i < arrivalOrder.size(); ++i) {
            const std::string& step = arrivalOrder[i];
            if (step == "start") {
                loader->start();
                EXPECT_EQ(layer(), (std::vector<std::string>{"title noble_hues"})) << "in the layer at once";
            } else if (step == "game") {
                ready("noble_hues");
            } else {
                SlotSignals::componentLoaded.dispatch(step);
                SlotSignals::componentLoaded.dispatch(step);  // a second report changes nothing
            }
            const bool last = i + 1 == arrivalOrder.size();
            EXPECT_EQ(minimalLoaderCompletes, last ? 1 : 0) << "after " << step;
            EXPECT_EQ(titles.count("show noble_hues"), last ? 1 : 0);
        }
        EXPECT_EQ(currentGames, (std::vector<std::string>{"noble_hues"}));
        EXPECT_EQ(loader->minimalComponents(), (std::vector<std::string>{"UI", "PARTICLES", "noble_hues"}));
        EXPECT_EQ(loader->getGameSequenceId(), 1) << "the start game keeps 1";
        // A late report of anything completes nothing again.
        ready("noble_hues");
        SlotSignals::componentLoaded.dispatch("UI");
        EXPECT_EQ(minimalLoaderCompletes, 1);
        EXPECT_EQ(titles.count("init noble_hues"), 1);
        loader.reset();
        gameLayer->removeChildren();
    }
}

// A start game that reports inside its own init still completes the start once.
TEST_F(GameLoaderTest, AStartGameThatReportsInsideItsInitCompletesTheStartOnce) {
    titleCatalogue();
    reportsInInit = true;
    makeLoader();
    SlotSignals::componentLoaded.dispatch("UI");
    SlotSignals::componentLoaded.dispatch("PARTICLES");
    loader->start();
    EXPECT_EQ(minimalLoaderCompletes, 1);
    EXPECT_EQ(layer(), (std::vector<std::string>{"title noble_hues"}));
    EXPECT_EQ(configsLoaded, 1);
}

// Which game the first start shows, and the link-named game kept for the download offer.
TEST_F(GameLoaderTest, TheStartGameIsTheLinkedStoredGameElseTheLastPlayedElseTheFirstPlayable) {
    struct Case {
        const char* name;
        std::optional<std::string> linked;
        std::optional<std::string> lastPlayed;
        const char* start;
        const char* notLoaded;  // nullptr: none
    };
    const Case cases[] = {
        {"a linked stored game", "violet_garnets", "grey_jasper", "violet_garnets", nullptr},
        {"a linked game not stored falls back to the last played", "coral_tide", "grey_jasper", "grey_jasper",
         "coral_tide"},
        {"a linked id the catalogue lacks only falls back", "nowhere", std::nullopt, "noble_hues", nullptr},
        {"the last played game", std::nullopt, "violet_garnets", "violet_garnets", nullptr},
        {"a last played game that is not stored", std::nullopt, "coral_tide", "noble_hues", nullptr},
        {"a built-in id without its title in this build is skipped", "prism", "prism", "noble_hues", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue({builtIn("prism"), builtIn("noble_hues"), builtIn("grey_jasper"), builtIn("violet_garnets"),
                   downloadable("coral_tide", "1.1", false)});
        auto player = std::make_shared<Player>();
        player->lastGamePlayed = c.lastPlayed;
        ClientConfig::player = player;
        makeLoader(c.linked);
        loader->start();
        EXPECT_EQ(loader->currentGame(), c.start);
        EXPECT_EQ(GameConfig::getInstance().startGame, c.start);
        ASSERT_EQ(loader->notLoadedStartGame() != nullptr, c.notLoaded != nullptr);
        if (c.notLoaded) {
            EXPECT_EQ(loader->notLoadedStartGame()->name(), c.notLoaded);
        }
        EXPECT_EQ(loader->playableGames(),
                  (std::vector<std::string>{"noble_hues", "grey_jasper", "violet_garnets"}));
        loader.reset();
        gameLayer->removeChildren();
        ClientConfig::player.reset();
    }
}

// Nothing stored and no title of this build in the catalogue: a fatal alert, not a screen that
// never fills.
TEST_F(GameLoaderTest, ACatalogueWithNothingToShowIsAFatalErrorWithItsAlert) {
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), ErrorHandler::getInstance(),
                          nullptr, nullptr);
    ErrorHandler::getInstance()->setEnvironmentSource([] { return std::string("Dev"); });
    AlertPresenter::install(alerts);
    catalogue({builtIn("prism"), downloadable("coral_tide", "1.1", false)});
    makeLoader();
    loader->start();
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown[0]->spec.text,
              "Something went wrong. Click OK to try again, or RELOAD to reload the application. [6009|Dev]");
    EXPECT_TRUE(log->has("ERROR", "GameLoader: no game of the catalogue can be shown")) << log->all();
    SlotSignals::componentLoaded.dispatch("UI");
    SlotSignals::componentLoaded.dispatch("PARTICLES");
    EXPECT_EQ(minimalLoaderCompletes, 0);
    EXPECT_EQ(gameLayer->numChildren(), 0);
    SlotSignals::switchGame.dispatch("prism");
    EXPECT_EQ(gameLayer->numChildren(), 0);
}

// A swipe slides the overlay in over 0.1 s, builds the target 0.5 s after the slide, and fades the
// overlay out over 1 s once the game has reported.
TEST_F(GameLoaderTest, ASwipeSlidesTheOverlayInBuildsHalfASecondLaterAndFadesOutOnceTheGameIsReady) {
    titleCatalogue();
    makeLoader();
    startAndShow();
    titles.entries.clear();
    events.clear();

    SlotSignals::previousGame.dispatch();
    EXPECT_TRUE(overlay->visible());
    EXPECT_DOUBLE_EQ(overlay->x(), SizeConfig::STAGE_WIDTH);
    EXPECT_EQ(loader->currentGame(), "grey_jasper");
    EXPECT_TRUE(loader->isSwitchPending());
    EXPECT_EQ(events, (std::vector<std::string>{"previousGame noble_hues>grey_jasper"}));
    advance(0.05);
    EXPECT_GT(overlay->x(), 0);
    EXPECT_LT(overlay->x(), SizeConfig::STAGE_WIDTH);
    advance(0.1);
    EXPECT_DOUBLE_EQ(overlay->x(), 0);
    // The target's icon in the middle of the black overlay.
    ASSERT_EQ(loader->iconContainer()->numChildren(), 1);
    const auto& icon = loader->iconContainer()->getChildAt(0);
    EXPECT_NEAR(icon->x() + icon->width() / 2, SizeConfig::STAGE_WIDTH / 2.0, 1);
    EXPECT_NEAR(icon->y() + icon->height() / 2, SizeConfig::STAGE_HEIGHT / 2.0, 1);
    advance(0.4);  // 0.55 s in
    EXPECT_TRUE(titles.entries.empty()) << "nothing is built before the delay";
    advance(0.1);  // 0.65 s in
    EXPECT_EQ(titles.entries, (std::vector<std::string>{"destroy noble_hues", "init grey_jasper"}));
    EXPECT_TRUE(layer().empty()) << "the new game joins the layer when it is ready";
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(currentGames.back(), "grey_jasper");
    EXPECT_EQ(loader->getGameSequenceId(), 2);
    EXPECT_EQ(loader->builtGameIds(), (std::vector<std::string>{"grey_jasper"}));

    ready("grey_jasper");
    EXPECT_EQ(layer(), (std::vector<std::string>{"title grey_jasper"}));
    EXPECT_EQ(titles.count("show grey_jasper"), 1);
    EXPECT_EQ(enables, 1);
    EXPECT_FALSE(loader->isSwitchPending());
    advance(0.5);
    EXPECT_NEAR(overlay->alpha(), 0.5, 0.05);
    EXPECT_TRUE(overlay->visible());
    advance(0.55);
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(iconDisposals, 1);
    EXPECT_EQ(loader->game()->getName(), "grey_jasper");
}

// Rapid swipes skip the games between: only the target current when the delayed build fires is
// built; swiping away and back within the delay builds and destroys nothing.
TEST_F(GameLoaderTest, RapidSwipesBuildOnlyTheLastTargetAndAwayAndBackBuildsNothing) {
    struct Case {
        const char* name;
        std::vector<bool> swipesPrevious;  // previousGame (true) or nextGame (false), 0.3 s apart
        std::vector<std::string> built;
        std::optional<std::string> current;
        bool overlayUp;
    };
    const Case cases[] = {
        {"two swipes within 0.6 s",
         {true, true},
         {"destroy noble_hues", "init violet_garnets"},
         "violet_garnets",
         true},
        {"away and back", {true, false}, {}, "noble_hues", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        titleCatalogue();
        makeLoader();
        startAndShow();
        titles.entries.clear();
        for (bool previous : c.swipesPrevious) {
            if (previous) {
                SlotSignals::previousGame.dispatch();
            } else {
                SlotSignals::nextGame.dispatch();
            }
            advance(0.3);
        }
        advance(0.5);
        EXPECT_EQ(titles.entries, c.built);
        EXPECT_EQ(loader->currentGame(), c.current);
        EXPECT_EQ(overlay->visible(), c.overlayUp);
        EXPECT_EQ(loader->isSwitchPending(), c.overlayUp);
        if (c.overlayUp) ready(*c.current);
        advance(1.1);
        EXPECT_FALSE(overlay->visible());
        EXPECT_EQ(layer(), (std::vector<std::string>{"title " + *c.current}));
        minimalLoaderCompletes = 0;
        loader.reset();
        gameLayer->removeChildren();
    }
}

// The swipe order wraps round at both ends of the stored games.
TEST_F(GameLoaderTest, SwipesWrapRoundAtBothEnds) {
    titleCatalogue();
    makeLoader();
    startAndShow();
    SlotSignals::nextGame.dispatch();  // from the first to the last
    EXPECT_EQ(loader->currentGame(), "violet_garnets");
    advance(0.7);
    ready("violet_garnets");
    advance(1.1);
    SlotSignals::previousGame.dispatch();  // from the last to the first
    EXPECT_EQ(loader->currentGame(), "noble_hues");
    EXPECT_EQ(events, (std::vector<std::string>{"nextGame noble_hues>violet_garnets",
                                                "previousGame violet_garnets>noble_hues"}));
}

// With one stored game a swipe leads back to it: nothing is built and the reel taps come back at
// once, also through the real touch area.
TEST_F(GameLoaderTest, AOneGameSwipeBuildsNothingAndGivesTheTapsBackAtOnce) {
    ASSERT_TRUE(pf::gesture::GestureManager::instance().install(stage, 96).ok());
    catalogue({builtIn("grey_jasper")});
    makeLoader();
    startAndShow();
    GameLoader* gameLoader = loader.get();
    auto area = std::make_shared<MainClickArea>(
        MainClickAreaDef{.gameSwitchPending = [gameLoader] { return gameLoader->isSwitchPending(); }});
    stage->addChild(area);
    titles.entries.clear();
    const double x = kStageW / 2;
    const double y = kStageH / 2;
    clock->advance(200);
    stage->dispatchTouch(pf::display::TouchPhase::Began, x, y);
    for (int step = 1; step <= 3; ++step) {
        clock->advance(20);
        stage->dispatchTouch(pf::display::TouchPhase::Moved, x + 100.0 * step / 3, y);
    }
    stage->dispatchTouch(pf::display::TouchPhase::Ended, x + 100, y);
    EXPECT_EQ(events, (std::vector<std::string>{"nextGame grey_jasper>grey_jasper"}));
    EXPECT_TRUE(area->tapEnabled());
    EXPECT_FALSE(overlay->visible());
    advance(1);
    EXPECT_TRUE(titles.entries.empty());
    EXPECT_EQ(layer(), (std::vector<std::string>{"title grey_jasper"}));
    pf::gesture::GestureManager::instance().reset();
}

// A switch request during a switch waits for it to end; the latest request wins. The game layer
// never holds two games, and the start game is not replaced before the start completes.
TEST_F(GameLoaderTest, SwitchRequestsDuringASwitchWaitTheLatestWinsAndOneGameIsInTheLayerAtEveryStep) {
    titleCatalogue();
    catalogue(
        {builtIn("noble_hues"), builtIn("grey_jasper"), builtIn("violet_garnets"), builtIn("osbigsix")});
    GameConfig::registerGameClass("osbigsix",
                                  [this] { return std::make_shared<TestTitle>("osbigsix", &titles, false); });
    makeLoader();
    loader->start();
    SlotSignals::componentLoaded.dispatch("UI");
    SlotSignals::switchGame.dispatch("grey_jasper");  // before the start completes
    EXPECT_EQ(titles.entries, (std::vector<std::string>{"init noble_hues"})) << "the start game stays";
    SlotSignals::componentLoaded.dispatch("PARTICLES");
    ready("noble_hues");
    EXPECT_EQ(minimalLoaderCompletes, 1);
    EXPECT_EQ(titles.entries, (std::vector<std::string>{"init noble_hues", "show noble_hues",
                                                        "destroy noble_hues", "init grey_jasper"}))
        << "the waiting request runs once the start game is shown";
    EXPECT_LE(gameLayer->numChildren(), 1);

    // While grey_jasper builds, two requests come: only the latest runs, after grey_jasper is shown.
    SlotSignals::switchGame.dispatch("violet_garnets");
    SlotSignals::switchGame.dispatch("osbigsix");
    SlotSignals::nextGame.dispatch();  // swipes during a build are ignored
    EXPECT_EQ(titles.count("init violet_garnets"), 0);
    EXPECT_TRUE(layer().empty());
    ready("grey_jasper");
    EXPECT_EQ(titles.count("show grey_jasper"), 1);
    EXPECT_EQ(titles.count("init violet_garnets"), 0);
    EXPECT_EQ(titles.count("init osbigsix"), 1);
    EXPECT_TRUE(layer().empty()) << "grey_jasper left the layer for the queued game";
    ready("osbigsix");
    EXPECT_EQ(layer(), (std::vector<std::string>{"title osbigsix"}));

    // A request during a swipe's slide waits for the swiped game.
    advance(1.1);
    SlotSignals::previousGame.dispatch();  // to noble_hues (wraps)
    SlotSignals::switchGame.dispatch("violet_garnets");
    advance(0.7);
    EXPECT_EQ(titles.count("init violet_garnets"), 0);
    ready("noble_hues");
    EXPECT_EQ(titles.count("init violet_garnets"), 1);
    ready("violet_garnets");
    EXPECT_EQ(layer(), (std::vector<std::string>{"title violet_garnets"}));
    EXPECT_EQ(loader->builtGameIds(), (std::vector<std::string>{"violet_garnets"}));
    EXPECT_EQ(loader->getGameSequenceId(), 5);
    GameConfig::registerGameClass("osbigsix", {});
}

// Requests for games that are not stored are ignored without an event; one before start() chose a
// game asks for the load dialog without a game and does not change the start game; one for the
// game shown releases the selector's icons.
TEST_F(GameLoaderTest, RequestsBeforeStartOrForGamesNotStoredChangeNothing) {
    catalogue({builtIn("noble_hues"), builtIn("grey_jasper"), downloadable("coral_tide", "1.1", false)});
    makeLoader();
    SlotSignals::switchGame.dispatch("grey_jasper");
    ASSERT_EQ(loadDialogs.size(), 1u);
    EXPECT_EQ(loadDialogs[0], nullptr);
    startAndShow();
    EXPECT_EQ(loader->currentGame(), "noble_hues");
    titles.entries.clear();
    events.clear();
    SlotSignals::switchGame.dispatch("coral_tide");
    SlotSignals::switchGame.dispatch("nowhere");
    EXPECT_TRUE(titles.entries.empty());
    EXPECT_TRUE(events.empty());
    SlotSignals::switchGame.dispatch("noble_hues");
    EXPECT_EQ(iconDisposals, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"switchGame noble_hues>noble_hues"}));
    EXPECT_TRUE(titles.entries.empty());
}

// A reload announces the game at once while it is built, rebuilds it (sequence number + 1) after it
// was unloaded, and does nothing harmful before the first game was shown.
TEST_F(GameLoaderTest, AReloadAnnouncesTheBuiltGameRebuildsAnUnloadedOneAndWaitsBeforeTheFirstShow) {
    titleCatalogue();
    makeLoader();
    loader->start();
    loader->start();  // a reload before the first show
    EXPECT_EQ(minimalLoaderCompletes, 0);
    EXPECT_EQ(titles.count("init noble_hues"), 1);
    SlotSignals::componentLoaded.dispatch("UI");
    SlotSignals::componentLoaded.dispatch("PARTICLES");
    ready("noble_hues");
    EXPECT_EQ(minimalLoaderCompletes, 1);

    configsLoaded = 0;
    loader->start();
    EXPECT_EQ(minimalLoaderCompletes, 2) << "at once";
    EXPECT_EQ(configsLoaded, 1);
    EXPECT_EQ(loader->getGameSequenceId(), 1);

    SlotSignals::unloadCurrentGame.dispatch();
    EXPECT_TRUE(layer().empty());
    EXPECT_EQ(loader->game(), nullptr);
    loader->start();
    EXPECT_EQ(minimalLoaderCompletes, 2) << "waits for the rebuilt game";
    EXPECT_EQ(titles.count("init noble_hues"), 2);
    EXPECT_EQ(loader->getGameSequenceId(), 2);
    ready("noble_hues");
    EXPECT_EQ(minimalLoaderCompletes, 3);
    EXPECT_EQ(layer(), (std::vector<std::string>{"title noble_hues"}));

    SlotSignals::resume.dispatch();
    EXPECT_EQ(loader->getGameSequenceId(), 1);
}

// Leaving a free-spin bet level for another game puts the bet index back to 1.
TEST_F(GameLoaderTest, SwitchingOutOfAFreeSpinBetLevelResetsTheBetIndexToOne) {
    titleCatalogue();
    makeLoader();
    startAndShow();
    BetLevelConfig::setBetLevels({100, 200, 500, 1000});
    BetLevelConfig::setBetLevel(3);
    BetLevelConfig::isFreeSpinBetLevel = true;
    SlotSignals::switchGame.dispatch("grey_jasper");
    EXPECT_FALSE(BetLevelConfig::isFreeSpinBetLevel);
    EXPECT_EQ(BetLevelConfig::betLevel(), 1);
    EXPECT_EQ(betLevelUpdates, 1);
}

// The icons the selector or a gift dialog loaded are released on request; a game that finished a
// download joins the swipe order at the end.
TEST_F(GameLoaderTest, DisposingIconsReleasesTheSharedIconLoaderAndADownloadedGameJoinsTheSwipeOrder) {
    titleCatalogue();
    makeLoader();
    pf::core::Signal<> iconsLoaded;
    auto icons =
        std::make_shared<AssetBundleLoader>(std::vector<std::shared_ptr<AssetBundle>>{}, 1, iconsLoaded);
    bundleLoaders->setGameIcons(icons);
    Signals::disposeGameIcons.dispatch();
    EXPECT_EQ(bundleLoaders->getGameIcons(), nullptr);

    auto downloaded = downloadable("coral_tide", "1.1", true);
    SlotSignals::preloadGameComplete.dispatch(downloaded);
    SlotSignals::preloadGameComplete.dispatch(downloaded);
    EXPECT_EQ(loader->playableGames(),
              (std::vector<std::string>{"noble_hues", "grey_jasper", "violet_garnets", "coral_tide"}));
}

// A stored downloaded game that cannot be played (here its stored definition does not read) stops
// counting as stored: the fatal 6001 alert, its files and its "games.json" entry gone, and
// another game fills its place, as the start game or as the game switched to.
class BrokenStoredGameTest : public GameLoaderTest {
protected:
    void SetUp() override {
        GameLoaderTest::SetUp();
        if (IsSkipped()) return;
        pf::core::Clock::setRuntime(runtimeClock);
        FileUtil& files = *FileUtil::getInstance();
        ASSERT_TRUE(
            files.saveBinaryFile("dynamic_resources/games/coral_tide/config.bin", "not a definition"));
        ASSERT_TRUE(files.saveTextFile("games.json",
                                       R"({"coral_tide":{"type":"downloadable","version":"1.1"},)"
                                       R"("lantern_sevens":{"type":"downloadable","version":"1.0"}})"));
        catalogue({broken, builtIn("noble_hues"), builtIn("grey_jasper")});
    }

    void expectForgotten() {
        EXPECT_FALSE(broken->isCurrentVersionLoaded());
        EXPECT_EQ(loader->playableGames(), (std::vector<std::string>{"noble_hues", "grey_jasper"}));
        EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/coral_tide"));
        EXPECT_EQ(FileUtil::getInstance()->readTextFile("games.json").value(),
                  R"({"lantern_sevens":{"type":"downloadable","version":"1.0"}})");
        ASSERT_FALSE(errors->reports.empty());
        EXPECT_TRUE(errors->reports.back().fatal);
        EXPECT_EQ(errors->reports.back().errorId, 6001);
        EXPECT_FALSE(errors->reports.back().retry);
    }

    std::shared_ptr<pf::core::ManualClock> runtimeClock = std::make_shared<pf::core::ManualClock>();
    std::shared_ptr<GameData> broken = downloadable("coral_tide", "1.1", true);
};

TEST_F(BrokenStoredGameTest, AsTheStartGameItGivesWayToTheNextPlayableGame) {
    makeLoader(std::string("coral_tide"));
    loader->start();
    SlotSignals::componentLoaded.dispatch(Components::UI);
    SlotSignals::componentLoaded.dispatch(Components::PARTICLES);
    EXPECT_EQ(minimalLoaderCompletes, 0);
    expectForgotten();

    runtimeClock->fireDue();
    EXPECT_EQ(loader->currentGame(), std::optional<std::string>("noble_hues"));
    ready("noble_hues");
    EXPECT_EQ(minimalLoaderCompletes, 1);
    EXPECT_EQ(layer(), std::vector<std::string>{"title noble_hues"});
    EXPECT_EQ(loader->builtGameIds(), std::vector<std::string>{"noble_hues"});
}

TEST_F(BrokenStoredGameTest, AsTheGameSwitchedToItGivesWayAndTheOverlayGoes) {
    makeLoader(std::string("grey_jasper"));
    startAndShow();
    SlotSignals::switchGame.dispatch("coral_tide");
    expectForgotten();
    EXPECT_TRUE(loader->isSwitchPending());

    // Back to the game the player came from (the linked start game here).
    runtimeClock->fireDue();
    EXPECT_EQ(loader->currentGame(), std::optional<std::string>("grey_jasper"));
    ready("grey_jasper");
    advance(1.1);
    EXPECT_EQ(layer(), std::vector<std::string>{"title grey_jasper"});
    EXPECT_FALSE(loader->isSwitchPending());
    EXPECT_FALSE(overlay->visible());

    // A reload afterwards starts from the game on screen.
    loader->start();
    EXPECT_EQ(loader->currentGame(), std::optional<std::string>("grey_jasper"));
}

}  // namespace
}  // namespace velloran::test
