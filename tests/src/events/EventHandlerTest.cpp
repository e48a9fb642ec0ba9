/*
 * Drives the event handler and the splash factory through the same signals the app uses, and
 * checks the order of what they send as well as the state they leave. A test dispatches a parsed
 * record or the no-event signal; where art is involved it then pumps network and clocks by hand
 * until an expected signal turns up in `heard`. The handler is a singleton and the start-up and
 * welcome flags are global, so a flag left set would reach the next test. Loops that feed the
 * handler reset it for each case or use fresh ids, because a repeated id changes nothing.
 */
#include "events/EventHandler.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssets.h"
#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "error/ErrorIds.h"
#include "events/EventFactory.h"
#include "events/IEventImageLoader.h"
#include "events/PlayerEvent.h"
#include "events/SplashEvent.h"
#include "platform/anim/FrameClock.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/PopUpManager.h"
#include "preferences/UserPreferences.h"
#include "tests/src/ui/UiTestSupport.h"
#include "tests/support/DevServer.h"
#include "theme/ThemeAssets.h"
#include "time/Ticker.h"

namespace velloran::test {
namespace {

using json = nlohmann::json;

// The handler over the app's three bundle loaders, on a real stage, downloading the generated
// promotion art from the stand-in content server. Every signal the handler sends is written to
// `heard`, in order.
class EventHandlerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for
        // here; otherwise the rest would be built on a stage that may not exist.
        if (IsSkipped()) return;
        server =
            std::make_unique<DevServer>(DevServerOptions{.contentDir = DevServer::generatedContentDir()});
        // The base URL is known only once the server exists, hence the order. With this prefix the
        // ui.pack of summer_event is requested as /content/event_resources/summer_event/ui.pack,
        // the form of path the fault tests use.
        LoadUtil::getInstance()->init(server->baseUrl() + "/content");
        appLoaders = std::make_shared<AssetBundleLoaders>();
        appLoaders->setTheme(holder->getTheme());
        appLoaders->setUi(
            startLoader({std::make_shared<AssetBundle>(UIAssets::ASSET_NAME, UIAssets::UIAsset, 1.0)}, 1.0)
                .loader);
        appLoaders->setDialogs(startLoader({std::make_shared<AssetBundle>(DialogAssets::ASSET_NAME,
                                                                          DialogAssets::DialogAsset, 1.0)},
                                           1.0)
                                   .loader);
        // Attached last, so that nothing sent while the loaders start ends up in `heard`.
        listen();
    }

    // The order matters: the listeners capture this fixture while the signals are static and
    // outlive it, so they go first. Factory and handler follow while the loaders and the network
    // still exist, and the client is dropped before the server it talks to.
    void TearDown() override {
        listeners.disconnectAll();
        factory.reset();
        EventHandler::resetForTests();
        pf::net::HttpClient::setInstance(nullptr);
        server.reset();
        UiTest::TearDown();
    }

    void listen() {
        // Keeps the bare pointer, not a copy, which is fine for the string literals passed below
        // but would dangle for a temporary string.
        const auto note = [this](const char* name) { return [this, name] { heard.emplace_back(name); }; };
        listeners += SlotSignals::updateDiscount.add(note("updateDiscount"));
        listeners += SlotSignals::updateLevelBoost.add(note("updateLevelBoost"));
        listeners += SlotSignals::splashEventStarted.add(note("splashEventStarted"));
        listeners += SlotSignals::splashEventEnded.add(note("splashEventEnded"));
        listeners += SlotSignals::cleanUITextures.add(note("cleanUITextures"));
        listeners += SlotSignals::cleanDialogTextures.add(note("cleanDialogTextures"));
        listeners += SlotSignals::themeAssetsOverride.add(note("themeAssetsOverride"));
        listeners += SlotSignals::uiAssetsOverride.add(note("uiAssetsOverride"));
        listeners += UpstartSignals::handleStartEventComplete.add(note("handleStartEventComplete"));
        listeners += SlotSignals::createEvent.add(
            [this](const std::string& kind, const std::shared_ptr<PlayerEvent>& e) {
                // The kind and the id become part of the entry, so a splash for A is heard as
                // "createEvent splash A"; heardCount compares whole entries and would not find it
                // under "createEvent".
                heard.push_back("createEvent " + kind + " " + (e ? e->id : "null"));
            });
        listeners += SlotSignals::setStartEvent.add([this](const std::shared_ptr<PlayerEvent>& e) {
            heard.push_back("setStartEvent " + (e ? e->id : "null"));
        });
    }

