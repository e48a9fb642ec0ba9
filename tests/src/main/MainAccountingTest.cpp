// The main controller's spin and balance accounting, on a controller started against the stand-in
// server: every spin report crosses the wire, and the server's ledger is the judge of the balance.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "VelloranMobile.h"
#include "ane/velloranutils/VelloranUtils.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/EmbeddedAsset.h"
#include "asset/UIAssets.h"
#include "bonus/IBonusController.h"
#include "boot/Upstart.h"
#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/InstanceManager.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SignalingPopUpManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/NextLevel.h"
#include "components/TopBar.h"
#include "components/bottombar/BottomBar.h"
#include "components/bottombar/BottomBarFactory.h"
#include "components/bottombar/NumberContainer.h"
#include "components/ui/UI.h"
#include "config/DeploymentSettings.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "games/common/GameState.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "main/GameLoader.h"
#include "main/Main.h"
#include "network/NetworkRequest.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "particlesystem/ParticleHandler.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/io/Storage.h"
#include "platform/skel/WorldClock.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/PopUpManager.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "store/Coin.h"
#include "store/purchase/PurchaseResponse.h"
#include "tests/integration/RealMainTest.h"
#include "tests/platform/gfx/OffscreenGl.h"
#include "tests/support/TestTitle.h"
#include "theme/VelloranTheme.h"
#include "time/Ticker.h"
#include "tournaments/TournamentPrice.h"
#include "tournaments/TournamentWinAnimation.h"
#include "tracking/EventTracker.h"
#include "ui/BalanceContainer.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using nlohmann::json;

double valueOf(const json& maskedText) {
    return ProtectedNumber(maskedText.get<std::string>()).getValue();
}

std::string masked(double value) {
    return ProtectedNumber(value).get();
}

// The running promotion event, as the economy's handler will report it.
class RunningEvent : public IEventHandler {
public:
    explicit RunningEvent(std::shared_ptr<PlayerEvent> running) : running_(std::move(running)) {}
    bool isFeatureActive(const std::string& feature) const override { return running_->hasFeature(feature); }
    std::shared_ptr<PlayerEvent> event() const override { return running_; }

private:
    std::shared_ptr<PlayerEvent> running_;
};

// What the accounting announces on the bus, in order.
struct Heard {
    Heard() {
        connections += SlotSignals::updateBalance.add([this](double balance, const std::string& cause) {
            balances.emplace_back(balance, cause);
            log.push_back("updateBalance " + cause);
        });
        connections += SlotSignals::updateSem.add([this](int32_t count) {
            semaphores.push_back(count);
            log.push_back("updateSem " + std::to_string(count));
        });
        connections += SlotSignals::updateXP.add([this](double xp) { this->xp.push_back(xp); });
        connections += SlotSignals::showBuyCoinsDialog.add([this] { log.push_back("showBuyCoinsDialog"); });
        connections += SlotSignals::hideDailyOffer.add([this] { log.push_back("hideDailyOffer"); });
        connections += SlotSignals::updateCurrentBalance.add(
            [this](const std::shared_ptr<ProtectedNumber>&) { log.push_back("updateCurrentBalance"); });
        connections +=
            SlotSignals::showMessage.add([this](const std::string& text, bool keep, double seconds) {
                log.push_back("showMessage " + text + (keep ? " kept " : " ") +
                              std::to_string(static_cast<int>(seconds)));
            });
        connections += SlotSignals::unpauseAutoSpin.add([this] { log.push_back("unpauseAutoSpin"); });
        connections += SlotSignals::enableGameButtons.add([this] { log.push_back("enableGameButtons"); });
        connections +=
            SlotSignals::hideTournamentWinView.add([this] { log.push_back("hideTournamentWinView"); });
        connections +=
            EventTracker::trackPurchaseSignal.add([this](double price, const std::string& currency, bool) {
                log.push_back("trackPurchase " + std::to_string(static_cast<int>(price)) + " " + currency);
            });
        connections += EventTracker::trackPurchaseCompletedSignal.add(
            [this](double, const std::string& currency, bool, const std::shared_ptr<PurchaseResponse>&) {
                log.push_back("trackPurchaseCompleted " + currency);
            });
        connections += EventTracker::trackFailedPurchaseSignal.add(
            [this](const std::string& reason) { log.push_back("trackFailedPurchase " + reason); });
    }

    std::vector<std::pair<double, std::string>> balances;
    std::vector<int32_t> semaphores;
    std::vector<double> xp;
    std::vector<std::string> log;
    pf::core::ConnectionSet connections;
};

// A main controller run to the end of its start against the stand-in server, as a guest on the
// desktop's device utils; the game loader's part (the game on screen) is announced by hand.
class MainAccountingTest : public RealMainTest {
protected:
    void SetUp() override {
        RealMainTest::SetUp();
        // The one game of the catalogue, played by a quiet test title that is ready at once.
        TestTitle::registerQuiet("noble_hues");
    }

    // Starts the controller with that starting balance and runs it to `done`; the game shown is
    // "noble_hues" and the game sequence number 7.
    void start(double startingBalance = 50000) {
        server->control("player", {{"startingBalance", static_cast<int64_t>(startingBalance)}});
        main = std::make_shared<Main>();
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
        // In place of the game loader's count, which the screen build has installed by now.
        main->setGameSequenceSource([] { return 7; });
        showGame();
    }

    // The game loader shows the quiet "noble_hues" once the hub and the particles are ready.
    void showGame() {
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << log->all();
        ASSERT_EQ(GameConfig::getInstance().getCurrentGame(), "noble_hues");
        ASSERT_TRUE(main->isAppLoadComplete());
    }

    bool run(const std::function<bool()>& done) {
        return pumpUntil([&] {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
            return done();
        });
    }

    // Every balance-changing call has been answered.
    void settleReports() {
        ASSERT_TRUE(
            run([] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); }));
    }

    // A whole spin as the slot machine runs it: the result, then the end of the presentation.
    void spin(double wager, double winFactor) {
        SlotSignals::gameResult.dispatch("noble_hues", winFactor, wager);
        SlotSignals::postSpin.dispatch();
    }

    // The error alert's RELOAD (or the signal it sends, without an alert), run to the next `done`.
    void reload(std::optional<std::size_t> alert = std::nullopt) {
        if (alert) {
            alerts->press(*alert, "RELOAD");
        } else {
            SlotSignals::reload.dispatch();
        }
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
        showGame();
    }

    double balance() const { return Balance::currentBalance()->getValue(); }
    json serverRecord() { return server->control("player?playerId=" + main->player->getId()); }
    double serverBalance() { return serverRecord()["balance"].get<double>(); }
    // How often the player record was read (every login and every re-read of the balance).
    int recordReads() { return server->control("playerCalls")["calls"].get<int>(); }
    // The next spin reports are refused by the server, after `delayMs`.
    void refuseReports(int times, int delayMs = 0) {
        server->control("rules", {{"path", "/v2/crossUpdate"},
                                  {"action", "respond"},
                                  {"status", 200},
                                  {"body", R"({"result":"ERROR","error":"refused by the test"})"},
                                  {"contentType", "application/json"},
                                  {"delayMs", delayMs},
                                  {"times", times}});
    }
    double sessionNumber() const { return ProtectedNumber(*main->player->sessionID()).getValue(); }

    // The reports of every session call on that path that reached the server, oldest first.
    std::vector<json> reports(const std::string& path) {
        std::vector<json> found;
        const json calls = server->control("sessionCalls")["calls"];
        for (const json& call : calls) {
            if (call["path"] != path) continue;
            const json& content = call["content"];
            const json batch = content.contains("data") ? content["data"] : json::array({content});
            found.insert(found.end(), batch.begin(), batch.end());
        }
        return found;
    }
};

