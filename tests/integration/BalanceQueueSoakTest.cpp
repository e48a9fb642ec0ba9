// Thousands of spin reports through the balance queue while the stand-in server delays, fails and
// drops calls and replies get lost: in the end the server's balance equals the app's and every
// report was applied exactly once.
#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/net/HttpClient.h"
#include "tests/integration/StateServicesFixture.h"

namespace velloran::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(StateServicesTest, SoakEveryReportAppliedOnceUnderInjectedFaults) {
    constexpr int kSpins = 2000;
    constexpr std::size_t kMostWaiting = 6;
    loginAndPublish("soak_player");
    const std::string path = "/v2/crossUpdate";

    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const double factors[] = {0, 0, 0, 0.5, 1, 1.2, 2, 5};

    bool retrying = false;  // the alert's retry is on its way; the player waits for it
    SlotSignals::crossUpdate.add([&](const nlohmann::json&) { retrying = false; });
    std::optional<Clock::time_point> loseReplyAt;
    int issued = 0;
    int alertsRetried = 0;
    int repliesLost = 0;

    const auto settled = [&] {
        return issued == kSpins && !retrying && alerts->open().empty() && UpdateBalanceRequest::ready() &&
               UpdateBalanceRequest::queue().empty() && pf::net::HttpClient::instance().inFlight() == 0;
    };
    // About 22 s on a quiet machine; the bound only catches a queue that never settles.
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(150);
    while (!settled()) {
        ASSERT_LT(Clock::now(), limit)
            << "issued " << issued << ", queue " << UpdateBalanceRequest::queue().size() << ", retrying "
            << retrying << "\n"
            << log->all();
        pf::net::HttpClient::instance().poll();

        if (loseReplyAt && Clock::now() >= *loseReplyAt) {
            // The attempt on its way times out while the server still works on it: its reply is
            // lost, and the immediate retry carries the same reports again.
            loseReplyAt.reset();
            if (!UpdateBalanceRequest::ready()) {
                clock->advance(15000);
                ++repliesLost;
            }
        }
        if (const auto open = alerts->open(); !open.empty()) {
            alerts->press(alerts->shown.size() - 1, "OK");
            retrying = true;
            ++alertsRetried;
            continue;
        }
        // A player makes a few spins while a report is on its way, not dozens: the waiting list
        // stays short, as the reels' own pace keeps it in the app.
        const bool playerCanSpin = UpdateBalanceRequest::queue().size() < kMostWaiting;
        if (!retrying && playerCanSpin && issued < kSpins && chance(random) < 0.4) {
            const double fault = chance(random);
            if (fault < 0.03) {
                server->delay(path, 2 + static_cast<int>(chance(random) * 20), 1);
            } else if (fault < 0.045) {
                server->fail(path, 500, 1 + static_cast<int>(chance(random) * 3));
            } else if (fault < 0.055) {
                server->drop(path, 1 + static_cast<int>(chance(random) * 3));
            } else if (fault < 0.06 && !loseReplyAt) {
                server->delay(path, 150, 1);
                loseReplyAt = Clock::now() + std::chrono::milliseconds(40);
            }
            spin(100, factors[static_cast<std::size_t>(chance(random) * std::size(factors))]);
            ++issued;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    server->clear();

    const nlohmann::json record = serverRecord();
    EXPECT_EQ(record["balance"].get<double>(), appBalance());
    EXPECT_EQ(record["appliedReports"], kSpins) << "every report applied exactly once";
    EXPECT_GT(alertsRetried, 0) << "the faults reached the error alert";
    EXPECT_GT(repliesLost, 0);
    EXPECT_GT(record["duplicateReports"].get<int>(), 0)
        << "reports whose reply was lost came again and were recognised";
    RecordProperty("alertsRetried", alertsRetried);
    RecordProperty("repliesLost", repliesLost);
}

}  // namespace
}  // namespace velloran::test