    EventHandler& handler() { return EventHandler::getInstance(); }
    void initHandler() { handler().init(appLoaders); }

    // Start-up is over unless a test says it waits.
    static void startupDone() { UpstartSignals::handleStartEventComplete.setIsDispatched(true); }

    // The bare handler() call is there for its effect: after a reset it brings the singleton back
    // before the dispatch, since a signal sent with nobody listening would be lost.
    void send(const json& record) {
        handler();
        SlotSignals::event.dispatch(PlayerEvent::fromJson(record));
    }
    void sendNone() {
        handler();
        SlotSignals::noEvent.dispatch();
    }

    // A sale at 1.5 with the given files as its art. The inner braces around "sale" make a JSON
    // array of one text, which is the form a feature list needs.
    static json summer(const std::string& id, std::vector<std::string> files) {
        return {{"id", id},
                {"graphics", "summer_event"},
                {"graphicsResources", files},
                {"features", {"sale"}},
                {"sale_multiplier", 1.5}};
    }

    // Polls the network and the frame clocks until done() or a few seconds of real time.
    bool pumpUntil(const std::function<bool()>& done, int realMs = 8000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        // The condition is tested before the deadline and before any polling, so one that already
        // holds returns true without touching the network. A false result means time ran out,
        // which callers turn into a failure with ASSERT_TRUE.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pf::net::HttpClient::instance().poll();
            clock->fireDue();
            // Each turn moves animations on by a sixtieth of a second but sleeps for about a
            // millisecond, so tweens finish well ahead of real time while downloads still get real
            // time to arrive.
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The condition can't come true, so the whole time is used up. It serves to show that
    // something does not happen, and its cost is added to each run.
    void pumpFor(int realMs) {
        pumpUntil([] { return false; }, realMs);
    }
    // True for at least `count` entries. Tests that need an exact number count the entries
    // themselves or compare the whole list.
    bool heardCount(const std::string& name, std::size_t count) const {
        return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), name)) >= count;
    }
    // Asks which factory supplies the event badge. While an event's ui pack is installed that is a
    // different factory from the app's own; without one both lookups give the same pointer.
    bool uiOverridden() const {
        const auto& loader = appLoaders->getUi();
        return loader->getFactoryWithAsset(UIAssets::ASSET_NAME, "export/event_badge") !=
               loader->getFactory(UIAssets::ASSET_NAME);
    }

    std::unique_ptr<DevServer> server;
    std::shared_ptr<AssetBundleLoaders> appLoaders;
    // Stays null outside SplashTest, so in the other tests a splash request is recorded but opens
    // no dialog.
    std::unique_ptr<EventFactory> factory;
    std::vector<std::string> heard;
    pf::core::ConnectionSet listeners;
};

// Feature switching, start signals and splash requests, for events that list no art.
struct Step {
    // Steps of one case share one handler, so what a step expects depends on the steps before it.
    json answer;  // null: an answer without an event
    bool reload = false;
    std::vector<std::string> expected;
};
struct SequenceCase {
    const char* name;
    // True leaves handleStartEventComplete marked as not yet sent, which makes the handler owe the
    // start signals.
    bool startupWaits = false;
    bool welcomeShown = false;
    std::vector<Step> steps;
};