// The same controller as the app runs it: under the app's root object on a real stage drawn
// offscreen, so that the alerts the error funnel puts up are on the stage, found by name and
// answered by a tap, as a person would.
class MainOnStageTest : public MainAccountingTest {
protected:
    void SetUp() override {
        MainAccountingTest::SetUp();
        VELLORAN_REQUIRE_GL();
        gl = OffscreenGl::get();
        pf::text::GlyphAtlas::getInstance().clear();
        pf::text::FontRegistry::getInstance().clear();
        ASSERT_TRUE(pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR).ok());
        stage = std::make_shared<pf::display::Stage>(1024, 768);
        stage->setDrawableSize(OffscreenGl::kWidth, OffscreenGl::kHeight);
        connections += SlotSignals::stopAutoSpin.add([this] { ++autoSpinStops; });
        connections += SlotSignals::reload.add([this] { ++reloads; });
    }

    void TearDown() override {
        connections.disconnectAll();
        root.reset();
        main.reset();
        pf::ui::PopUpManager::resetForTests();
        SignalingPopUpManager::resetForTests();
        if (stage) stage->dispose();
        stage.reset();
        pf::text::GlyphAtlas::getInstance().clear();
        pf::text::FontRegistry::getInstance().clear();
        MainAccountingTest::TearDown();
    }

    // The app's root over the stage makes the controller; run to the end of the start as start() does.
    void startOnStage(double startingBalance) {
        server->control("player", {{"startingBalance", static_cast<int64_t>(startingBalance)}});
        root = std::make_unique<VelloranMobile>(VelloranMobile::Definition{
            .fullWidth = 1024,
            .fullHeight = 768,
            .dpi = 96,
            .stage = stage,
            .makeMain = [this] { return main = std::make_shared<Main>(); },
        });
        ASSERT_TRUE(main);
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
        main->setGameSequenceSource([] { return 7; });
        showGame();
    }

    void frame() {
        stage->advanceTime(1.0 / 60);
        stage->render(gl->renderer());
    }

    // The alert of that title, while it is up on the stage's pop-up layer; else null.
    std::shared_ptr<pf::ui::Alert> alertUp(const std::string& title) const {
        auto alert = std::dynamic_pointer_cast<pf::ui::Alert>(find(*stage, title));
        return alert && pf::ui::PopUpManager::getInstance().isPopUp(alert.get()) ? alert : nullptr;
    }

    std::vector<std::string> buttonsOf(const pf::ui::Alert& alert) const {
        std::vector<std::string> labels;
        for (const auto& button : alert.buttonGroup()->buttons()) labels.push_back(button->label());
        return labels;
    }

    // Draws a frame, then presses and releases at the middle of the button of that label.
    void tapButton(const pf::ui::Alert& alert, const std::string& label) {
        frame();
        for (const auto& button : alert.buttonGroup()->buttons()) {
            if (button->label() != label) continue;
            const pf::display::Point middle =
                button->localToGlobal({button->actualWidth() / 2, button->actualHeight() / 2});
            stage->tap(middle.x, middle.y);
            return;
        }
        ADD_FAILURE() << "the alert has no button " << label;
    }

    static std::shared_ptr<pf::display::DisplayObject> find(const pf::display::DisplayObjectContainer& in,
                                                            const std::string& name) {
        for (const auto& child : in.children()) {
            if (child->name() == name) return child;
            if (const auto* sub = dynamic_cast<const pf::display::DisplayObjectContainer*>(child.get())) {
                if (auto hit = find(*sub, name)) return hit;
            }
        }
        return nullptr;
    }

    OffscreenGl* gl = nullptr;
    std::shared_ptr<pf::display::Stage> stage;
    std::unique_ptr<VelloranMobile> root;
    pf::core::ConnectionSet connections;
    int autoSpinStops = 0;
    int reloads = 0;
};

// A spin report that fails all three attempts is not lost: the alert comes up over the game, and
// its OK sends the same batch again; the report queued behind it follows, and the ledger agrees.
TEST_F(MainOnStageTest, AReportThatFailsThreeTimesPutsUpTheAlertWhoseOkResendsTheBatch) {
    struct Case {
        const char* name;
        std::function<void(DevServer&)> breakIt;  // the next three reports fail this way
    };
    const std::vector<Case> cases = {
        {.name = "three 500s", .breakIt = [](DevServer& s) { s.fail("/v2/crossUpdate", 500, 3); }},
        {.name = "three dropped connections", .breakIt = [](DevServer& s) { s.drop("/v2/crossUpdate", 3); }},
    };
    startOnStage(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        autoSpinStops = 0;
        const double ledgerBefore = serverBalance();
        c.breakIt(*server);
        spin(100, 0);
        spin(50, 2);  // queued behind the failing report
        const double expected = ledgerBefore - 100 - 50 + 100;
        ASSERT_TRUE(run([&] { return alertUp("Error") != nullptr; })) << log->all();
        const auto alert = alertUp("Error");
        EXPECT_EQ(alert->message().rfind("Something went wrong. Click OK to try again, or RELOAD to reload "
                                         "the application. [3004|",
                                         0),
                  0u)
            << alert->message();
        EXPECT_EQ(buttonsOf(*alert), (std::vector<std::string>{"RELOAD", "OK"}));
        EXPECT_TRUE(pf::ui::PopUpManager::getInstance().isModal(alert.get()));
        EXPECT_GE(autoSpinStops, 1) << "a fatal failure stops auto-spin";
        EXPECT_EQ(balance(), expected) << "the app has counted both spins";
        EXPECT_EQ(serverBalance(), ledgerBefore) << "the server has neither";

        tapButton(*alert, "OK");
        EXPECT_FALSE(alertUp("Error")) << "OK takes the alert down";
        settleReports();
        EXPECT_EQ(serverBalance(), expected) << "the failed batch was sent again, then the queued one";
        EXPECT_EQ(balance(), serverBalance());
    }
    EXPECT_EQ(reloads, 0);
    ASSERT_TRUE(waitForRemoteEvents("error", cases.size()));
    for (const json& error : remoteEvents("error")) {
        EXPECT_EQ(error["errorId"], 3004);
        EXPECT_EQ(error["fatal"], true);
    }
}

// "SESSION" (the player went on on another device) puts up the opaque multiple-sessions alert;
// its RELOAD starts the session again, and the balance shown is the ledger's.
TEST_F(MainOnStageTest, ASessionAnswerPutsUpTheMultipleSessionsAlertWhoseReloadReloads) {
    startOnStage(1000);
    spin(100, 3);
    settleReports();
    ASSERT_EQ(serverBalance(), 1200);
    server->control("players/renewSession", {{"playerId", main->player->getId()}});
    spin(100, 0);
    ASSERT_TRUE(run([&] { return alertUp("Multiple Sessions Detected") != nullptr; })) << log->all();
    const auto alert = alertUp("Multiple Sessions Detected");
    EXPECT_EQ(alert->message(),
              "You are playing on multiple devices. Please click RELOAD to continue playing on this device.");
    EXPECT_EQ(buttonsOf(*alert), std::vector<std::string>{"RELOAD"});
    EXPECT_TRUE(pf::ui::PopUpManager::getInstance().isModal(alert.get()));
    EXPECT_GE(autoSpinStops, 1);

    tapButton(*alert, "RELOAD");
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(alertUp("Multiple Sessions Detected"));
    ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
    showGame();
    EXPECT_EQ(balance(), 1200) << "the report answered SESSION was never applied";
    EXPECT_EQ(balance(), serverBalance());
    spin(100, 0);
    settleReports();
    EXPECT_EQ(balance(), serverBalance());
}

