/*
 * Drives a Ticker with the fixture's clock and checks the events it sends, its time texts, and
 * what inactivity, resume and disposal do to it. The fixture tests build an end time relative to
 * the first tick, attach a listener that records the ticks, and then advance the clock. The number
 * in a tick is rounded up to whole seconds while the text cuts the fraction off, so 89.4 s left is
 * 90 and 01:29.
 */
#include "time/Ticker.h"

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "time/TickEvent.h"

namespace velloran::test {
namespace {

class TickerTest : public CoreServicesTest {
protected:
    // The server time that lies `secondsAfterFirstTick` after the first tick, one second from now.
    double serverEnd(double secondsAfterFirstTick) const {
        // The offset is read at the moment of the call, so a test must set serverTimeDiff first.
        // With an offset of 360000 and 59.5 s, the end is the wall time + 1000 + 59500 - 360000.
        return static_cast<double>(clock->wallMs()) + 1000 + secondsAfterFirstTick * 1000 -
               ClientConfig::serverTimeDiff;
    }

    void listen(Ticker& ticker) {
        ticker.addEventListener(TickEvent::EVENT, [this](pf::core::Event& event) {
            auto& tick = dynamic_cast<TickEvent&>(event);
            ticks.push_back({clock->nowMs(), tick.timeLeft, tick.timeLeftString});
        });
    }

    struct Tick {
        int64_t at;
        double timeLeft;
        std::string text;
    };
    std::vector<Tick> ticks;
};

TEST(TickerFormatTest, Texts) {
    // Hours run on through 24h 59m, and by 25h 3m the text has changed to days and hours. The
    // 1e300 row demands a bounded text for a value far past any integer type.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},
        {-12, "00:00"},
        {59.9, "00:59"},
        {59 * 60 + 7, "59:07"},
        {3599.99, "59:59"},
        {3600, "1h 0m"},
        {5 * 3600 + 2 * 60 + 30, "5h 2m"},
        {24 * 3600, "24h 0m"},
        {24 * 3600 + 59 * 60, "24h 59m"},
        {25 * 3600 + 3 * 60, "1d 1h"},
        {49 * 3600 + 1, "2d 1h"},
        {1e300, "11574074d 1h"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Ticker::formatTime(seconds), text) << seconds;
    }
}

TEST_F(TickerTest, TicksOncePerSecondWithTheTimeLeftAtAnyClockOffset) {
    struct Case {
        double offsetMs;
        double secondsLeft;
        double timeLeft;
        const char* text;
    };
    const Case cases[] = {
        {0, 89.4, 90, "01:29"},
        {-7200000, 89.4, 90, "01:29"},
        {360000, 59.5, 60, "00:59"},
        {0, -30, 0, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        ticks.clear();
        ClientConfig::serverTimeDiff = c.offsetMs;
        Ticker ticker(serverEnd(c.secondsLeft));
        listen(ticker);
        const int64_t start = clock->nowMs();
        EXPECT_FALSE(ticker.timeLeft().has_value());
        clock->advance(999);
        EXPECT_TRUE(ticks.empty()) << "the first tick comes one second after the start";
        clock->advance(1);
        ASSERT_EQ(ticks.size(), 1u);
        EXPECT_EQ(ticks[0].timeLeft, c.timeLeft);
        EXPECT_EQ(ticks[0].text, c.text);
        EXPECT_EQ(ticker.timeLeft(), c.timeLeft);
        EXPECT_EQ(ticker.timeLeftString(), c.text);
        clock->advance(3000);
        ASSERT_EQ(ticks.size(), 4u);
        EXPECT_EQ(ticks[3].at - start, 4000);
        // The last row starts at 0 and must stay there, where a plain subtraction would give -3.
        EXPECT_EQ(ticks[3].timeLeft, std::max(0.0, c.timeLeft - 3));
    }
}

TEST_F(TickerTest, TicksGoOnAtZeroAfterTheEndUntilDisposed) {
    Ticker ticker(serverEnd(1));
    listen(ticker);
    clock->advance(5000);
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_EQ(ticks[4].timeLeft, 0);
    EXPECT_EQ(ticks[4].text, "00:00");

    // Counted while the ticker still listens, so that one fewer after dispose() shows that its own
    // listener is gone.
    const std::size_t inactiveListeners = SlotSignals::inactive.numListeners();
    ticker.dispose();
    clock->advance(5000);
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_EQ(SlotSignals::inactive.numListeners(), inactiveListeners - 1);
    SlotSignals::resume.dispatch();
    clock->advance(5000);
    EXPECT_EQ(ticks.size(), 5u) << "resume does not bring a disposed ticker back";
}

TEST_F(TickerTest, PausesWhileInactiveAndShowsTheTrueTimeLeftAfterResume) {
    Ticker ticker(serverEnd(600));
    listen(ticker);
    // Stops half way into the second period: a phase that went on through the pause would tick 500
    // ms after the resume, not 1000.
    clock->advance(1500);
    ASSERT_EQ(ticks.size(), 1u);

    SlotSignals::inactive.dispatch();
    clock->advance(60000);
    EXPECT_EQ(ticks.size(), 1u);

    SlotSignals::resume.dispatch();
    const int64_t resumed = clock->nowMs();
    clock->advance(1000);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[1].at, resumed + 1000) << "the one-second phase starts again at resume";
    // The end lies 601 s after the start; 62.5 s have passed: 538.5 s, rounded up.
    EXPECT_EQ(ticks[1].timeLeft, 539);
    EXPECT_EQ(ticks[1].text, "08:58");
}

TEST_F(TickerTest, NewEndTimeUsesTheSameClockOffset) {
    // Only an offset other than zero can show a setter that leaves it out: the tick would then
    // carry 3675 s instead of 3720.
    ClientConfig::serverTimeDiff = 45000;
    Ticker ticker(serverEnd(10));
    listen(ticker);
    ticker.endTime(serverEnd(3600 + 120));  // set before the first tick, counted from it
    clock->advance(1000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].timeLeft, 3720);
    EXPECT_EQ(ticks[0].text, "1h 2m");
}

}  // namespace
}  // namespace velloran::test