// What a new event sends before its own features go on. All three come even from a fresh handler
// with nothing switched on, unlike an answer without an event, which reports just the features
// that were on.
const std::vector<std::string> kAllOff = {"updateDiscount", "updateLevelBoost", "splashEventEnded"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(EventHandlerTest, SignalSequences) {
    const json all = {{"id", "A"},
                      {"features", {"splash", "sale", "level_boost"}},
                      {"sale_multiplier", 2},
                      {"level_boost_multiplier", 3}};
    json allB = all;
    allB["id"] = "B";
    // Same id as `all` but fewer features and another multiplier: if the handler compared contents
    // instead of ids, the second step would send signals.
    json repeatA = {{"id", "A"}, {"features", {"splash"}}, {"sale_multiplier", 9}};
    // The lists are compared whole, so an extra signal fails as surely as a missing one. In the
    // last case the record names level_boost before sale, yet updateDiscount comes first: the
    // order is the handler's, not the record's. Its splash was never on, so the switching off has
    // no splashEventEnded. Where no welcome dialog was shown, splashEventStarted comes without a
    // createEvent.
    const SequenceCase cases[] = {
        {.name = "a repeated id changes nothing, even with other features",
         .steps = {{.answer = all,
                    .expected =
                        concat(kAllOff, {"splashEventStarted", "updateDiscount", "updateLevelBoost"})},
                   {.answer = repeatA, .expected = {}}}},
        {.name = "a new id switches the old off and the new on, splash first; the splash is asked for after "
                 "a welcome dialog",
         .welcomeShown = true,
         .steps = {{.answer = all,
                    .expected = concat(kAllOff, {"splashEventStarted", "createEvent splash A",
                                                 "updateDiscount", "updateLevelBoost"})},
                   {.answer = allB,
                    .expected = concat(kAllOff, {"splashEventStarted", "createEvent splash B",
                                                 "updateDiscount", "updateLevelBoost"})}}},
        {.name = "no event at start-up gives the start signals at once; later ones change nothing",
         .startupWaits = true,
         .steps = {{.answer = nullptr, .expected = {"setStartEvent null", "handleStartEventComplete"}},
                   {.answer = nullptr, .expected = {}}}},
        {.name = "a start event without art: the start signals once its features are on",
         .startupWaits = true,
         .steps = {{.answer = all,
                    .expected = concat(kAllOff, {"splashEventStarted", "updateDiscount", "updateLevelBoost",
                                                 "setStartEvent A", "handleStartEventComplete"})},
                   {.answer = all,
                    .reload = true,
                    .expected = {"setStartEvent A", "handleStartEventComplete"}},
                   {.answer = all, .expected = {}}}},
        {.name = "an answer without an event switches off what is on, in the order sale, splash, level boost",
         .steps = {{.answer = {{"id", "A"}, {"features", {"level_boost", "sale"}}},
                    .expected = concat(kAllOff, {"updateDiscount", "updateLevelBoost"})},
                   {.answer = nullptr, .expected = {"updateDiscount", "updateLevelBoost"}},
                   {.answer = nullptr, .expected = {}}}},
    };
    for (const SequenceCase& c : cases) {
        EventHandler::resetForTests();
        // Set after the reset and before any record is sent, because the handler's answer depends
        // on both flags at the time the event arrives.
        UpstartSignals::handleStartEventComplete.setIsDispatched(!c.startupWaits);
        UpstartSignals::welcomeScreenShown.setIsDispatched(c.welcomeShown);
        initHandler();
        int index = 0;
        for (const Step& step : c.steps) {
            // A reload is start-up running again with the handler still holding its event: the
            // same id then brings the start signals alone, with no feature switched again.
            if (step.reload) UpstartSignals::handleStartEventComplete.setIsDispatched(false);
            // Cleared for each step, so a step is held to its own signals and not to those of init
            // or of earlier steps.
            heard.clear();
            if (step.answer.is_null()) {
                sendNone();
            } else {
                send(step.answer);
            }
            EXPECT_EQ(heard, step.expected) << c.name << ", step " << index;
            ++index;
        }
    }
    // The flag is global; left set, it would make a splash open in later tests that expect none.
    UpstartSignals::welcomeScreenShown.setIsDispatched(false);
}

// One value feeds both multipliers. A text, a negative number, zero and null all have to end as 1,
// since a price or level boost multiplied by them would be wiped out or turned round.
TEST_F(EventHandlerTest, MultipliersWithoutAPositiveNumberRunAtOne) {
    struct Case {
        const char* name;
        json value;
        double expected;
    };
    const Case cases[] = {
        {.name = "a number", .value = 1.5, .expected = 1.5},
        {.name = "absent", .value = nullptr, .expected = 1},
        {.name = "a text that is no number", .value = "lots", .expected = 1},
        {.name = "negative", .value = -2, .expected = 1},
        {.name = "zero", .value = 0, .expected = 1},
    };
    startupDone();
    initHandler();
    // Raised for each record, because an id the handler already has would be ignored and the
    // former multiplier would be read again.
    int id = 0;
    for (const Case& c : cases) {
        json record = {{"id", std::to_string(++id)},
                       {"features", {"sale", "level_boost"}},
                       {"sale_multiplier", c.value},
                       {"level_boost_multiplier", c.value}};
        send(record);
        EXPECT_TRUE(handler().isFeatureActive("sale")) << c.name;
        EXPECT_DOUBLE_EQ(handler().getSaleMultiplier(), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(handler().getLevelBoostMultiplier(), c.expected) << c.name;
        // Read through the interface as well, to show that both accessors reach the same handler.
        EXPECT_DOUBLE_EQ(IEventHandler::getInstance().getSaleMultiplier(), c.expected)
            << "what the store reads";
    }
    send({{"id", "title"}, {"features", {"sale"}}, {"sale_title", "HOT"}, {"sale_title_color", "#12AB9F"}});
    EXPECT_EQ(handler().getSaleTitle(), "HOT");
    EXPECT_EQ(handler().getSaleTitleColor(), 0x12AB9Fu);
    // Ending the sale puts the multipliers back to 1 and drops the countdown but leaves the title
    // text alone.
    sendNone();
    EXPECT_DOUBLE_EQ(handler().getSaleMultiplier(), 1);
    EXPECT_DOUBLE_EQ(handler().getLevelBoostMultiplier(), 1);
    EXPECT_FALSE(handler().saleTicker());
    EXPECT_EQ(handler().getSaleTitle(), "HOT") << "kept when the sale ends";
}

TEST_F(EventHandlerTest, ASaleWhoseEndHasPassedEndsWithItsCountdown) {
    startupDone();
    initHandler();
    // The difference is local time minus server time, so subtracting it gives the server's clock,
    // in milliseconds, which endTime is measured against. With a local 10000 and a difference of
    // 300, the server is at 9700 and the sale ends at 12200.
    const double serverNow = static_cast<double>(clock->wallMs()) - ClientConfig::serverTimeDiff;
    send({{"id", "short"}, {"features", {"sale"}}, {"sale_multiplier", 2}, {"endTime", serverNow + 2500}});
    ASSERT_TRUE(handler().saleTicker());
    heard.clear();
    // The end lies 2500 ms ahead: after the first 2000 there are 500 left, after the second it is
    // 1500 past. The single updateDiscount covers both runs, so the countdown must not announce
    // itself while it ticks.
    run(2000);
    EXPECT_TRUE(handler().isFeatureActive("sale")) << "still on with time left";
    run(2000);
    EXPECT_FALSE(handler().isFeatureActive("sale"));
    EXPECT_FALSE(handler().saleTicker());
    EXPECT_DOUBLE_EQ(handler().getSaleMultiplier(), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"updateDiscount"});
    // Only the sale feature ends with its time; the handler goes on holding the event, so the same
    // id sent again still counts as a repeat.
    ASSERT_TRUE(handler().event()) << "the event itself stays";
}

struct PassCase {
    const char* name;
    std::vector<std::string> files;
    // Compared with a sorted copy of what was heard, so the names have to be listed
    // alphabetically.
    std::vector<std::string> installSignals;  // each once, in any order (the network decides)
};

TEST_F(EventHandlerTest, OverridePassesEndWithOneUiAssetsOverrideAndThenTheStartSignals) {
    // The png in the first case is no pack: four files are listed, but the pass makes three
    // downloads and sends three install signals.
    const PassCase cases[] = {
        {.name = "ui, dialogs and theme",
         .files = {"ui.pack", "dialogs.pack", "theme.pack", "store_v2.png"},
         .installSignals = {"cleanDialogTextures", "cleanUITextures", "themeAssetsOverride"}},
        {.name = "theme only", .files = {"theme.pack"}, .installSignals = {"themeAssetsOverride"}},
    };
    int id = 0;
    for (const PassCase& c : cases) {
        EventHandler::resetForTests();
        UpstartSignals::handleStartEventComplete.setIsDispatched(false);
        initHandler();
        heard.clear();
        const std::string eventId = "pass" + std::to_string(++id);
        send(summer(eventId, c.files));
        // Read before anything is pumped, while the downloads are still outstanding.
        EXPECT_EQ(handler().passDownloads(), static_cast<int>(c.installSignals.size())) << c.name;
        EXPECT_FALSE(heardCount("handleStartEventComplete", 1)) << c.name << ": start-up waits for the art";
        ASSERT_TRUE(pumpUntil([&] { return heardCount("handleStartEventComplete", 1); })) << c.name;
        // Switching off and on, then the installs, then the end of the pass.
        const std::vector<std::string> head(heard.begin(), heard.begin() + 4);
        // The first three entries switch everything off and the fourth switches the sale on. With
        // three packs the full list has ten entries: these four, three installs and the closing
        // three.
        EXPECT_EQ(head, concat(kAllOff, {"updateDiscount"})) << c.name;
        // Downloads finish in whatever order the network gives, so the middle part is sorted; the
        // parts before and after it are compared in the order heard.
        std::vector<std::string> installs(heard.begin() + 4, heard.end() - 3);
        std::sort(installs.begin(), installs.end());
        EXPECT_EQ(installs, c.installSignals) << c.name;
        const std::vector<std::string> tail(heard.end() - 3, heard.end());
        // The start signals come last, so whoever waits for start-up finds the art already in
        // place.
        EXPECT_EQ(tail, (std::vector<std::string>{"uiAssetsOverride", "setStartEvent " + eventId,
                                                  "handleStartEventComplete"}))
            << c.name;
        EXPECT_TRUE(errors->reports.empty()) << c.name;
        // The one case with more than one file is also the one that carries ui.pack; a theme alone
        // leaves the ui factory as it was.
        if (c.files.size() > 1) {
            EXPECT_TRUE(uiOverridden());
        }
        sendNone();
        EXPECT_FALSE(uiOverridden()) << c.name << ": an answer without an event takes the art away";
    }
    // The stored pack outlives its event: the answers without an event above took the art off the
    // loaders but left this file.
    EXPECT_TRUE(FileUtil::getInstance()->exists("overrideTHEME_ASSET_NAME.pack"));
}

TEST_F(EventHandlerTest, AContextLossRemovesTheArtAndInstallsItAgain) {
    startupDone();
    initHandler();
    send(summer("ctx", {"ui.pack"}));
    ASSERT_TRUE(pumpUntil([&] { return heardCount("uiAssetsOverride", 1); }));
    EXPECT_TRUE(uiOverridden());
    // Kept to show that the context loss opens a new pass, which is how downloads of the former
    // one can be told apart.
    const uint64_t pass = handler().passNumber();
    heard.clear();
    stage->notifyContextCreated();
    // Checked before any pumping: the removal happens within the notification itself, while the
    // new install has to wait for the network.
    EXPECT_EQ(heard, (std::vector<std::string>{"cleanUITextures", "uiAssetsOverride"})) << "the removal";
    EXPECT_GT(handler().passNumber(), pass);
    // Waits for two because the removal already sent the first; waiting for one would return at
    // once, before the art is back.
    ASSERT_TRUE(pumpUntil([&] { return heardCount("uiAssetsOverride", 2); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"cleanUITextures", "uiAssetsOverride", "cleanUITextures",
                                               "uiAssetsOverride"}));
    EXPECT_TRUE(uiOverridden());

    // The next event: its pass also ends with exactly one uiAssetsOverride after the removal's.
    heard.clear();
    send(summer("ctx2", {"ui.pack"}));
    ASSERT_TRUE(pumpUntil([&] { return heardCount("uiAssetsOverride", 2); }));
    // Two have been heard by now, one from removing the old art and one from the end of the pass.
    // The extra time gives a surplus third one the chance to show up before the exact count.
    pumpFor(200);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "uiAssetsOverride"), 2);

    // A new context without an event does nothing.
    sendNone();
    heard.clear();
    stage->notifyContextCreated();
    EXPECT_TRUE(heard.empty());
}

