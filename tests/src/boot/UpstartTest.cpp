/*
 * Runs the whole start-up graph against a Main that just records its calls. The asynchronous work
 * is played by dispatching the start-up signals by hand, and the outcome is read from the recorded
 * calls, the run count of each step, the signals heard and the log. One test delivers the arrivals
 * in hundreds of orders to show that the order does not matter; the others use one fixed order and
 * look at reloads, the first dialog, the splash, start parameters and the report at exit. The
 * signals and several services are global, so a graph has to be destroyed before its signals are
 * renewed.
 */
#include "boot/Upstart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "events/PlayerEvent.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "network/StateBlock.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "tests/src/boot/UpstartTestSupport.h"

namespace velloran::test {
namespace {

using S = UpstartSignals;

// One asynchronous arrival of a first start: the signal, and what must have happened before it
// can come (a server answer comes after its request).
struct Arrival {
    // Points at one of the global signals, so it stays usable for as long as those signals are not
    // replaced.
    UpstartSignal* signal;
    // Asked again before each delivery, since the answer changes as the graph makes its calls.
    std::function<bool()> ready;
};

// Supplies the arrivals of a first start and delivers them in a given order, without ever sending
// an answer ahead of its request.
class UpstartStartTest : public UpstartTest {
protected:
    std::vector<Arrival> arrivals() {
        // Builds a condition that holds once Main has recorded the named call. It reads `main`
        // when it is asked, not when it is built, so it sees calls made by earlier deliveries.
        const auto called = [this](const char* call) {
            return [this, call] { return main.count(call) > 0; };
        };
        const auto always = [] { return true; };
        // An order is a permutation of the positions in this list. The last three entries are
        // answers: login, player and game loader can complete only after the graph has asked for
        // them.
        return {
            {&S::mainInitComplete, always},
            {&S::uiAssetsLoaded, always},
            {&S::themeAssetsLoaded, always},
            {&S::dialogAssetsLoaded, always},
            {&S::configLoaded, always},
            {&S::versionCheckComplete, always},
            {&S::initFacebookComplete, always},
            {&S::handleStartEventComplete, always},
            {&S::storeInitialized, always},
            // The theme's set-up ends with it, once its bundle is there.
            {&S::themeLoaded, [] { return S::themeAssetsLoaded.isDispatched(); }},
            {&S::loginComplete, called("login")},
            {&S::playerLoaded, called("loadPlayer")},
            {&S::minimalLoaderComplete, called("startGameLoader")},
        };
    }

