#include "games/features/BigWinFeature.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "games/features/SpinReport.h"
#include "platform/core/Connection.h"

namespace velloran {
namespace {

struct Triggers {
    std::vector<std::string> log;
    pf::core::ScopedConnection big{SlotSignals::bigWinTrigger.add(
        [this](double amount) { log.push_back("big " + std::to_string(static_cast<long long>(amount))); })};
    pf::core::ScopedConnection mega{SlotSignals::megaWinTrigger.add(
        [this](double amount) { log.push_back("mega " + std::to_string(static_cast<long long>(amount))); })};
};

TEST(BigWinFeatureTest, AnnouncesFromEachThresholdAndHoldsTheWinDisplay) {
    struct Case {
        double winFactor;
        double delay;
        std::vector<std::string> log;
    };
    const double bet = 2500000000000.0;  // amounts beyond 32 bits stay whole
    const std::vector<Case> cases = {
        {0, 0, {}},
        {49.9, 0, {}},
        {50, 7, {"big 125000000000000"}},
        {199.99, 7, {"big 499975000000000"}},
        {200, 9, {"mega 500000000000000"}},
    };
    for (const Case& c : cases) {
        Triggers triggers;
        BigWinFeature feature;
        EXPECT_FALSE(feature.dispatchGameResult("game", c.winFactor, bet));  // never takes the report
        EXPECT_EQ(feature.postSpinActions(), c.delay) << c.winFactor;
        EXPECT_EQ(triggers.log, c.log) << c.winFactor;
    }
    // Before the first report there is nothing to announce; other thresholds are honoured.
    Triggers triggers;
    BigWinFeature custom(10, 20);
    EXPECT_EQ(custom.postSpinActions(), 0);
    custom.dispatchGameResult("game", 10, 1);
    EXPECT_EQ(custom.postSpinActions(), BigWinFeature::BIG_WIN_DELAY);
    custom.dispatchGameResult("game", std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_EQ(custom.postSpinActions(), 0);
    EXPECT_EQ(triggers.log, (std::vector<std::string>{"big 10"}));
    // Every other hook is neutral.
    EXPECT_FALSE(custom.spinCompletelyDone());
    EXPECT_FALSE(custom.stopWeighingStops({}));
    EXPECT_FALSE(custom.spinReels({}));
    EXPECT_EQ(custom.calculateOutcome(nullptr), nullptr);
}

TEST(SpinReportTest, OneSpinIsReportedByItsFirstTakerOnly) {
    SpinReport report;
    // A respin granted inside a run of free spins: both plug-ins take the report of the spin.
    EXPECT_TRUE(report.take());
    EXPECT_FALSE(report.take());
    EXPECT_TRUE(report.taken());
    // The next spin is reported again, once.
    SlotSignals::preSpin.dispatch();
    EXPECT_FALSE(report.taken());
    EXPECT_TRUE(report.take());
    EXPECT_FALSE(report.take());
}

}  // namespace
}  // namespace velloran