// Three ways for one of two packs to go wrong, with one outcome: the other pack is installed, the
// pass still ends once, a single non-fatal report is made and the start signals follow.
TEST_F(EventHandlerTest, AFailedDownloadIsLeftOutAndReportedAndStartUpGoesOn) {
    struct Case {
        const char* name;
        std::function<void(DevServer&)> fault;
    };
    const std::string dialogsPath = "/content/event_resources/summer_event/dialogs.pack";
    const Case cases[] = {
        {.name = "404", .fault = [&](DevServer& s) { s.fail(dialogsPath, 404); }},
        {.name = "cut off", .fault = [&](DevServer& s) { s.drop(dialogsPath); }},
        {.name = "undecodable",
         .fault =
             [&](DevServer& s) {
                 // The transfer itself succeeds with status 200, so the failure shows only when
                 // the bytes are opened as a bundle; it is still reported as a download error and
                 // nothing is stored.
                 s.respond(dialogsPath, 200, "not a bundle", DevServer::untilCleared,
                           "application/octet-stream");
             }},
    };
    int id = 0;
    for (const Case& c : cases) {
        EventHandler::resetForTests();
        UpstartSignals::handleStartEventComplete.setIsDispatched(false);
        errors->reports.clear();
        // Takes away the former case's fault, which may stay in force until cleared and would
        // otherwise hide the one set next.
        server->clear();
        c.fault(*server);
        initHandler();
        heard.clear();
        const std::string eventId = "failed" + std::to_string(++id);
        send(summer(eventId, {"ui.pack", "dialogs.pack"}));
        ASSERT_TRUE(pumpUntil([&] { return heardCount("handleStartEventComplete", 1); })) << c.name;
        EXPECT_TRUE(heardCount("cleanUITextures", 1)) << c.name;
        EXPECT_FALSE(heardCount("cleanDialogTextures", 1)) << c.name << ": nothing installed for it";
        // Exactly one: the failed pack counts as finished, so the pass neither hangs on it nor
        // ends twice.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "uiAssetsOverride"), 1) << c.name;
        EXPECT_TRUE(uiOverridden()) << c.name;
        ASSERT_EQ(errors->reports.size(), 1u) << c.name;
        EXPECT_EQ(errors->reports[0].errorId, ErrorIds::DOWNLOAD_ERROR) << c.name;
        EXPECT_FALSE(errors->reports[0].fatal);
        EXPECT_FALSE(FileUtil::getInstance()->exists("overrideDIALOG_ASSET_NAME.pack"))
            << c.name << ": never stored";
        // The loaders are shared by all cases and a handler reset does not replace them. Taking
        // the art off here makes the next uiOverridden() depend on that case's own install.
        sendNone();
    }
}