    // Delivers every arrival once, each time the first of `order` that can come now.
    void deliver(std::vector<Arrival> all, const std::vector<std::size_t>& order) {
        std::vector<bool> delivered(all.size(), false);
        for (std::size_t done = 0; done < all.size(); ++done) {
            // Searches from the front each time, so an arrival passed over because it was not
            // ready gets its turn as soon as it is. If `loginComplete` stands first in the order,
            // it is skipped until some other arrival has made the graph call "login", and is then
            // delivered next.
            const auto next = std::find_if(order.begin(), order.end(),
                                           [&](std::size_t i) { return !delivered[i] && all[i].ready(); });
            // Nothing left can come, so the graph is waiting for a request it has not made. The
            // assertion leaves just this function; the caller notices through `HasFailure()`.
            ASSERT_NE(next, order.end()) << "start-up stalled after " << done << " arrivals";
            delivered[*next] = true;
            all[*next].signal->dispatch();
        }
    }
};

// Every step but the two whose signals no first start of a returning player produces (no version
// problem, no welcome dialog) runs exactly once, whatever order the asynchronous work completes in.
TEST_F(UpstartStartTest, EveryArrivalOrderRunsTheSameStepsOnce) {
    // Filled by the first run and used as the measure for all later ones.
    std::map<std::string, int32_t> expected;
    std::vector<std::string> expectedCalls;
    std::vector<std::size_t> order(arrivals().size());
    std::iota(order.begin(), order.end(), 0);
    // A fixed seed gives the same shuffles on each run, so a failing order can be reproduced.
    std::mt19937 shuffle(7);
    int orders = 0;
    // The arrivals in declared order, then in 500 seeded shuffles.
    const auto run = [&](const std::vector<std::size_t>& o) {
        // A fresh graph over fresh signals; the services the steps touch are made anew.
        upstart.reset();
        // Comes after the old graph is gone, because its steps have triggers on the signals that
        // are replaced here.
        UpstartSignals::resetForTests();
        KeepAlive::resetInstance();
        LevelController::resetInstance();
        log->lines.clear();
        // Assigned in place, so the object that the graph and the arrival conditions refer to
        // stays the same while its record becomes empty.
        main = RecordingMain();
        // Four sessions steer clear of the first session's welcome and the third session's rating
        // request, so the start ends at the daily offer.
        installPlayer(4);
        upstart = std::make_unique<Upstart>(main);
        deliver(arrivals(), o);
        std::map<std::string, int32_t> runs = runsByStep();
        std::vector<std::string> calls = main.calls;
        // The order of the calls may differ with the order of the arrivals. Sorting compares which
        // calls were made and how often, and leaves their sequence out.
        std::sort(calls.begin(), calls.end());
        // The first run is checked step by step against fixed counts before it becomes the
        // measure; otherwise all orders could agree on a wrong result.
        if (orders++ == 0) {
            expected = runs;
            expectedCalls = calls;
            for (const auto& [name, count] : runs) {
                const bool unreached = name == "upgradePrompt" || name == "showPickingGame";
                EXPECT_EQ(count, unreached ? 0 : 1) << name;
            }
        }
        EXPECT_EQ(runs, expected);
        EXPECT_EQ(calls, expectedCalls);
        // Lets the loop end at the first bad order instead of repeating the same failure hundreds
        // of times.
        return !HasFailure();
    };
    if (!run(order)) return;
    for (int i = 0; i < 500; ++i) {
        // Shuffles the previous order further, so each order depends on all the ones before it.
        std::shuffle(order.begin(), order.end(), shuffle);
        if (!run(order)) return;
    }
    // Looks at the record of the last order, which the comparisons above have shown to be equal to
    // that of the first.
    EXPECT_EQ(main.count("initAll"), 1);
    EXPECT_EQ(main.count("showDailyOffer"), 1);
}

// Brings a graph through one fixed first start and through reloads, for the tests that care about
// what happens around or after them.
class UpstartGraphTest : public UpstartTest {
protected:
    // A first start of a returning player, up to "done" and the daily offer.
    void start() {
        // A test may have built the graph already, for instance to send it an event before the
        // start. Building it again would lose that state.
        if (!upstart) upstart = std::make_unique<Upstart>(main);
        // The order respects what each arrival depends on: the theme's assets before the theme,
        // and login before the player before the game loader.
        for (UpstartSignal* s :
             {&S::mainInitComplete, &S::uiAssetsLoaded, &S::themeAssetsLoaded, &S::themeLoaded,
              &S::dialogAssetsLoaded, &S::configLoaded, &S::versionCheckComplete, &S::initFacebookComplete,
              &S::loginComplete, &S::playerLoaded, &S::minimalLoaderComplete, &S::handleStartEventComplete,
              &S::storeInitialized}) {
            s->dispatch();
        }
        ASSERT_EQ(main.count("initAll"), 1);
    }
    // What Main's reload does around the graph's reset, the store and the promotion event
    // announcing themselves again before the player record when `storeAndEvent`.
    void reload(bool storeAndEvent) {
        // Resets the graph itself, not the pointer: the same object goes through another round.
        upstart->reset();
        S::initFacebookComplete.dispatch();
        S::loginComplete.dispatch();
        S::configLoaded.dispatch();
        if (storeAndEvent) {
            S::handleStartEventComplete.dispatch();
            S::storeInitialized.dispatch();
        }
        // `minimalLoaderComplete` is not sent here. The tests that use this helper set `gameBuilt`
        // first, and "initAll" then follows without it.
        S::playerLoaded.dispatch();
    }
};

TEST_F(UpstartGraphTest, ConstructionPutsUpTheLoadScreenAndStartsTheBundles) {
    int created = 0;
    // Has to be added before the graph exists, because the signal is dispatched from inside its
    // constructor.
    S::bundleLoadersCreated.add([&] { ++created; });
    upstart = std::make_unique<Upstart>(main);
    EXPECT_EQ(main.calls, (std::vector<std::string>{"createLoader", "setBundleLoaders"}));
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(S::init.isDispatched());
}

TEST_F(UpstartGraphTest, TheGiftsOfAStateBlockReachTheAppOnceTheStartIsDone) {
    int heard = 0;
    SlotSignals::rewardData.add([&heard](const pf::json::Value&) { ++heard; });
    upstart = std::make_unique<Upstart>(main);
    const pf::json::Value block = {{"rewards", pf::json::Value::array({{{"id", "g1"}}})}};
    StateBlock::apply(block);
    // The gift is dropped and not kept for later: after "done" the same block is applied again and
    // the count becomes 1, not 2.
    EXPECT_EQ(heard, 0) << "dropped during the start";
    S::done.dispatch();
    StateBlock::apply(block);
    EXPECT_EQ(heard, 1);
}

TEST_F(UpstartGraphTest, LoadScreenWaitsForTheForeground) {
    // The app is in the background before the graph is built, so the constructor must hold back
    // the load screen and put it up once when the app becomes active.
    pf::runtime::Runtime::instance().notifyDeactivate();
    upstart = std::make_unique<Upstart>(main);
    EXPECT_EQ(main.count("createLoader"), 0);
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_EQ(main.count("createLoader"), 1);
}

TEST_F(UpstartGraphTest, ConfigurationReloadAtFirstStartRunsNoStep) {
    installPlayer(4);
    start();
    // Compares the entire record, so any further call on Main would show, not just a repeated
    // login.
    const std::vector<std::string> before = main.calls;
    S::configLoaded.dispatch();  // the login's second /gameConfig
    EXPECT_EQ(main.calls, before);
}

TEST_F(UpstartGraphTest, ReloadWithTheGameBuiltRunsInitAllOnceAndDoneOnce) {
    installPlayer(4);
    start();
    main.gameBuilt = true;
    // Leaves just the calls of the reload in the record, which allows an exact comparison with
    // their order.
    main.calls.clear();
    int dones = 0;
    // Added after the first start has finished, so it counts the reload's "done" alone.
    S::done.add([&] { ++dones; });
    reload(false);
    EXPECT_EQ(main.calls, (std::vector<std::string>{"login", "initTournamentsHandler", "loadPlayer",
                                                    "startGameLoader", "initAll", "startTournaments"}));
    EXPECT_EQ(dones, 1);
    // The same promotion event is not announced again: no start-up splash or daily offer, also
    // when the store and the event report after the pick.
    S::handleStartEventComplete.dispatch();
    S::storeInitialized.dispatch();
    // The record was cleared before the reload, so a zero covers the reload as well as the two
    // late signals.
    EXPECT_EQ(main.count("showDailyOffer"), 0);
}

TEST_F(UpstartGraphTest, ThreeReloadsLeaveOneSetOfListenersAndOnceOnlyStepsDone) {
    installPlayer(4);
    start();
    main.gameBuilt = true;
    std::vector<std::size_t> listeners;
    // Taken after the first start, when its one-time triggers are used up. If a reload added
    // triggers without removing or using up the old ones, the counts afterwards would be higher.
    for (UpstartSignal* s : S::all()) listeners.push_back(s->numListeners());
    for (int i = 0; i < 3; ++i) reload(true);
    std::vector<std::size_t> after;
    for (UpstartSignal* s : S::all()) after.push_back(s->numListeners());
    EXPECT_EQ(after, listeners);
    const std::map<std::string, int32_t> runs = runsByStep();
    // Steps that set up something lasting must stay at one run through all reloads.
    for (const char* once :
         {"addLoader", "initEventTracker", "initBundleLoaders", "initTheme", "loginToFacebookBecauseOfMerge",
          "initUI", "startControllers", "mergeAccounts"}) {
        EXPECT_EQ(runs.at(once), 1) << once;
    }
    // One run at the first start and one at each of the three reloads makes 4.
    for (const char* again :
         {"login", "loadPlayer", "loadGame", "showWelcomeScreen", "showSplash", "startKeepAlive"}) {
        EXPECT_EQ(runs.at(again), 4) << again;
    }
    EXPECT_EQ(main.count("initAll"), 4);
    EXPECT_EQ(main.count("showDailyOffer"), 4);
    EXPECT_EQ(main.count("createLoader"), 1);
}

TEST_F(UpstartGraphTest, ReloadLoadsThePlayerAtWhicheverOfLoginAndConfigurationComesLast) {
    installPlayer(4);
    start();
    // Both sequences are tried on the same graph. The player must not be loaded after the first of
    // the two signals, and must be loaded exactly once after the second.
    for (bool configFirst : {false, true}) {
        main.calls.clear();
        upstart->reset();
        S::initFacebookComplete.dispatch();
        (configFirst ? S::configLoaded : S::loginComplete).dispatch();
        EXPECT_EQ(main.count("loadPlayer"), 0);
        (configFirst ? S::loginComplete : S::configLoaded).dispatch();
        EXPECT_EQ(main.count("loadPlayer"), 1) << configFirst;
        // Plays the answers for this round, so that the second pass resets a graph that has moved
        // beyond loading the player.
        S::playerLoaded.dispatch();
        S::minimalLoaderComplete.dispatch();
    }
}

// After "done": the first session's welcome, the connect reward, or straight on to the pick.
struct WelcomeCase {
    const char* name;
    int32_t sessions;
    // Whether the account is connected to Facebook when the start begins.
    bool connected;
    std::vector<std::string> expected;  // calls and signals, in order
};

// Builds on the graph fixture for its fixed start, and adds the table of cases.
class WelcomeScreenTest : public UpstartGraphTest, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(WelcomeScreenTest, ChoosesTheFirstDialog) {
    const WelcomeCase& c = GetParam();
    installPlayer(c.sessions);
    // Set before the start, since the choice between the dialogs is made while the start runs.
    GameConfig::getInstance().connectedWithFacebook = c.connected;
    std::vector<std::string> seen;
    // Keeps just the action's name, which is enough to tell the first session's "newPlayer" entry.
    SlotSignals::sendToLoggly.add(
        [&](const std::string& action, const pf::json::Value&) { seen.push_back(action); });
    SlotSignals::showFacebookReward.add([&] { seen.push_back("showFacebookReward"); });
    S::pickingGameComplete.add([&] { seen.push_back("pickingGameComplete"); });
    start();
    // Signals are recorded as they come, while this call is added afterwards. Its place at the end
    // of `seen` therefore does not prove that it came after the signals.
    for (const std::string& call : main.calls) {
        if (call == "showWelcomeDialog") seen.push_back(call);
    }
    EXPECT_EQ(seen, c.expected);
}

// The first session is also connected, which shows that the welcome wins over the connect reward.
// Only the returning guest reaches `pickingGameComplete` at once; in the other two cases it must
// not be heard during the start.
INSTANTIATE_TEST_SUITE_P(Table, WelcomeScreenTest,
                         ::testing::Values(WelcomeCase{.name = "FirstSession",
                                                       .sessions = 1,
                                                       .connected = true,
                                                       .expected = {"newPlayer", "showWelcomeDialog"}},
                                           WelcomeCase{.name = "JustConnected",
                                                       .sessions = 5,
                                                       .connected = true,
                                                       .expected = {"showFacebookReward"}},
                                           WelcomeCase{.name = "ReturningGuest",
                                                       .sessions = 5,
                                                       .connected = false,
                                                       .expected = {"pickingGameComplete"}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The one start-up splash, the first matching branch.
struct SplashCase {
    const char* name;
    bool reward = false;
    // The default is neither the first nor the third session, so a case that sets nothing else
    // falls through to the daily offer.
    int32_t sessions = 5;
    bool eventSplash = false;
    // Without a value the splash may be shown any number of times.
    std::optional<int32_t> splashLimit = std::nullopt;
    double splashShown = 0;
    bool notLoadedGame = false;
    std::string expected;
};

// Uses the graph fixture's start and varies what is waiting to be shown when it ends.
class SplashTest : public UpstartGraphTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTest, ShowsOneThing) {
    const SplashCase& c = GetParam();
    installPlayer(c.sessions);
    // This is static and outlasts the graph, which is why the test also checks at the end that no
    // reward is left behind.
    if (c.reward) Upstart::startReward = "gift-7";
    if (c.notLoadedGame)
        main.notLoadedGame = std::make_shared<GameData>("linked", "downloadable", "1.0", std::nullopt);
    std::vector<std::string> seen;
    SlotSignals::getReward.add([&](const std::string& id, bool) { seen.push_back("getReward " + id); });
    SlotSignals::askForRating.add(
        [&](const std::string& context) { seen.push_back("askForRating " + context); });
    SlotSignals::createEvent.add([&](const std::string& kind, const std::shared_ptr<PlayerEvent>&) {
        seen.push_back("createEvent " + kind);
    });
    SlotSignals::showGameLoadDialog.add(
        [&](const std::shared_ptr<GameData>&) { seen.push_back("showGameLoadDialog"); });
    SlotSignals::event.add([&](const std::shared_ptr<PlayerEvent>&) { seen.push_back("event"); });
    // Built before the event is sent below, so that the graph is there to hear `setStartEvent`.
    // The later `start()` then uses this graph.
    upstart = std::make_unique<Upstart>(main);
    if (c.eventSplash) {
        auto event = std::make_shared<PlayerEvent>();
        event->id = "summer";
        // "splash" among the features is what makes the event a candidate for the start-up splash.
        event->features = {"sale", "splash"};
        event->splashDisplayCount = c.splashLimit;
        // The count is stored under the event's id, so both places have to use "summer" for the
        // limit to apply.
        UserPreferences::getInstance().updateEventDisplayCount("summer", c.splashShown);
        SlotSignals::setStartEvent.dispatch(event);
    }
    start();
    // Added after the signals, because it is a call on Main and not something the listeners above
    // can hear.
    if (main.count("showDailyOffer") > 0) seen.push_back("showDailyOffer");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), c.expected);
    // One entry means that one thing was shown. An event whose splash has reached its limit leaves
    // one more entry ahead of the daily offer, which makes 2.
    EXPECT_EQ(seen.size(), c.expected == "showDailyOffer" && c.eventSplash ? 2u : 1u);
    EXPECT_FALSE(Upstart::startReward.has_value());
}

// Several cases meet more than one condition to fix the precedence. The reward comes in the third
// session and still beats the rating request, and the rating beats a waiting event splash. With a
// limit of 2, a splash shown once is shown again, while one shown twice gives way to the daily
// offer.
INSTANTIATE_TEST_SUITE_P(
    Table, SplashTest,
    ::testing::Values(
        SplashCase{.name = "StartReward", .reward = true, .sessions = 3, .expected = "getReward gift-7"},
        SplashCase{.name = "RatingAtTheThirdSession",
                   .sessions = 3,
                   .eventSplash = true,
                   .expected = "askForRating startup"},
        SplashCase{.name = "EventSplash", .eventSplash = true, .expected = "createEvent splash"},
        SplashCase{.name = "EventSplashBelowItsLimit",
                   .eventSplash = true,
                   .splashLimit = 2,
                   .splashShown = 1,
                   .expected = "createEvent splash"},
        SplashCase{.name = "EventSplashShownOftenEnough",
                   .eventSplash = true,
                   .splashLimit = 2,
                   .splashShown = 2,
                   .expected = "showDailyOffer"},
        SplashCase{.name = "LinkedGameNotStored", .notLoadedGame = true, .expected = "showGameLoadDialog"},
        SplashCase{.name = "DailyOffer", .expected = "showDailyOffer"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Start parameters are static, and each one given is both stored and sent out during the call,
// without waiting for a start.
TEST_F(UpstartGraphTest, StartParametersAreKeptAndRequestedAtOnceInOrder) {
    std::vector<std::string> seen;
    SlotSignals::getReward.add([&](const std::string& id, bool) { seen.push_back("reward " + id); });
    SlotSignals::switchGame.add([&](const std::string& id) { seen.push_back("game " + id); });
    SlotSignals::updatePromoCode.add([&](const std::string& code) { seen.push_back("promo " + code); });
    Upstart::setStartParameters({.reward = "r1", .game = "g1", .promoCode = "p1"});
    // Fields without a value neither send a request nor erase what was stored: the reward stays
    // "r1" and the code "p1", while the game changes to "g2".
    Upstart::setStartParameters({.reward = std::nullopt, .game = "g2", .promoCode = std::nullopt});
    EXPECT_EQ(seen, (std::vector<std::string>{"reward r1", "game g1", "promo p1", "game g2"}));
    EXPECT_EQ(Upstart::startReward, "r1");
    EXPECT_EQ(Upstart::startGame, "g2");
    EXPECT_EQ(Upstart::startPromoCode, "p1");
}

TEST_F(UpstartGraphTest, ExitLogsTheStepsThatNeverRanWithWhatTheyWaitFor) {
    upstart = std::make_unique<Upstart>(main);
    // Login, player and game loader are left out along with the version check, so the report has
    // several missing signals to name.
    for (UpstartSignal* s : {&S::mainInitComplete, &S::uiAssetsLoaded, &S::themeAssetsLoaded, &S::themeLoaded,
                             &S::dialogAssetsLoaded, &S::configLoaded, &S::initFacebookComplete}) {
        s->dispatch();
    }
    // No versionCheckComplete: the merge check, the UI and all after them hold.
    EXPECT_TRUE(log->has("DEBUG", "Execute initTheme"));
    // Cancels the default handling of the exit, so that the test can go on and read the log.
    pf::runtime::Runtime::instance().exiting.add(
        [](pf::runtime::ExitingEvent& event) { event.preventDefault(); });
    pf::runtime::Runtime::instance().notifyExiting();
    EXPECT_TRUE(log->has("WARN", "loginToFacebookBecauseOfMerge waits for versionCheckComplete"))
        << log->all();
    // The missing version check shows up indirectly here. The merge step cannot run, so its own
    // signal is absent, and each step names just the signals it waits for directly.
    EXPECT_TRUE(log->has("WARN", "initUI waits for checkedMergedAccounts"));
    // Lists the requirements still missing and leaves out those that have arrived.
    EXPECT_TRUE(
        log->has("WARN", "initAll waits for versionCheckComplete, minimalLoaderComplete, playerLoaded"));
    // A step that has run must not be reported, even though the start as a whole is unfinished.
    EXPECT_FALSE(log->has("WARN", "initTheme waits"));
}

}  // namespace
}  // namespace velloran::test
