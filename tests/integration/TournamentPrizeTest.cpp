// The tournaments as the whole app plays them: the real main controller and its tournament engine
// against the stand-in server's tournaments, with the spin reports, the state blocks, the claims
// and the reloads crossing the wire. The prize animation is switched off throughout, so a prize
// is credited at once with its message.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include <gtest/gtest.h>

#include "common/BalanceUpdateCause.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/bottombar/BottomBar.h"
#include "components/ui/UI.h"
#include "keepAlive/KeepAlive.h"
#include "main/Main.h"
#include "network/NetworkRequest.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/anim/FrameClock.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "tests/integration/RealMainTest.h"
#include "tests/support/TestTitle.h"
#include "tournaments/TournamentsHandler.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// A tournament on the low track that lasts 6 s of the server's clock (a tenth of a minute) and
// cools down for 0.3 s; the tests end it by moving the server's clock on.
const json kShortLowTrack = {{"durationMinutes", 0.1},
                             {"cooldownMinutes", 0.005},
                             {"betLimits", {100, 500}},
                             {"pricePool", 1000},
                             {"priceDistribution", {5, 3, 2}},
                             {"competitors", {{{"playerId", "rival_slow"}, {"pointsPerSecond", 0}}}}};

// The prizes the accounting credited, as it announces them.
struct Credits {
    Credits() {
        connections += SlotSignals::updateBalance.add([this](double balance, const std::string& cause) {
            if (cause == BalanceUpdateCause::CLAIMED_TOURNAMENT_PRICE) balances.push_back(balance);
        });
    }
    std::vector<double> balances;
    pf::core::ConnectionSet connections;
};

class TournamentPrizeTest : public RealMainTest {
protected:
    void SetUp() override {
        RealMainTest::SetUp();
        TestTitle::registerQuiet("noble_hues");
        UserPreferences::getInstance().showTournamentWinAnimation(false);
    }

    // Switches the tournaments on with that low track (its other settings the defaults).
    void scriptLowTrack(json low) {
        low.update(kShortLowTrack, true);
        server->control("tournaments", {{"enabled", true}, {"tracks", {{"low", low}}}});
    }

    // Starts the controller for a guest with that starting balance and runs it to `done`.
    void start(double startingBalance) {
        server->control("player", {{"startingBalance", static_cast<int64_t>(startingBalance)}});
        main = std::make_shared<Main>();
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
        main->setGameSequenceSource([] { return 7; });
        showGame();
    }

    void showGame() {
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << log->all();
        ASSERT_TRUE(main->isAppLoadComplete());
        // The engine's start asks for the prizes still owed: its request and answer are logged.
        const std::size_t asked = unclaimedAnswers + 1;
        ASSERT_TRUE(run([&] { return linesWith("/getUnClaimedTournamentPrices: ") >= 2 * asked; }))
            << log->all();
        unclaimedAnswers = asked;
    }

    bool run(const std::function<bool()>& done, int realMs = 10000) {
        return pumpUntil(
            [&] {
                pf::anim::FrameClock::main().advanceTime(1.0 / 60);
                return done();
            },
            realMs);
    }

    // A paid spin as the slot machine runs it. While the reels turn the loop goes on, so the
    // report's answer (and the standings in its state block) arrives before the spin ends.
    void spin(double wager, double winFactor) {
        const std::size_t answered = reportAnswers();
        SlotSignals::gameResult.dispatch("noble_hues", winFactor, wager);
        // The report and its answer each leave a line in the debug log.
        ASSERT_TRUE(run([&] { return reportAnswers() >= answered + 2; })) << log->all();
        SlotSignals::postSpin.dispatch();
    }
    void freeSpin(double wager, double winFactor) {
        SlotSignals::freeSpin.dispatch("noble_hues", winFactor, wager, 1, 5, std::nullopt);
        SlotSignals::postSpin.dispatch();
    }
    std::size_t reportAnswers() const { return linesWith("v2/crossUpdate: "); }