// The second event arrives while the first one's pack is still on its way, so the late answer
// belongs to a pass that is over. It must install nothing and is not an error either.
TEST_F(EventHandlerTest, ADownloadOfAnEarlierPassInstallsNothing) {
    startupDone();
    initHandler();
    server->delay("/content/event_resources/summer_event/ui.pack", 400, 1);
    send(summer("slow", {"ui.pack"}));
    send({{"id", "quick"}, {"features", {"sale"}}});
    // Cleared after both events, so their switching signals don't count and the list has to stay
    // empty.
    heard.clear();
    // Longer than the delay of 400, so the late pack does arrive within the test; a shorter time
    // would pass without proving anything.
    pumpFor(900);
    EXPECT_TRUE(heard.empty()) << "the late download dispatched something";
    EXPECT_FALSE(uiOverridden());
    EXPECT_TRUE(errors->reports.empty());
}

// Without init there are no loaders to install into. Features can go on regardless, but the art
// and the start signals that wait for it are put off until init supplies them.
TEST_F(EventHandlerTest, AnEventBeforeInitIsKeptAndItsArtFetchedAtInit) {
    UpstartSignals::handleStartEventComplete.setIsDispatched(false);
    send(summer("early", {"ui.pack"}));
    EXPECT_TRUE(handler().isFeatureActive("sale")) << "its features are on at once";
    EXPECT_FALSE(heardCount("handleStartEventComplete", 1)) << "start-up waits for the art";
    // Time enough for a download that should not have begun to show itself before init is called.
    pumpFor(100);
    EXPECT_FALSE(heardCount("cleanUITextures", 1));
    heard.clear();
    initHandler();
    ASSERT_TRUE(pumpUntil([&] { return heardCount("handleStartEventComplete", 1); }));
    // No feature signals here: they were sent with the event, and init adds just the art and what
    // follows from it.
    EXPECT_EQ(heard, (std::vector<std::string>{"cleanUITextures", "uiAssetsOverride", "setStartEvent early",
                                               "handleStartEventComplete"}));
    EXPECT_TRUE(uiOverridden());
}