TEST_F(MainAccountingTest, PaidSpinsAreReportedBeforeTheWinAndTheServersLedgerEndsEqual) {
    start(1000);
    struct Spin {
        double wager;
        double winFactor;
        double reportedWin;
        double reportedFactor;
    };
    const std::vector<Spin> spins = {
        {.wager = 100, .winFactor = 1.15, .reportedWin = 115, .reportedFactor = 114},
        {.wager = 30, .winFactor = 0.335, .reportedWin = 10, .reportedFactor = 34},
        {.wager = 200, .winFactor = 0, .reportedWin = 0, .reportedFactor = 0},
        {.wager = 50, .winFactor = 10, .reportedWin = 500, .reportedFactor = 1000},
    };
    double expected = 1000;
    std::vector<double> afterWager;
    for (const Spin& s : spins) {
        Heard heard;
        SlotSignals::gameResult.dispatch("noble_hues", s.winFactor, s.wager);
        afterWager.push_back(expected - s.wager);
        expected += s.reportedWin - s.wager;
        EXPECT_EQ(balance(), expected) << "the win is in the balance before the reels move";
        ASSERT_EQ(heard.balances.size(), 1u);
        EXPECT_EQ(heard.balances[0], std::make_pair(afterWager.back(), std::string("GAME_RESULT")))
            << "the shown balance drops by the wager only";
        EXPECT_EQ(heard.semaphores, std::vector<int32_t>{1});
        EXPECT_EQ(main->spinSemaphore(), 1);
        SlotSignals::postSpin.dispatch();
        EXPECT_EQ(heard.semaphores, (std::vector<int32_t>{1, 0}));
    }
    settleReports();

    const std::vector<json> sent = reports("v2/crossUpdate");
    ASSERT_EQ(sent.size(), spins.size());
    for (std::size_t i = 0; i < spins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(valueOf(sent[i]["seq"]), afterWager[i]) << "the balance after the wager, before the win";
        EXPECT_EQ(valueOf(sent[i]["ccap"]), afterWager[i] + sessionNumber());
        EXPECT_EQ(valueOf(sent[i]["idle"]), spins[i].wager);
        EXPECT_EQ(valueOf(sent[i]["partition"]), spins[i].reportedWin);
        EXPECT_EQ(valueOf(sent[i]["xcom"]), spins[i].reportedFactor);
        EXPECT_EQ(sent[i]["gseq"], 7);
        EXPECT_EQ(sent[i]["game"], "noble_hues");
        EXPECT_TRUE(sent[i]["stops"].is_null());
    }
    EXPECT_EQ(serverBalance(), expected);
    EXPECT_EQ(serverBalance(), balance());

    ASSERT_TRUE(waitForRemoteEvents("spin", spins.size()));
    // Each remote event travels as its own request, so the collector may hold them in another
    // order than they were sent: find the first spin's by its wager.
    const std::vector<json> events = remoteEvents("spin");
    const auto first =
        std::find_if(events.begin(), events.end(), [](const json& e) { return e["wager"] == 100; });
    ASSERT_NE(first, events.end());
    EXPECT_EQ((*first)["game"], "noble_hues");
    EXPECT_DOUBLE_EQ((*first)["winFactor"].get<double>(), 1.15);
}

TEST_F(MainAccountingTest, FreeSpinsTakeNoWagerAndAddTheirWinAfterTheReport) {
    start(1000);
    Heard heard;
    SlotSignals::freeSpin.dispatch("noble_hues", 0.335, 30, 1, 5, std::nullopt);
    EXPECT_EQ(balance(), 1010);
    EXPECT_TRUE(heard.balances.empty()) << "a free spin announces no balance";
    EXPECT_TRUE(heard.xp.empty()) << "and adds no experience";
    EXPECT_EQ(heard.semaphores, std::vector<int32_t>{1});
    SlotSignals::postSpin.dispatch();
    settleReports();

    const std::vector<json> sent = reports("v2/freeSpin");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(valueOf(sent[0]["seq"]), 1000) << "the balance before the win";
    EXPECT_EQ(valueOf(sent[0]["idle"]), 30);
    EXPECT_EQ(valueOf(sent[0]["partition"]), 10);
    EXPECT_EQ(valueOf(sent[0]["xcom"]), 34);
    EXPECT_EQ(sent[0]["gseq"], 7);
    EXPECT_FALSE(sent[0].contains("rewardId"));
    EXPECT_EQ(serverBalance(), balance());
    ASSERT_TRUE(waitForRemoteEvents("freeSpin", 1));
    EXPECT_EQ(remoteEvents("freeSpin").front()["totalCount"], 5);
    EXPECT_EQ(remoteEvents("freeSpin").front()["level"], 1);
}