    void settleReports() {
        ASSERT_TRUE(
            run([] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); }));
    }

    // The engine aims a keep-alive at the end of the running tournament; the app's clock runs on
    // to it, and its answer brings the final standings.
    void runToTheAimedKeepAlive() {
        const int64_t delay = TournamentsHandler::getInstance().keepAliveTicker().delay();
        ASSERT_LT(delay, TournamentsHandler::TICKER_MAX_VALUE) << "no keep-alive aimed";
        // A keep-alive still in flight would stand in for the aimed one, which then is not sent, and
        // bring the standings from before the end.
        ASSERT_TRUE(run([] { return !KeepAlive::getInstance().waiting(); }));
        const std::size_t calls = keepAliveCalls();
        clock->advance(delay + 1);
        ASSERT_TRUE(run([&] { return keepAliveCalls() > calls; }));
    }
    std::size_t keepAliveCalls() { return server->control("keepAlive")["calls"].get<std::size_t>(); }

    std::size_t linesWith(const std::string& text) const {
        std::size_t count = 0;
        for (const RecordingLogOutput::Line& line : log->lines)
            count += line.line.find(text) != std::string::npos;
        return count;
    }

    double balance() const { return Balance::currentBalance()->getValue(); }
    json serverRecord() { return server->control("player?playerId=" + main->player->getId()); }
    double serverBalance() { return serverRecord()["balance"].get<double>(); }
    json serverTracks() { return server->control("tournaments?playerId=" + main->player->getId())["tracks"]; }
    json owed() {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Get("/getUnClaimedTournamentPrices?playerId=" + main->player->getId());
        return reply && reply->status == 200 ? json::parse(reply->body) : json();
    }
    double appScore() {
        const json& standing = TournamentsHandler::getInstance().playerScoreAndPosition();
        return standing.contains("score") ? standing["score"].get<double>() : NAN;
    }

    // The low track's tournament runs out on the server's clock; the app's clock runs on to the
    // keep-alive the engine aimed at its end, whose answer carries the final standings.
    void endTheTournamentByTheClocks() {
        server->control("clock", {{"advanceMs", 6001}});
        runToTheAimedKeepAlive();
    }

    // A reload as the error alert's RELOAD sends it, run to the next start's end.
    void reload(std::optional<std::size_t> alert = std::nullopt) {
        if (alert) {
            alerts->press(*alert, "RELOAD");
        } else {
            SlotSignals::reload.dispatch();
        }
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
        showGame();
    }

    std::size_t unclaimedAnswers = 0;
};

// The server scores each paid spin from its report with the formula the app scores it with; the
// report carries the win in whole coins (cut toward zero), so each spin's share of the server's
// score may fall short of the app's by what one coin of win is worth to the formula (here
// betWinRatio / wager), never more. Free spins score on neither side.
TEST_F(TournamentPrizeTest, TheServersScoreFollowsTheAppsWithinTheReportsRounding) {
    constexpr const char* kFormula = "win/wager*betWinRatio + betIndex";
    scriptLowTrack({{"scoreFormula", kFormula}, {"betWinRatio", 10}});
    start(100000);
    ASSERT_TRUE(TournamentsHandler::getInstance().getActiveTournamentResult());
    struct Spin {
        double wager;
        double factor;
        bool free = false;
    };
    const Spin spins[] = {
        {.wager = 250, .factor = 1.23},              // a win of 307.5, reported as 307
        {.wager = 100, .factor = 2.5},               // whole
        {.wager = 250, .factor = 40, .free = true},  // scores nothing
        {.wager = 500, .factor = 0.333},             // 166.5, reported as 166
        {.wager = 100, .factor = 0},
    };
    double tolerance = 0;
    for (const Spin& s : spins) {
        SCOPED_TRACE(s.wager);
        if (s.free) {
            freeSpin(s.wager, s.factor);
        } else {
            spin(s.wager, s.factor);
            tolerance += 10.0 / s.wager;
        }
        settleReports();
        const double server = serverTracks()["low"]["playerScore"].get<double>();
        EXPECT_LE(server, appScore() + 1e-9);
        EXPECT_NEAR(server, appScore(), tolerance + 1e-9);
    }
    // Worked by hand on the device: 12.3 + 1, 25 + 0, 3.33 + 2, 0 + 0.
    EXPECT_NEAR(appScore(), 43.63, 1e-9);
    EXPECT_EQ(balance(), serverBalance());
}