TEST_F(EventHandlerTest, AReloadWhileTheArtLoadsGivesTheStartSignalsWhenItIsIn) {
    UpstartSignals::handleStartEventComplete.setIsDispatched(true);
    initHandler();
    send(summer("loading", {"ui.pack"}));
    UpstartSignals::handleStartEventComplete.setIsDispatched(false);  // a reload
    heard.clear();
    send(summer("loading", {"ui.pack"}));
    // The repeated id switches nothing, and the start signals are held back because the pass is
    // still running. The list checked below has one install, so the reload joined that pass and
    // did not start another.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(pumpUntil([&] { return heardCount("handleStartEventComplete", 1); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"cleanUITextures", "uiAssetsOverride", "setStartEvent loading",
                                               "handleStartEventComplete"}));
}

// Splashes: EventFactory on createEvent, with the splash picture on the content server.
class SplashTest : public EventHandlerTest {
protected:
    void SetUp() override {
        EventHandlerTest::SetUp();
        // Asked again, because the return in the parent's SetUp leaves that function only; after a
        // skip the loaders needed below would be missing.
        if (IsSkipped()) return;
        factory = std::make_unique<EventFactory>(appLoaders);
    }
    // The default null count means no limit. The one listed file is the splash picture, so no
    // bundle is downloaded for this event.
    static std::shared_ptr<PlayerEvent> spring(const std::string& id, json count = nullptr) {
        return PlayerEvent::fromJson({{"id", id},
                                      {"graphics", "spring_sale"},
                                      {"graphicsResources", {"splash_v2.png"}},
                                      {"features", {"splash"}},
                                      {"splash_displayCount", count}});
    }
    // The factory makes the dialog before it is on screen, so having a last splash is not enough;
    // the pop-up manager has to know it too.
    bool splashShowing() const {
        return factory->lastSplash() &&
               pf::ui::PopUpManager::getInstance().isPopUp(factory->lastSplash().get());
    }
};