// Balances past 32 bits keep every coin, on the device and on the server.
TEST_F(MainAccountingTest, BalancesPastThirtyTwoBitsSurviveARunOfSpins) {
    const double start2to40 = std::ldexp(1, 40);
    start(start2to40);
    ASSERT_EQ(balance(), start2to40);
    spin(std::ldexp(1, 33), 1.5);
    spin(std::ldexp(1, 32) + 7, 0);
    spin(3'000'000'000, 2.01);
    const double expected = start2to40 + std::ldexp(1, 32) - (std::ldexp(1, 32) + 7) + 3'000'000'000 * 1.01;
    EXPECT_EQ(balance(), expected);
    settleReports();
    EXPECT_EQ(serverBalance(), expected);
}

TEST_F(MainAccountingTest, AWagerEqualToTheBalanceIsAccountedAndAWagerAboveItOpensTheStore) {
    start(100);
    {
        Heard heard;
        SlotSignals::gameResult.dispatch("noble_hues", 0.5, 100);
        EXPECT_EQ(heard.balances.at(0).first, 0) << "the balance is 0 before the win is added";
        EXPECT_EQ(balance(), 50);
        SlotSignals::postSpin.dispatch();
    }
    settleReports();
    {
        Heard heard;
        SlotSignals::gameResult.dispatch("noble_hues", 3, 51);
        EXPECT_EQ(heard.log, std::vector<std::string>{"showBuyCoinsDialog"}) << "nothing else";
        EXPECT_EQ(balance(), 50);
        EXPECT_EQ(main->spinSemaphore(), 0);
        EXPECT_TRUE(heard.xp.empty());
    }
    pumpFor(200);
    EXPECT_EQ(reports("v2/crossUpdate").size(), 1u) << "only the first spin was reported";
    EXPECT_EQ(serverBalance(), 50);
}

// A broken result never wipes or overflows the balance: a factor that is not a number pays
// nothing, and a win that would carry the balance past the masked numbers' range is refused.
TEST_F(MainAccountingTest, ABrokenWinFactorPaysNothingAndAnOverflowingWinIsRefused) {
    start(1000);
    struct Case {
        const char* name;
        double winFactor;
        double wager;
        double balanceAfter;
        int32_t semaphore;
    };
    const double top = static_cast<double>(ProtectedNumber::MAX_VALUE);
    const std::vector<Case> cases = {
        {.name = "NaN", .winFactor = NAN, .wager = 10, .balanceAfter = 990, .semaphore = 1},
        {.name = "infinite", .winFactor = INFINITY, .wager = 10, .balanceAfter = 980, .semaphore = 2},
        {.name = "negative", .winFactor = -3, .wager = 10, .balanceAfter = 970, .semaphore = 3},
        {.name = "past the range", .winFactor = top, .wager = 10, .balanceAfter = 970, .semaphore = 3},
        {.name = "NaN wager", .winFactor = 1, .wager = NAN, .balanceAfter = 970, .semaphore = 3},
    };
    for (const Case& c : cases) {
        SlotSignals::gameResult.dispatch("noble_hues", c.winFactor, c.wager);
        EXPECT_EQ(balance(), c.balanceAfter) << c.name;
        EXPECT_EQ(main->spinSemaphore(), c.semaphore) << c.name;
    }
    settleReports();
    EXPECT_EQ(reports("v2/crossUpdate").size(), 3u) << "the refused spins were not reported";
    EXPECT_EQ(serverBalance(), balance());
    EXPECT_TRUE(log->has("ERROR", "counted as 0")) << log->all();
}

// The record can be applied again without a reload (after a forced social login): the spin
// listeners are there once, so a spin is accounted once.
TEST_F(MainAccountingTest, ARecordAppliedAgainAccountsASpinOnce) {
    start(1000);
    const std::size_t listeners = SlotSignals::gameResult.numListeners();
    SlotSignals::playerData.dispatch();
    ASSERT_EQ(SlotSignals::gameResult.numListeners(), listeners);
    spin(100, 0);
    EXPECT_EQ(balance(), 900);
    settleReports();
    EXPECT_EQ(reports("v2/crossUpdate").size(), 1u);
    EXPECT_EQ(serverBalance(), 900);
}

TEST_F(MainAccountingTest, ExperienceIsTheWagerTimesARunningLevelBoost) {
    start();
    struct Case {
        const char* name;
        std::vector<std::string> features;
        double multiplier;
        double wager;
        double xp;
    };
    const std::vector<Case> cases = {
        {.name = "no event", .features = {}, .multiplier = NAN, .wager = 25, .xp = 25},
        {.name = "level boost", .features = {"level_boost"}, .multiplier = 1.5, .wager = 25, .xp = 37},
        {.name = "another feature", .features = {"sale"}, .multiplier = 3, .wager = 25, .xp = 25},
        {.name = "boost without a multiplier",
         .features = {"level_boost"},
         .multiplier = NAN,
         .wager = 25,
         .xp = 25},
        {.name = "boost past 32 bits",
         .features = {"level_boost"},
         .multiplier = 2,
         .wager = std::ldexp(1, 32),
         .xp = std::ldexp(1, 33)},
    };
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(std::ldexp(1, 40));
    for (const Case& c : cases) {
        auto event = std::make_shared<PlayerEvent>();
        event->features = c.features;
        event->levelBoostMultiplier = c.multiplier;
        IEventHandler::install(std::make_shared<RunningEvent>(event));
        Heard heard;
        SlotSignals::gameResult.dispatch("noble_hues", 0, c.wager);
        EXPECT_EQ(heard.xp, std::vector<double>{c.xp}) << c.name;
        SlotSignals::postSpin.dispatch();
    }
}

TEST_F(MainAccountingTest, AnswersDuringASpinAreHeldAndReplayedInArrivalOrderAfterTheSemaphore) {
    start();
    std::vector<json> answers;
    pf::core::ScopedConnection count =
        SlotSignals::crossUpdate.add([&](const json& answer) { answers.push_back(answer); });
    GameState::getInstance().isSpinning = true;
    SlotSignals::gameResult.dispatch("noble_hues", 0, 100);
    SlotSignals::crossUpdate.dispatch(json{{"result", "OK"}, {"qack", masked(111)}});
    SlotSignals::crossUpdate.dispatch(json{{"result", "ERROR"}, {"qack", masked(999)}});
    ASSERT_TRUE(run([&] { return answers.size() == 3; })) << "the server's answer to the report arrives";
    SlotSignals::crossUpdate.dispatch(json{{"result", "OK"}, {"qack", masked(333)}});
    ASSERT_EQ(main->wager()->getValue(), 100) << "held, not handled";

    std::vector<double> wagerWhenSemaphoreWentDown;
    pf::core::ScopedConnection seen = SlotSignals::updateSem.add(
        [&](int32_t) { wagerWhenSemaphoreWentDown.push_back(main->wager()->getValue()); });
    GameState::getInstance().isSpinning = false;
    SlotSignals::postSpin.dispatch();
    EXPECT_EQ(wagerWhenSemaphoreWentDown, std::vector<double>{100})
        << "the semaphore first, then the answers";
    EXPECT_EQ(main->wager()->getValue(), 333)
        << "the last arrival is applied last; the refused one changes nothing";
    EXPECT_EQ(balance(), 50000 - 100) << "answers never set the balance";
    ASSERT_TRUE(waitForRemoteEvents("xResult", 3));
    EXPECT_EQ(remoteEvents("xResult").size(), 3u) << "one per accepted answer, the server's own among them";

    SlotSignals::postSpin.dispatch();
    pumpFor(100);
    EXPECT_EQ(remoteEvents("xResult").size(), 3u) << "the replay ran once";
}

TEST_F(MainAccountingTest, HeldAnswersHaveABound) {
    start();
    GameState::getInstance().isSpinning = true;
    for (int i = 1; i <= 300; ++i) {
        SlotSignals::crossUpdate.dispatch(json{{"result", "OK"}, {"qack", masked(i)}});
    }
    GameState::getInstance().isSpinning = false;
    SlotSignals::postSpin.dispatch();
    EXPECT_EQ(main->wager()->getValue(), 256) << "the answers past the bound were dropped";
    EXPECT_TRUE(log->has("ERROR", "too many spin answers held")) << log->all();
}

TEST_F(MainAccountingTest, AReloadRemovesTheSpinListenersButKeepsTheHeldAnswers) {
    start();
    GameState::getInstance().isSpinning = true;
    SlotSignals::freeSpin.dispatch("noble_hues", 0, 40, 1, 3, std::nullopt);
    ASSERT_EQ(main->spinSemaphore(), 1);
    // The free spin's own answer comes while the reels turn.
    settleReports();

    SlotSignals::reload.dispatch();
    EXPECT_EQ(main->spinSemaphore(), 0);
    const double before = balance();
    SlotSignals::gameResult.dispatch("noble_hues", 0, 100);
    EXPECT_EQ(balance(), before) << "no spin is accounted while the session reloads";

    ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
    showGame();
    GameState::getInstance().isSpinning = false;
    SlotSignals::postSpin.dispatch();
    ASSERT_TRUE(waitForRemoteEvents("freeSpinResult", 1)) << "the held answer survived the reload";
    EXPECT_EQ(remoteEvents("freeSpinResult").front()["wager"], 0)
        << "a free spin wagers nothing on the server";
}

TEST_F(MainAccountingTest, PostSpinAtZeroStaysZeroAndStillAnnouncesIt) {
    start();
    Heard heard;
    SlotSignals::postSpin.dispatch();
    SlotSignals::postSpin.dispatch();
    EXPECT_EQ(heard.semaphores, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(main->spinSemaphore(), 0);
    SlotSignals::gameResult.dispatch("noble_hues", 0, 10);
    SlotSignals::gameResult.dispatch("noble_hues", 0, 10);
    EXPECT_EQ(main->spinSemaphore(), 2);
    SlotSignals::resetSem.dispatch();
    EXPECT_EQ(main->spinSemaphore(), 0) << "a switched game starts the count again";
}

// Every reload works the level out afresh from the server's XP: the record's XP is not added to
// what the level keeper already holds, and no level-up is reported for it.
TEST_F(MainAccountingTest, SpinsThenTwoReloadsLeaveExperienceLevelAndBalanceAsTheServerHasThem) {
    start(10000);
    // 1200 XP passes the threshold of level 2 (1000): the level-up reports 1200 to the server.
    spin(600, 0);
    spin(600, 0.5);
    spin(100, 2);  // XP the server hears of only with the next level-up
    settleReports();
    ASSERT_EQ(LevelController::getInstance().geCurrentLevel(), 2);
    ASSERT_EQ(serverRecord()["xp"].get<double>(), 1200);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        reload();
        settleReports();
        const json record = serverRecord();
        EXPECT_EQ(record["xp"].get<double>(), 1200) << "the server was told of no other XP";
        EXPECT_EQ(record["level"].get<int>(), 2);
        EXPECT_EQ(LevelController::getInstance().xp(), record["xp"].get<double>());
        EXPECT_EQ(LevelController::getInstance().geCurrentLevel(), record["level"].get<int>());
        EXPECT_EQ(balance(), record["balance"].get<double>());
        EXPECT_EQ(balance(), 10000 - 600 - 300 + 100);
    }
}

// A report that fails three times waits in the error alert; RELOAD gives it up and starts a new
// session, whose record is the ledger. Reports still waiting behind the failed one keep their
// coins: they leave under the new session with their amounts unchanged.
TEST_F(MainAccountingTest, AfterAFailedReportAndReloadTheNextSpinsLeaveTheBalanceEqualToTheLedger) {
    start(1000);
    struct Spin {
        double wager;
        double winFactor;
    };
    struct Case {
        const char* name;
        std::vector<Spin> waiting;  // spins whose reports wait behind the failed one
        double kept;                // what they add to the ledger
    };
    const std::vector<Case> cases = {
        {.name = "settled queue", .waiting = {}, .kept = 0},
        {.name = "unsettled queue",
         .waiting = {{.wager = 100, .winFactor = 3}, {.wager = 50, .winFactor = 0}},
         .kept = 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double ledger = serverBalance();
        const std::size_t alert = alerts->shown.size();
        server->fail("/v2/crossUpdate", 500, 1 + NetworkRequest::DEFAULT_RETRY_TIMES);
        spin(100, 0);
        for (const Spin& s : c.waiting) {
            spin(s.wager, s.winFactor);
        }
        ASSERT_EQ(UpdateBalanceRequest::queue().size(), c.waiting.size());
        ASSERT_TRUE(run([&] { return alerts->shown.size() > alert; })) << log->all();
        ASSERT_EQ(alerts->labels(alert), (std::vector<std::string>{"RELOAD", "OK"}));

        reload(alert);
        EXPECT_EQ(balance(), ledger + c.kept) << "the failed spin is given up, the waiting ones kept";
        settleReports();
        EXPECT_EQ(serverBalance(), ledger + c.kept);
        spin(100, 0);
        spin(200, 1.5);
        settleReports();
        EXPECT_EQ(balance(), serverBalance());
        EXPECT_EQ(balance(), ledger + c.kept + 0 - 100 + 100);
    }
}

// A refused report changes nothing by itself: it is written as an error, and the balance is read
// again from the server once every report has been answered and no spin runs.
TEST_F(MainAccountingTest, ARefusedReportIsLoggedAndTheBalanceReadAgainOnceTheReportsAreSettled) {
    start(1000);
    const int reads = recordReads();
    const auto refusals = [&] {
        return std::count_if(log->lines.begin(), log->lines.end(), [](const RecordingLogOutput::Line& line) {
            return line.prefix == "ERROR" &&
                   line.line.find("v2/crossUpdate refused (refused by the test)") != std::string::npos;
        });
    };
    const auto reread = [](const Heard& heard) {
        return std::count_if(heard.balances.begin(), heard.balances.end(),
                             [](const auto& balance) { return balance.second == "CROSS_RESULT"; });
    };

    // Reports waiting behind the refused one: a re-read before they are applied would miss them.
    refuseReports(1);
    server->delay("/v2/crossUpdate", 300, 1);
    {
        Heard heard;
        spin(100, 0);
        spin(100, 2);
        spin(50, 0);
        ASSERT_TRUE(run([&] { return refusals() == 1; })) << log->all();
        EXPECT_EQ(recordReads(), reads) << "no re-read while the reports behind it are on their way";
        ASSERT_TRUE(run([&] { return reread(heard) == 1; })) << log->all();
        EXPECT_EQ(recordReads(), reads + 1);
        EXPECT_EQ(balance(), serverBalance());
        EXPECT_EQ(balance(), 1000 + 100 - 50) << "the refused spin is taken back, the applied ones kept";
        EXPECT_EQ(heard.balances.back().first, balance());
    }

    // A spin that runs when its report is refused: the balance is read at its end.
    refuseReports(1);
    {
        Heard heard;
        SlotSignals::gameResult.dispatch("noble_hues", 2, 100);
        ASSERT_TRUE(run([&] {
            return refusals() == 2 && UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty();
        }));
        pumpFor(300);
        EXPECT_EQ(recordReads(), reads + 1) << "no re-read while a spin runs";
        EXPECT_EQ(reread(heard), 0);
        SlotSignals::postSpin.dispatch();
        ASSERT_TRUE(run([&] { return reread(heard) == 1; })) << log->all();
        EXPECT_EQ(heard.balances.back(), std::make_pair(1050.0, std::string("CROSS_RESULT")));
        EXPECT_EQ(recordReads(), reads + 2);
    }

    spin(100, 0);
    spin(100, 1.5);
    settleReports();
    EXPECT_EQ(balance(), serverBalance());
    EXPECT_EQ(balance(), 1050 - 100 + 50);
}

// A return after a long absence gives the player a new session: the reports waiting or on their way
// at that moment are still applied by the server, and the balance keeps their wins.
TEST_F(MainAccountingTest, AResumeWhileReportsWaitKeepsEveryReportAndItsWin) {
    start(1000);
    struct Case {
        const char* name;
        bool delayed;  // the first report is held by the server while the others wait behind it
        double change;
    };
    const std::vector<Case> cases = {
        {.name = "no report waiting", .delayed = false, .change = 0},
        {.name = "reports waiting and on their way", .delayed = true, .change = -100 + 100 - 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double ledger = serverBalance();
        const double session = sessionNumber();
        const int reads = recordReads();
        int enabled = 0;
        pf::core::ConnectionSet listening;
        listening += SlotSignals::enableGameButtons.add([&] { ++enabled; });
        if (c.delayed) {
            server->delay("/v2/crossUpdate", 300, 1);
            spin(100, 0);
            spin(100, 2);
            spin(50, 0);
            ASSERT_FALSE(UpdateBalanceRequest::ready());
            ASSERT_EQ(UpdateBalanceRequest::queue().size(), 2u);
        }
        SlotSignals::resume.dispatch();
        ASSERT_TRUE(run([&] { return enabled == 1; })) << log->all();
        settleReports();
        EXPECT_EQ(recordReads(), reads + 1);
        EXPECT_NE(sessionNumber(), session);
        EXPECT_EQ(serverBalance(), ledger + c.change) << "every report is applied";
        EXPECT_EQ(balance(), serverBalance());
        EXPECT_FALSE(std::any_of(log->lines.begin(), log->lines.end(),
                                 [](const RecordingLogOutput::Line& line) {
                                     return line.prefix == "ERROR" &&
                                            line.line.find("refused") != std::string::npos;
                                 }))
            << log->all();
    }
    spin(100, 0);
    spin(100, 1.5);
    settleReports();
    EXPECT_EQ(balance(), serverBalance());
}

class RecordingBonusController : public IBonusController {
public:
    explicit RecordingBonusController(std::vector<std::string>& log) : log_(log) {}
    void updateTimeToNextDailyBonus() override { log_.push_back("updateTimeToNextDailyBonus"); }
    void scheduleDailyBonusNotification() override { log_.push_back("scheduleDailyBonusNotification"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(MainAccountingTest, BonusAndPickAnswersReplaceTheBalanceOnlyWhenAccepted) {
    start(1000);
    struct Case {
        const char* name;
        std::function<void(const json&)> dispatch;
        const char* key;
        const char* cause;
        std::vector<std::string> around;  // what the bonus controller is asked, in order
    };
    const std::vector<Case> cases = {
        {.name = "hourly bonus",
         .dispatch = [](const json& answer) { SlotSignals::hourlyBonusCollected.dispatch(answer); },
         .key = "xfeed",
         .cause = "HOURLY_BONUS_COLLECTED",
         .around = {"updateBalance HOURLY_BONUS_COLLECTED"}},
        {.name = "daily pick",
         .dispatch = [](const json& answer) { SlotSignals::pickResult.dispatch(answer); },
         .key = "xbal",
         .cause = "PICK_RESULT",
         .around = {"updateTimeToNextDailyBonus", "updateBalance PICK_RESULT",
                    "scheduleDailyBonusNotification"}},
    };
    // A masked text whose value lies far past the masked numbers' range.
    const std::string unreadable = "QUJDREVGR0hJSktM";
    ASSERT_THROW(ProtectedNumber(unreadable).getValue(), std::range_error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(1000);
        Heard heard;
        IBonusController::install(std::make_shared<RecordingBonusController>(heard.log));
        c.dispatch(json{{"result", "ERROR"}, {c.key, masked(5)}});
        c.dispatch(json{{"result", "OK"}, {c.key, unreadable}});
        EXPECT_EQ(balance(), 1000) << "a refused or unreadable answer changes nothing";
        EXPECT_TRUE(heard.log.empty());

        c.dispatch(json{{"result", "OK"}, {c.key, masked(std::ldexp(1, 41))}});
        EXPECT_EQ(balance(), std::ldexp(1, 41));
        EXPECT_EQ(heard.log, c.around);
        EXPECT_EQ(heard.balances,
                  (std::vector<std::pair<double, std::string>>{{std::ldexp(1, 41), c.cause}}));
    }
}

TEST_F(MainAccountingTest, PurchasesNeverMoveTheBalanceBackNorOverwriteSpinsInFlight) {
    start(1000);
    struct Case {
        const char* name;
        bool spinning;
        bool heldBehindNewer;
        bool lastSetTheBalance;  // the answer before set the server's balance
        double before;
        double after;
    };
    // Answers: the coins bought are balance - prevBalance = 3000.
    const std::vector<Case> cases = {
        {.name = "idle: the server's balance",
         .spinning = false,
         .heldBehindNewer = false,
         .lastSetTheBalance = true,
         .before = 1000,
         .after = 9000},
        {.name = "spinning: the coins added",
         .spinning = true,
         .heldBehindNewer = false,
         .lastSetTheBalance = true,
         .before = 700,
         .after = 3700},
        {.name = "older after a set balance: kept",
         .spinning = false,
         .heldBehindNewer = true,
         .lastSetTheBalance = true,
         .before = 12000,
         .after = 12000},
        {.name = "older after added coins: its coins too",
         .spinning = false,
         .heldBehindNewer = true,
         .lastSetTheBalance = false,
         .before = 12000,
         .after = 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer before this one fixes how the balance was last taken.
        GameState::getInstance().isSpinning = !c.lastSetTheBalance;
        auto previous = std::make_shared<PurchaseResponse>();
        previous->success = true;
        previous->prevBalance = 0;
        previous->balance = 1;
        SlotSignals::paymentDone.dispatch(previous);
        GameState::getInstance().isSpinning = c.spinning;
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(c.before);
        auto response = std::make_shared<PurchaseResponse>();
        response->success = true;
        response->prevBalance = 6000;
        response->balance = 9000;
        response->heldBehindNewer = c.heldBehindNewer;
        Heard heard;
        SlotSignals::paymentDone.dispatch(response);
        EXPECT_EQ(balance(), c.after);
        ASSERT_FALSE(heard.balances.empty());
        EXPECT_EQ(heard.balances.front(), (std::pair<double, std::string>{c.after, "PURCHASE"}))
            << "the pop-up's balance display always hears the purchase";
        GameState::getInstance().isSpinning = false;
    }
}

TEST_F(MainAccountingTest, PurchasesReplaceTheBalanceAndARestoredOneLeavesTheSessionStart) {
    start(1000);
    struct Case {
        const char* name;
        bool restored;
        bool success;
        double currentAfter;
        double sessionAfter;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {.name = "done",
         .restored = false,
         .success = true,
         .currentAfter = 9000,
         .sessionAfter = 9000,
         .heard = {"updateBalance PURCHASE", "hideDailyOffer", "trackPurchaseCompleted USD"}},
        {.name = "failed",
         .restored = false,
         .success = false,
         .currentAfter = 1000,
         .sessionAfter = 1000,
         .heard = {}},
        {.name = "restored",
         .restored = true,
         .success = true,
         .currentAfter = 9000,
         .sessionAfter = 1000,
         .heard = {"updateBalance PURCHASE_RESTORED", "trackPurchaseCompleted USD"}},
        {.name = "restore failed",
         .restored = true,
         .success = false,
         .currentAfter = 1000,
         .sessionAfter = 1000,
         .heard = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(1000);
        Balance::sessionBalance() = std::make_shared<ProtectedNumber>(1000);
        auto response = std::make_shared<PurchaseResponse>();
        response->success = c.success;
        response->balance = 9000;
        response->productId = "coins_9000";
        response->price = 4.99;
        response->currency = "USD";
        Heard heard;
        (c.restored ? SlotSignals::paymentRestored : SlotSignals::paymentDone).dispatch(response);
        EXPECT_EQ(balance(), c.currentAfter);
        EXPECT_EQ(Balance::sessionBalance()->getValue(), c.sessionAfter);
        EXPECT_EQ(heard.log, c.heard);
        EXPECT_EQ(main->isWinningSession(), c.restored && c.success)
            << "bought coins are no win; restored ones are";
    }
    Heard heard;
    SlotSignals::paymentPerformed.dispatch(5, "EUR");
    SlotSignals::paymentFailed.dispatch("VL_PAYMENT_FAILED");
    EXPECT_EQ(heard.log,
              (std::vector<std::string>{"trackPurchase 5 EUR", "trackFailedPurchase VL_PAYMENT_FAILED"}));
    // Each remote event travels on its own, in any order: wait for every one that is looked at.
    ASSERT_TRUE(waitForRemoteEvents("paymentVerified_restored", 1));
    ASSERT_TRUE(waitForRemoteEvents("paymentVerified", 1));
    ASSERT_TRUE(waitForRemoteEvents("paymentVerificationFailed", 1));
    EXPECT_EQ(remoteEvents("paymentVerified").front()["productId"], "coins_9000");
    EXPECT_EQ(remoteEvents("paymentVerificationFailed").size(), 1u);
}

TEST_F(MainAccountingTest, APrizeIsAppliedByItsAnimationOrElseAtOnceWithAMessage) {
    start(1000);
    std::vector<double> animated;
    TournamentWinAnimation::Maker maker = [&](const std::shared_ptr<TournamentPrice>& prize) {
        animated.push_back(prize->price);
    };
    struct Case {
        const char* name;
        bool autoSpinning;
        bool preference;
        bool animationExists;
        bool animated;
    };
    const std::vector<Case> cases = {
        {.name = "animation",
         .autoSpinning = false,
         .preference = true,
         .animationExists = true,
         .animated = true},
        {.name = "auto-spin",
         .autoSpinning = true,
         .preference = true,
         .animationExists = true,
         .animated = false},
        {.name = "switched off",
         .autoSpinning = false,
         .preference = false,
         .animationExists = true,
         .animated = false},
        {.name = "no animation yet",
         .autoSpinning = false,
         .preference = true,
         .animationExists = false,
         .animated = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(1000);
        animated.clear();
        GameState::getInstance().isAutoSpinning = c.autoSpinning;
        UserPreferences::getInstance().showTournamentWinAnimation(c.preference);
        TournamentWinAnimation::install(c.animationExists ? maker : nullptr);
        auto prize = std::make_shared<TournamentPrice>();
        prize->position = 2;
        prize->price = 25000;
        prize->balance = std::make_shared<ProtectedNumber>(26000);
        Heard heard;
        SlotSignals::tournamentPriceClaimed.dispatch(prize);
        if (c.animated) {
            EXPECT_EQ(animated, std::vector<double>{25000});
            EXPECT_TRUE(heard.log.empty()) << "the animation announces the balance itself";
            EXPECT_EQ(balance(), 1000);
            continue;
        }
        EXPECT_TRUE(animated.empty());
        EXPECT_EQ(balance(), 26000);
        EXPECT_EQ(heard.log,
                  (std::vector<std::string>{
                      "updateCurrentBalance", "updateBalance CLAIMED_TOURNAMENT_PRICE",
                      "showMessage TOURNAMENT PRIZE CLAIMED FOR 2 PLACE! YOU WIN 25000 COINS! kept 3",
                      "unpauseAutoSpin", "enableGameButtons", "hideTournamentWinView"}));
    }
}

// A tournament the player wins on the server: the engine claims the prize, the animation counts it
// in on the stage, and afterwards the balance is the ledger's, with the prize paid and shown once.
TEST_F(MainOnStageTest, AWonPrizeIsCountedInByItsAnimationAndTheBalanceEqualsTheLedger) {
    server->control("tournaments", {{"enabled", true},
                                    {"tracks",
                                     {{"low",
                                       {{"scoreFormula", "win"},
                                        {"pricePool", 1000},
                                        {"priceDistribution", {5, 3, 2}},
                                        {"competitors", json::array()}}}}}});
    startOnStage(1000);
    UserPreferences::getInstance().showTournamentWinAnimation(true);
    spin(100, 3);
    ASSERT_TRUE(run([] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); }))
        << log->all();
    // A keep-alive still in flight would stand in for the forced one below and bring the record from
    // before the finish: the tournament is finished once none is.
    ASSERT_TRUE(run([] { return !KeepAlive::getInstance().waiting(); })) << log->all();
    const double before = serverBalance();
    Heard heard;
    server->control("tournaments", {{"finish", "low"}});
    // The next keep-alive brings the final record, which the player won.
    SlotSignals::keepAlive.dispatch(nullptr, true);
    ASSERT_TRUE(run([] { return !TournamentWinAnimation::openAnimations().empty(); })) << log->all();
    const std::shared_ptr<TournamentWinAnimation> animation =
        TournamentWinAnimation::openAnimations().front();
    EXPECT_EQ(serverBalance(), before + 500);
    EXPECT_EQ(balance(), before) << "the prize waits for the count";
    ASSERT_TRUE(run([&] {
        clock->advance(16);
        pf::skel::WorldClock::main().advanceTime(0.016);
        frame();
        return animation->isClosed();
    })) << log->all();
    EXPECT_EQ(balance(), serverBalance());
    EXPECT_EQ(serverBalance(), before + 500) << "claimed once";
    EXPECT_EQ(std::count(heard.log.begin(), heard.log.end(), "updateBalance CLAIMED_TOURNAMENT_PRICE"), 1);
    EXPECT_EQ(std::count(heard.log.begin(), heard.log.end(), "hideTournamentWinView"), 1);
    EXPECT_FALSE(pf::ui::PopUpManager::getInstance().isPopUp(animation.get()));
    spin(100, 0);
    ASSERT_TRUE(run([] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); }))
        << log->all();
    EXPECT_EQ(balance(), serverBalance());
}

TEST_F(MainAccountingTest, AGameSwitchStopsTheAnimationClockAndAnnouncesTheBalanceAfter) {
    start(1234);
    Heard heard;
    SlotSignals::pause.dispatch();
    EXPECT_TRUE(main->isPaused());
    EXPECT_TRUE(pf::skel::WorldClock::main().paused());
    SlotSignals::unpause.dispatch();
    EXPECT_FALSE(main->isPaused());
    EXPECT_FALSE(pf::skel::WorldClock::main().paused());
    EXPECT_EQ(heard.balances, (std::vector<std::pair<double, std::string>>{{1234, "UNPAUSE"}}));

    SlotSignals::pause.dispatch();
    main.reset();
    EXPECT_FALSE(pf::skel::WorldClock::main().paused())
        << "a controller that is gone leaves the clock running";
}

// ---- A bet table that a game changes ----

// The accounting controller with the stored sample game "lantern_sevens" (its definition disables
// the bet 100) in the catalogue beside the quiet "noble_hues", played on its real engine under the
// real bottom bar.
class MainBetTableTest : public MainAccountingTest {
protected:
    void SetUp() override {
        MainAccountingTest::SetUp();
        // The stored definition is read with the deployment's game-definition key.
        nlohmann::json settings = DeploymentSettings::current().raw();
        settings["gameDefinitionKey"] =
            nlohmann::json::parse(
                std::ifstream(std::filesystem::path(VELLORAN_SOURCE_DIR) / "config/dev.json"))
                .at("gameDefinitionKey");
        auto withKey = DeploymentSettings::fromJson(settings.dump(), "bet table test");
        ASSERT_TRUE(withKey) << withKey.error();
        DeploymentSettings::setCurrent(withKey.value());
        GameConfig::resetInstance();

        const std::filesystem::path root = pf::io::Storage::instance().root();
        const std::filesystem::path from =
            std::filesystem::path(VELLORAN_CONTENT_DIR) / "games/lantern_sevens/1.0";
        std::filesystem::create_directories(root / "dynamic_resources/games");
        std::filesystem::copy(from, root / "dynamic_resources/games/lantern_sevens",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(root / "games/lantern_sevens/1.0");
        std::filesystem::copy_file(from / "icon.jpg", root / "games/lantern_sevens/1.0/icon.jpg");
        std::ofstream(root / "games.json")
            << R"({"lantern_sevens": {"type": "downloadable", "version": "1.0"}})";
        catalogue({"noble_hues", "lantern_sevens"});
    }

    // The server's catalogue in that order: "lantern_sevens" as a downloadable game, the rest built in.
    void catalogue(const std::vector<std::string>& ids) {
        json games = json::array();
        for (const std::string& id : ids) {
            if (id != "lantern_sevens") {
                games.push_back(id);
                continue;
            }
            games.push_back(
                {{"name", id},
                 {"type", "downloadable"},
                 {"versions",
                  {{{"gameVersion", "1.0"}, {"minClientVersion", "0.0.0"}, {"maxClientVersion", ""}}}}});
        }
        server->control("gameConfig", {{"_games", games}});
    }

    // Starts the controller and runs it to `done` with that game on screen.
    void startOn(const std::string& game) {
        server->control("player", {{"startingBalance", 50000}});
        main = std::make_shared<Main>();
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << log->all();
        main->setGameSequenceSource([] { return 7; });
        ASSERT_EQ(GameConfig::getInstance().getCurrentGame(), game);
    }

    // The real-time bound only ends a stalled run: a loaded machine (a sanitizer build beside other
    // suites) takes several seconds for a swipe or a count-up that a quiet one does in one.
    bool run(const std::function<bool()>& done, int realMs = 30000) {
        return pumpUntil(
            [&] {
                pf::anim::FrameClock::main().advanceTime(1.0 / 60);
                return done();
            },
            realMs);
    }

    // A swipe on the reels to the next game, until that game is on screen and playable.
    void swipeTo(const std::string& game) {
        int enabled = 0;
        pf::core::ConnectionSet listening;
        listening += SlotSignals::enableGameButtons.add([&] { ++enabled; });
        SlotSignals::nextGame.dispatch();
        ASSERT_TRUE(run([&] { return enabled > 0; })) << log->all();
        ASSERT_EQ(GameConfig::getInstance().getCurrentGame(), game);
        ASSERT_EQ(main->gameLoader()->game()->getName(), game);
    }

    // A press of SPIN, until the machine is idle again; answers the wager the press reported. A
    // win of the sample's respin lines goes on by itself with a free respin, and the press after
    // it would start that respin instead of a paid spin: so a spin whose end hands over to a
    // feature is followed to the end of what the feature plays.
    double spinOnce() {
        double wager = std::nan("");
        int idle = 0;
        pf::core::ConnectionSet listening;
        listening += SlotSignals::gameResult.add([&](const std::string&, double, double bet) {
            if (std::isnan(wager)) wager = bet;
        });
        listening += SlotSignals::spinCompletelyDone.add([&] {
            if (!lastSpinEndHandedOver()) ++idle;
        });
        SlotSignals::spinButtonPressed.dispatch();
        EXPECT_TRUE(run([&] { return idle > 0; })) << log->all();
        return wager;
    }
    // The machine logs what follows each spin's end just before it announces the end.
    bool lastSpinEndHandedOver() const {
        static const std::string kEnd = "spinCompletelyDone: ";
        for (auto line = log->lines.rbegin(); line != log->lines.rend(); ++line) {
            const std::size_t at = line->line.find(kEnd);
            if (at != std::string::npos) return line->line.find("a feature goes on", at) != std::string::npos;
        }
        return false;
    }

    BottomBar& bar() const { return *main->ui->bottomBar(); }
    std::string betShown() const { return bar().betContainer()->valueLabel()->text(); }
    std::vector<std::string> betList() const {
        std::vector<std::string> texts;
        for (const auto& item : bar().betLevelList()->dataProvider()->items())
            texts.push_back(item.get<std::string>());
        return texts;
    }
    // The player picks that amount from the bet list.
    void chooseBet(const std::string& text) {
        const std::vector<std::string> texts = betList();
        const auto found = std::find(texts.begin(), texts.end(), text);
        ASSERT_NE(found, texts.end()) << text;
        bar().betLevelList()->list()->onTriggered.dispatch(static_cast<int>(found - texts.begin()));
    }
    // The COINS field once its count-up has ended.
    bool coinsShow(double amount) {
        return run([&] { return bar().balanceContainer()->balance() == amount; });
    }

    static inline const std::vector<double> kServerTable = {100, 200, 500, 1000, 2000, 5000, 10000};
};

TEST_F(MainBetTableTest, AfterASwipeToAGameWithADisabledBetEverySpinIsChargedTheBetShown) {
    startOn("noble_hues");
    ASSERT_EQ(BetLevelConfig::betLevels(), kServerTable);
    const double indexBefore = BetLevelConfig::betLevel();
    const std::string shownBefore = betShown();

    swipeTo("lantern_sevens");
    EXPECT_EQ(BetLevelConfig::betLevels(), (std::vector<double>{200, 500, 1000, 2000, 5000, 10000}));
    EXPECT_EQ(betList(), (std::vector<std::string>{"10,000", "5,000", "2,000", "1,000", "500", "200"}));
    EXPECT_EQ(betShown(), "200");

    std::vector<double> wagers;
    for (const char* choice : {"", "", "1,000", "200"}) {
        SCOPED_TRACE(wagers.size());
        if (*choice != '\0') chooseBet(choice);
        const std::string shown = betShown();
        const double wager = spinOnce();
        EXPECT_EQ(NumberFormatUtil::format(wager), shown) << "the wager is the amount on the BET field";
        EXPECT_EQ(wager, BetLevelConfig::getBetLevelAmount());
        wagers.push_back(wager);
    }
    EXPECT_EQ(wagers, (std::vector<double>{200, 200, 1000, 200}));
    settleReports();
    EXPECT_EQ(balance(), serverBalance()) << "the app's balance is the server's ledger";
    EXPECT_TRUE(coinsShow(balance())) << "COINS shows it: " << bar().balanceContainer()->balance();
    ASSERT_TRUE(waitForRemoteEvents("spin", wagers.size()));
    std::vector<double> reported;
    for (const json& event : remoteEvents("spin")) reported.push_back(event["wager"].get<double>());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<double>{200, 200, 200, 1000}));

    // Leaving the game puts the table and the bet back as they were before it.
    swipeTo("noble_hues");
    EXPECT_EQ(BetLevelConfig::betLevels(), kServerTable);
    EXPECT_EQ(BetLevelConfig::betLevel(), indexBefore);
    EXPECT_EQ(betShown(), shownBefore);
    EXPECT_EQ(betList().size(), kServerTable.size());
}

// The start game is shown before the bottom bar is built: its disabled bet is off the table, the
// list and the spins all the same.
TEST_F(MainBetTableTest, TheStartGamesDisabledBetIsOffTheListFromTheStart) {
    catalogue({"lantern_sevens", "noble_hues"});
    startOn("lantern_sevens");
    EXPECT_EQ(BetLevelConfig::betLevels(), (std::vector<double>{200, 500, 1000, 2000, 5000, 10000}));
    EXPECT_EQ(betList(), (std::vector<std::string>{"10,000", "5,000", "2,000", "1,000", "500", "200"}));
    const std::string shown = betShown();
    const double wager = spinOnce();
    EXPECT_EQ(NumberFormatUtil::format(wager), shown);
    settleReports();
    EXPECT_EQ(balance(), serverBalance());
}

// The real main controller on a stage with a promotion event scripted on the stand-in server,
// whose generated art the content server serves.
class MainEventTest : public MainOnStageTest {
protected:
    DevServerOptions serverOptions() override { return {.contentDir = DevServer::generatedContentDir()}; }

    bool uiOverridden() const {
        const std::shared_ptr<AssetBundleLoader>& loader = main->bundleLoaders->getUi();
        return loader->getFactoryWithAsset(UIAssets::ASSET_NAME, "export/event_badge") !=
               loader->getFactory(UIAssets::ASSET_NAME);
    }
    NextLevel& levelBar() { return *main->ui->topBar()->nextLevel(); }
    // Lets the level bar's fill and highlight tweens end.
    static void settleTweens() {
        for (int i = 0; i < 240; ++i) pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    BottomBarFactory& bottomBar() { return main->ui->bottomBar()->factory(); }
    // The store's special offer as the coin store announces it.
    static std::shared_ptr<Coin> offer() {
        auto coin = std::make_shared<Coin>();
        coin->value = 1000000;
        coin->specialOffer = true;
        coin->available = true;
        coin->formattedPrice = "$4.99";
        return coin;
    }
};

TEST_F(MainEventTest, AnEventBoostsSpinsShowsItsSaleAndArtAndItsEndPutsEverythingBack) {
    server->control("event", {{"event",
                               {{"id", "summer"},
                                {"features", {"sale", "level_boost"}},
                                {"sale_multiplier", 1.5},
                                {"level_boost_multiplier", 2},
                                {"graphics", "summer_event"},
                                {"graphicsResources", {"ui.pack"}},
                                {"endsInMs", 2 * 3600 * 1000}}}});
    startOnStage(50000);
    ASSERT_TRUE(run([&] { return uiOverridden(); })) << log->all();
    const IEventHandler& events = IEventHandler::getInstance();
    ASSERT_TRUE(events.event());
    EXPECT_DOUBLE_EQ(events.getSaleMultiplier(), 1.5) << "what the coin store multiplies its packages by";
    ASSERT_TRUE(events.saleTicker());
    settleTweens();
    EXPECT_EQ(levelBar().progressBar()->color(), NextLevel::PROGRESS_BAR_LEVEL_BOOST);
    EXPECT_TRUE(levelBar().levelBoostTicker()) << "the level bar counts down to the end";

    Heard heard;
    spin(100, 0);
    spin(35, 0);
    EXPECT_EQ(heard.xp, (std::vector<double>{200, 70})) << "each paid spin's points doubled";
    settleReports();

    const std::shared_ptr<Coin> coin = offer();
    SlotSignals::updateSpecialOffer.dispatch(coin);
    ASSERT_TRUE(bottomBar().saleTicker()) << "the offer button counts down the sale";
    clock->advance(1000);
    EXPECT_EQ(bottomBar().offerTimeLabel()->text(), "1h 59m");

    // The event ends: the next answer carries no event.
    server->control("event", {{"event", nullptr}});
    spin(100, 0);
    settleReports();
    ASSERT_TRUE(run([&] { return !events.event(); }));
    EXPECT_FALSE(uiOverridden()) << "the embedded art is back";
    EXPECT_DOUBLE_EQ(events.getSaleMultiplier(), 1);
    EXPECT_FALSE(events.saleTicker());
    settleTweens();
    EXPECT_EQ(levelBar().progressBar()->color(), NextLevel::PROGRESS_BAR_GREEN);
    EXPECT_FALSE(levelBar().levelBoostTicker());
    SlotSignals::updateSpecialOffer.dispatch(coin);
    EXPECT_FALSE(bottomBar().saleTicker());
    EXPECT_EQ(bottomBar().offerTimeLabel()->text(), "");
    heard.xp.clear();
    spin(100, 0);
    EXPECT_EQ(heard.xp, std::vector<double>{100});
    settleReports();
    EXPECT_EQ(balance(), serverBalance());
}

}  // namespace
}  // namespace velloran::test