// The player wins the short tournament: its prize (half the pool of 1000 for first place) is
// claimed and credited once, and a reload, which starts the engine again over the blocks it kept,
// neither claims nor credits it again.
TEST_F(TournamentPrizeTest, AWonTournamentIsCreditedOnceAlsoAcrossReloads) {
    scriptLowTrack({{"scoreFormula", "win"}});
    start(10000);
    Credits credits;
    spin(100, 3);  // 300 points ahead of the rival's none
    settleReports();
    endTheTournamentByTheClocks();
    ASSERT_TRUE(run([&] { return !credits.balances.empty(); })) << log->all();
    settleReports();
    const double ledger = 10000 - 100 + 300 + 500;
    EXPECT_EQ(serverBalance(), ledger);
    EXPECT_EQ(balance(), ledger);
    EXPECT_EQ(owed(), json::array());
    // The claim and its answer each leave a line in the debug log.
    const std::size_t claimLines = linesWith("/claimTournamentPrice: ");
    ASSERT_EQ(claimLines, 2U) << "claimed once";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        reload();
        // A keep-alive after the reload brings the standings (the next tournament's by now).
        SlotSignals::keepAlive.dispatch(nullptr, true);
        settleReports();
        pumpFor(100);
        EXPECT_EQ(credits.balances, std::vector<double>{ledger}) << "credited once";
        EXPECT_EQ(linesWith("/claimTournamentPrice: "), claimLines) << "not claimed again";
        EXPECT_EQ(serverBalance(), ledger);
        EXPECT_EQ(balance(), ledger);
    }
}

// With the prize credited at once the controls stay with the player, who may spin while the claim
// is on its way: the claim's balance lacks that spin, whose report waits behind it, so the prize
// is added to the balance the device holds instead of replacing it.
TEST_F(TournamentPrizeTest, APrizeClaimedWhileASpinsReportWaitsKeepsThatSpinsCoins) {
    scriptLowTrack({{"scoreFormula", "win"}});
    start(10000);
    Credits credits;
    spin(100, 3);
    settleReports();
    server->delay("/claimTournamentPrice", 300, 1);
    endTheTournamentByTheClocks();
    ASSERT_TRUE(run([&] { return linesWith("/claimTournamentPrice: ") >= 1; })) << "the claim is on its way";
    spin(200, 0.5);  // its report leaves once the claim is answered
    settleReports();
    const double ledger = 10000 - 100 + 300 + 500 - 200 + 100;
    EXPECT_EQ(serverBalance(), ledger);
    EXPECT_EQ(balance(), ledger);
    EXPECT_EQ(credits.balances.size(), 1U);
}