TEST_F(SplashTest, ShownWithinItsDisplayCountWhichIsRaisedBeforeShowing) {
    struct Case {
        const char* name;
        std::shared_ptr<PlayerEvent> event;
        std::vector<bool> shown;  // per request
    };
    // Parsed with its picture and stripped afterwards, which leaves the features and the rest of
    // the record equal to the other cases.
    auto noPicture = spring("nopicture");
    noPicture->graphicsResources.clear();
    // With a limit of 2 the stored count goes from 0 to 1 to 2 and the third request is refused. A
    // limit of 0 is parsed as no limit, so it behaves like the record without one.
    const Case cases[] = {
        {.name = "at most twice", .event = spring("twice", 2), .shown = {true, true, false}},
        {.name = "no limit", .event = spring("always"), .shown = {true, true, true}},
        {.name = "a limit of 0 is none", .event = spring("zero", 0), .shown = {true, true}},
        {.name = "no splash picture", .event = noPicture, .shown = {false}},
    };
    for (const Case& c : cases) {
        int request = 0;
        for (const bool expected : c.shown) {
            // Holding the former splash keeps its address from being used again, so a different
            // pointer proves that a new dialog was made.
            const std::shared_ptr<SplashEvent> before = factory->lastSplash();
            const double counted = UserPreferences::getInstance().getEventDisplayCount(c.event->id);
            SlotSignals::createEvent.dispatch("splash", c.event);
            const bool made = factory->lastSplash() != before;
            EXPECT_EQ(made, expected) << c.name << ", request " << request;
            // Checked straight after the dispatch, before any pumping: the count is already up
            // while the picture is still loading. Events without a limit are left out of this
            // check.
            if (made && c.event->splashDisplayCount) {
                EXPECT_EQ(UserPreferences::getInstance().getEventDisplayCount(c.event->id), counted + 1)
                    << c.name << ": raised before the dialog shows";
                EXPECT_FALSE(splashShowing()) << "it waits for its picture";
            }
            if (made) {
                ASSERT_TRUE(pumpUntil([&] { return splashShowing(); })) << c.name;
                // One frame between the dialog's appearance and the tap, so that the button has
                // been laid out where the tap looks for it.
                frame();
                tap("okButton");
                EXPECT_FALSE(splashShowing());
            }
            ++request;
        }
    }
    // Sent directly to the factory, as the splashes above are, with a kind it does not handle: no
    // display may be counted for it.
    SlotSignals::createEvent.dispatch("upgrade", spring("other"));
    EXPECT_EQ(UserPreferences::getInstance().getEventDisplayCount("other"), 0) << "only splashes are known";
}