// A prize still owed when the app went away is claimed when it comes back: at the next start on
// the same home (the tournament ended while the app was closed), or after the RELOAD of the alert
// of a claim that failed. The prize then reaches the engine both as owed and in the final
// standings; it is claimed from both and paid once.
TEST_F(TournamentPrizeTest, APrizeOwedWhenTheAppWentAwayIsClaimedAndCreditedOnceAfterIt) {
    struct Case {
        const char* name;
        bool claimFails;  // else the app goes away before the end and starts again after it
    };
    const Case cases[] = {{.name = "a second start on the same home", .claimFails = false},
                          {.name = "the RELOAD of the failed claim's alert", .claimFails = true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshProcessState();
        unclaimedAnswers = 0;
        log->lines.clear();
        alerts->shown.clear();
        server->reset();
        server->control("gameConfig", {{"_games", {"noble_hues"}}});
        scriptLowTrack({{"scoreFormula", "win"}});
        start(10000);
        const double before = balance();  // the guest of the first case comes back with its coins
        spin(250, 2);
        settleReports();
        ASSERT_EQ(owed(), json::array());
        std::optional<Credits> credits;
        if (c.claimFails) {
            credits.emplace();
            server->fail("/claimTournamentPrice", 500, 1 + NetworkRequest::DEFAULT_RETRY_TIMES);
            endTheTournamentByTheClocks();
            ASSERT_TRUE(run([&] { return !alerts->shown.empty(); })) << log->all();
            ASSERT_EQ(alerts->labels(0), (std::vector<std::string>{"RELOAD", "OK"}));
            EXPECT_NE(alerts->shown[0]->spec.text.find("3012"), std::string::npos)
                << alerts->shown[0]->spec.text;
            EXPECT_TRUE(credits->balances.empty());
            ASSERT_EQ(owed().size(), 1U) << "the prize is still owed";
            reload(0);
        } else {
            freshProcessState();  // the app goes away
            unclaimedAnswers = 0;
            server->control("clock", {{"advanceMs", 6001}});
            credits.emplace();
            UserPreferences::getInstance().showTournamentWinAnimation(false);
            start(10000);
        }
        ASSERT_TRUE(run([&] { return !credits->balances.empty(); })) << log->all();
        settleReports();
        pumpFor(100);
        const double ledger = before - 250 + 500 + 500;
        EXPECT_EQ(credits->balances, std::vector<double>{ledger});
        EXPECT_EQ(serverBalance(), ledger);
        EXPECT_EQ(balance(), ledger);
        EXPECT_EQ(owed(), json::array());
    }
}

// A claim taken away the controls (the prize animation's preference on) and then failing for good
// gives them back while its alert is up; the alert's OK claims again, and the prize is paid once.
TEST_F(TournamentPrizeTest, AFailedClaimGivesTheControlsBackAndItsOkClaimsAgain) {
    scriptLowTrack({{"scoreFormula", "win"}});
    start(10000);
    UserPreferences::getInstance().showTournamentWinAnimation(true);
    spin(100, 3);
    settleReports();
    const BottomBar& bar = *main->ui->bottomBar();
    ASSERT_TRUE(run([&] { return bar.spinButton()->isEnabled(); })) << "the spin's short lock is over";
    bool takenAway = false;
    pf::core::ConnectionSet watch;
    watch += SlotSignals::disableGameButtons.add([&] { takenAway = !bar.spinButton()->isEnabled(); });
    server->fail("/claimTournamentPrice", 500, 1 + NetworkRequest::DEFAULT_RETRY_TIMES);
    endTheTournamentByTheClocks();
    ASSERT_TRUE(run([&] { return !alerts->shown.empty(); })) << log->all();
    EXPECT_TRUE(takenAway);
    EXPECT_TRUE(bar.spinButton()->isEnabled());
    EXPECT_TRUE(bar.gamesButton()->isEnabled());
    EXPECT_TRUE(bar.betLevelList()->isEnabled());

    // Credited at once from here on, whatever the prize path then shows.
    UserPreferences::getInstance().showTournamentWinAnimation(false);
    Credits credits;
    alerts->press(0, "OK");
    ASSERT_TRUE(run([&] { return !credits.balances.empty(); })) << log->all();
    settleReports();
    const double ledger = 10000 - 100 + 300 + 500;
    EXPECT_EQ(credits.balances, std::vector<double>{ledger});
    EXPECT_EQ(serverBalance(), ledger);
    EXPECT_EQ(balance(), ledger);
    EXPECT_TRUE(bar.spinButton()->isEnabled());
}

}  // namespace
}  // namespace velloran::test