TEST_F(SplashTest, ClosingDispatchesShowSplashCompleteAndALaterEventOpensOneAfterAWelcomeDialog) {
    int completes = 0;
    listeners += UpstartSignals::showSplashComplete.add([&] { ++completes; });
    startupDone();
    initHandler();
    send({{"id", "quiet"},
          {"graphics", "spring_sale"},
          {"graphicsResources", {"splash_v2.png"}},
          {"features", {"splash"}}});
    // The feature is on, but no splash is asked for until a welcome dialog has been shown; the
    // factory therefore has made nothing.
    EXPECT_FALSE(factory->lastSplash()) << "no welcome dialog closed in this run";

    UpstartSignals::welcomeScreenShown.setIsDispatched(true);
    // A new id is needed here, since repeating "quiet" would be ignored even with the flag now
    // set.
    send({{"id", "loud"},
          {"graphics", "spring_sale"},
          {"graphicsResources", {"splash_v2.png"}},
          {"features", {"splash"}}});
    ASSERT_TRUE(factory->lastSplash());
    ASSERT_TRUE(pumpUntil([&] { return splashShowing(); }));
    ASSERT_TRUE(factory->lastSplash()->eventGraphicsLoader());
    // The query after the file name belongs to the address the picture is requested under; its
    // value is left open because only the path is fixed.
    EXPECT_NE(factory->lastSplash()->eventGraphicsLoader()->source().find(
                  "/event_resources/spring_sale/splash_v2.png?invalidation="),
              std::string::npos);
    frame();
    const auto& close = factory->lastSplash()->closeButton();
    ASSERT_TRUE(close) << "a closable dialog";
    close->onTriggered.dispatch();  // the header's close button (off this small stage)
    EXPECT_FALSE(splashShowing());
    EXPECT_EQ(completes, 1);
    // Put back for the tests that follow, which share this flag.
    UpstartSignals::welcomeScreenShown.setIsDispatched(false);
}

// The event pictures of the generated content tree, at hand at once (as a cached picture is).
class FolderPictures : public IEventImageLoader {
public:
    std::shared_ptr<pf::ui::ImageLoader> loadEventImage(const std::string& file,
                                                        const PlayerEvent& event) override {
        std::ifstream in(
            std::filesystem::path(VELLORAN_CONTENT_DIR) / "event_resources" / event.graphics / file,
            std::ios::binary);
        auto loader = pf::ui::ImageLoader::create();
        // Reads the file to its end in one go. A missing picture gives no bytes instead of an
        // error here, and would show up later as a splash that never appears.
        loader->setSourceBytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        return loader;
    }
};

TEST_F(SplashTest, ItsPictureIsWhatTheDialogShowsAroundItsButton) {
    IEventImageLoader::install(std::make_shared<FolderPictures>());
    // Made without the factory, so neither display counts nor the welcome flag play a part; just
    // the dialog and its picture are under test.
    const auto splash = std::make_shared<SplashEvent>(spring("seen"));
    splash->show();
    ASSERT_TRUE(pumpUntil([&] { return pf::ui::PopUpManager::getInstance().isPopUp(splash.get()); }));
    // Frames are drawn before the pixels are read, so that layout and picture have reached the
    // screen.
    frame();
    frame();
    const auto picture = splash->eventGraphicsLoader();
    ASSERT_TRUE(picture);
    // Points of the picture (700 x 550) beside its texts and above the button: its green shows,
    // no panel skin over it.
    for (const pf::display::Point at : {pf::display::Point{100, 200}, pf::display::Point{600, 200}}) {
        // The points are in the picture's own coordinates, 100 in from either side; converting
        // them keeps the test right wherever the dialog places or scales the picture.
        const pf::display::Point on = picture->localToGlobal(at);
        const Rgba shown = pixelAt(on.x, on.y);
        SCOPED_TRACE(::testing::Message() << "picture point " << at.x << ", " << at.y << ": " << shown);
        // A margin instead of an exact colour allows for scaling and blending. A white or grey
        // panel over the picture has equal channels, for instance 200, 200, 200, and fails both
        // comparisons.
        EXPECT_GT(shown.g, shown.r + 40);
        EXPECT_GT(shown.g, shown.b + 40);
    }
    splash->closeButton()->onTriggered.dispatch();
    EXPECT_FALSE(pf::ui::PopUpManager::getInstance().isPopUp(splash.get()));
}

}  // namespace
}  // namespace velloran::test
