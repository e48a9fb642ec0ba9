/*
 * Checks number counting, the count-down label and the delayed, repeated and tweened calls by
 * stepping time by hand and comparing everything that was shown or called. Each test gives a
 * counter a recording display or label, then advances a manual runtime clock and the shared main
 * frame clock together. The recorded values can therefore be compared exactly: a count from 0 to
 * 1000 over two seconds moves 25 per 50 ms frame. No real time passes, so nothing is shown between
 * two calls of run() except what an update or reset shows at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/CountDownCounter.h"
#include "common/FrameClockUtil.h"
#include "common/ISettableNumber.h"
#include "common/ITextLabel.h"
#include "common/NumberCounter.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/ProcessState.h"

namespace velloran {
namespace {

// Drives the runtime clock and the main frame clock together, one 50 ms frame at a time, as
// the loop does.
class CountersTest : public test::ProcessStateTest {
protected:
    // The base set-up runs first, so the manual clock installed here is the one in force when the
    // test body starts.
    void SetUp() override {
        ProcessStateTest::SetUp();
        clock_ = std::make_shared<pf::core::ManualClock>();
        pf::core::Clock::setRuntime(clock_);
    }
    // The main frame clock is shared by the whole process. Calls or tweens left on it would run in
    // a later test, where the locals they captured by reference no longer exist.
    void TearDown() override {
        pf::anim::FrameClock::main().purge();
        ProcessStateTest::TearDown();
    }
    // Advances whole frames until at least ms have passed, so a time that is no multiple of
    // frameMs is rounded up: run(120) makes three frames, 150 ms in all. The runtime clock takes
    // milliseconds and moves first, so calls fired by the frame clock, which takes seconds,
    // already see the new time.
    void run(int64_t ms, int64_t frameMs = 50) {
        for (int64_t passed = 0; passed < ms; passed += frameMs) {
            clock_->advance(frameMs);
            pf::anim::FrameClock::main().advanceTime(static_cast<double>(frameMs) / 1000);
        }
    }

    std::shared_ptr<pf::core::ManualClock> clock_;
};

// Keeps every value in the order it was shown, so tests can check the steps between as well as the
// last value.
class RecordingNumber : public ISettableNumber {
public:
    void setValueCallback(double value) override { shown.push_back(value); }
    void resetCallback() override { shown.push_back(-1); }  // -1 marks a reset
    std::vector<double> shown;
};

TEST_F(CountersTest, CountShowsRoundedStepsAndEndsExactlyOnTheTarget) {
    RecordingNumber display;
    NumberCounter counter(display);
    counter.updateValue(1000, true, 2, 0);
    EXPECT_EQ(counter.getValue(), 1000) << "the target moves at once";
    EXPECT_TRUE(counter.animating());
    EXPECT_TRUE(display.shown.empty());

    // Ten frames of 50 ms are a quarter of the two seconds, so the steps run 25, 50 and so on up
    // to 250. The next 1600 ms bring the total to 2100 ms, one or two frames past the end.
    run(500);
    ASSERT_EQ(display.shown.size(), 10u);
    EXPECT_EQ(display.shown.front(), 25);
    EXPECT_EQ(display.shown.back(), 250);
    run(1600);
    EXPECT_EQ(display.shown.back(), 1000);
    EXPECT_FALSE(counter.animating());
    for (double value : display.shown) {
        EXPECT_EQ(value, std::round(value));
    }
    // A finished count must take its repeating call off the frame clock; otherwise the target
    // would be shown again on each later frame.
    const std::size_t shownAtEnd = display.shown.size();
    run(500);
    EXPECT_EQ(display.shown.size(), shownAtEnd) << "the repeating call is gone";
}

TEST_F(CountersTest, RisingUpdateCountsOnFromWhatIsShownAndFallingOneJumps) {
    RecordingNumber display;
    NumberCounter counter(display);
    counter.updateValue(1000, true, 2, 0);
    run(1000);
    const double midway = counter.currentlyShownValue();
    EXPECT_EQ(midway, 500);

    // The new count starts from the 500 on display, not from the old target of 1000. Halfway
    // through its one second it therefore shows 500 + 1000 / 2 = 1000.
    counter.updateValue(1500, false, 1, 0);  // count is forced on
    EXPECT_EQ(display.shown.back(), 500);
    EXPECT_TRUE(counter.animating());
    run(500);
    EXPECT_EQ(display.shown.back(), 1000);
    run(600);
    EXPECT_EQ(display.shown.back(), 1500);

    // The count towards 3000 is still under way when the lower target arrives. The display must go
    // straight to 200, and the running count must stop, or its next frame would overwrite the 200.
    counter.updateValue(3000, true, 2, 0);
    run(200);
    counter.updateValue(200, true, 2, 0);
    EXPECT_EQ(display.shown.back(), 200);
    EXPECT_FALSE(counter.animating());
    EXPECT_EQ(counter.getValue(), 200);
    const std::size_t count = display.shown.size();
    run(300);
    EXPECT_EQ(display.shown.size(), count);
}

TEST_F(CountersTest, ResetWaitsForTheMinimumShowTimeUnlessAnUpdateComesFirst) {
    RecordingNumber display;
    NumberCounter counter(display);
    // The duration is given in seconds but the minimum show time in milliseconds. At 400 ms the
    // reset is still waiting, and at 550 ms it has happened, showing 0 and then resetting the
    // display.
    counter.updateValue(800, false, 0, 500);
    run(100);
    counter.reset();
    run(300);
    EXPECT_EQ(display.shown, (std::vector<double>{800}));
    run(150);
    EXPECT_EQ(display.shown, (std::vector<double>{800, 0, -1}));

    counter.updateValue(800, false, 0, 500);
    run(100);
    counter.reset();
    counter.updateValue(400, true, 1, 500);  // the pending reset happens first, then 0 -> 400
    // The last two entries are read before any frame has run, which proves that updateValue()
    // itself carries out the waiting reset instead of dropping it or leaving it for later.
    EXPECT_EQ((std::vector<double>(display.shown.end() - 2, display.shown.end())),
              (std::vector<double>{0, -1}));
    run(1000);
    EXPECT_EQ(display.shown.back(), 400);
    EXPECT_GT(display.shown.size(), 8u);

    // With a minimum show time of 0 nothing is left to wait for, so reset() acts within the call
    // and no further run() is needed.
    counter.updateValue(10, false, 0, 0);
    run(50);
    counter.reset();
    EXPECT_EQ(display.shown.back(), -1) << "shown long enough: at once";
}

TEST_F(CountersTest, CountsWaitForTheForegroundAndDestroyStopsEverything) {
    RecordingNumber display;
    auto counter = std::make_unique<NumberCounter>(display);
    // While the app is in the background the target is stored but no step is shown.
    // notifyActivate() has to start the waiting count, which then reaches 100 within its one
    // second.
    pf::runtime::Runtime::instance().notifyDeactivate();
    counter->updateValue(100, true, 1, 0);
    run(200);
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(counter->getValue(), 100);

    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_TRUE(counter->animating());
    run(1000);
    EXPECT_EQ(display.shown.back(), 100);

    // Destroyed 100 ms into a one-second count, so steps are still due and the recorder would
    // notice any that ran.
    counter->updateValue(900, true, 1, 0);
    run(100);
    counter->destroy();
    const std::size_t count = display.shown.size();
    run(1000);
    EXPECT_EQ(display.shown.size(), count);
    // This resets the unique_ptr and so deletes the counter; it is not NumberCounter::reset(). The
    // frames that follow would reach a dead object if a call were still registered.
    counter.reset();
    run(100);
}

class RecordingLabel : public ITextLabel {
public:
    void setText(const std::string& text) override { texts.push_back(text); }
    void dispose() override { disposed = true; }
    std::vector<std::string> texts;
    bool disposed = false;
};

TEST_F(CountersTest, CountDownEndsOnZeroWithSuffixAndSignalsOnce) {
    auto label = std::make_shared<RecordingLabel>();
    pf::core::Signal<> completed;
    int completions = 0;
    completed.add([&] { ++completions; });
    CountDownCounter counter(label, completed, " coins");
    // The duration here is in milliseconds, unlike that of NumberCounter. After 500 of 1000 ms
    // half of 12000 is left, shown with a thousands separator and the suffix.
    counter.countDown(12000, 1000);
    run(500);
    EXPECT_EQ(label->texts.back(), "6,000 coins");
    run(800);
    EXPECT_EQ(label->texts.back(), "0 coins");
    EXPECT_EQ(completions, 1);
    counter.dispose();
    EXPECT_TRUE(label->disposed);
    run(200);
    EXPECT_EQ(completions, 1);
}

TEST_F(CountersTest, FrameClockCallsPassTheirArgumentsAndStopWhenCancelled) {
    std::vector<std::string> calls;
    auto record = [&](const std::string& what, int n) { calls.push_back(what + std::to_string(n)); };
    // Arguments after the timing values go to the callback: the delay is followed by "late" and 1,
    // the interval and repeat count 3 by "tick" and 2. Without a repeat count the call goes on
    // until it is cancelled.
    FrameClockUtil::delayCall(record, 0.1, std::string("late"), 1);
    auto repeat = FrameClockUtil::repeatCall(record, 0.05, 3, std::string("tick"), 2);
    auto endless = FrameClockUtil::repeatCall([&] { calls.push_back("endless"); }, 0.1);
    run(50);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick2"}));
    run(50);
    // At 100 ms three calls fall due in the same frame. A multiset compares which calls ran and
    // how often without fixing their order within the frame.
    std::multiset<std::string> both(calls.begin(), calls.end());
    EXPECT_EQ(both, (std::multiset<std::string>{"tick2", "late1", "tick2", "endless"}));
    endless.cancel();
    // Only the third tick, due at 150 ms, may still be added; the cancelled call adds none.
    run(500);
    both = std::multiset<std::string>(calls.begin(), calls.end());
    EXPECT_EQ(both, (std::multiset<std::string>{"tick2", "tick2", "tick2", "late1", "endless"}));
    EXPECT_FALSE(repeat.pending());
}

// A tween target whose properties are the keys of a map. An unknown name gives nullopt on reading
// and false on writing.
class Sprite : public pf::core::PropertyTarget {
public:
    std::optional<double> getProperty(std::string_view name) const override {
        const auto found = values.find(std::string(name));
        return found == values.end() ? std::nullopt : std::optional<double>(found->second);
    }
    bool setProperty(std::string_view name, double value) override {
        // Checked first because operator[] would insert a missing name and so make it a property.
        if (!values.contains(std::string(name))) {
            return false;
        }
        values[std::string(name)] = value;
        return true;
    }
    std::map<std::string, double> values{{"x", 0}, {"y", 0}, {"rotation", 0}};
};

TEST_F(CountersTest, TweenTakesSettingsAndPropertiesAndRefusesTheRest) {
    auto sprite = std::make_shared<Sprite>();
    bool completed = false;
    // One list mixes settings (transition, onComplete, delay) with properties to animate. The part
    // after # is not in the property name: "rotation#deg" ends up in "rotation".
    auto tween = FrameClockUtil::tween(sprite, 1,
                                       {{"x", 100},
                                        {"rotation#deg", 90},
                                        {"transition", "linear"},
                                        {"onComplete", [&] { completed = true; }},
                                        {"delay", 0.5}});
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->delay(), 0.5);
    EXPECT_TRUE(pf::anim::FrameClock::main().contains(tween));
    run(1000);
    // After the delay of 0.5 s, half of the one-second tween has run, so x is near 50. The
    // tolerance of 5.1 allows for one frame, which moves x by 5.
    EXPECT_NEAR(sprite->values["x"], 50, 5.1);
    run(600);
    EXPECT_EQ(sprite->values["x"], 100);
    EXPECT_EQ(sprite->values["rotation"], 90);
    EXPECT_TRUE(completed);

    // Caught by hand because the message has to be checked too, not just the exception type.
    try {
        FrameClockUtil::tween(sprite, 1, {{"x", 10}, {"alpha", 0}});
        FAIL() << "alpha is not a property of the sprite";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid property: alpha");
    }
    try {
        FrameClockUtil::tween(nullptr, 1, {{"x", 10}});
        FAIL() << "a null target is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "target must not be null");
    }
    // Zero also needs the first tween to have left the clock when it completed.
    EXPECT_EQ(pf::anim::FrameClock::main().numTweens(), 0u) << "a refused tween is not added";
}

}  // namespace
}  // namespace velloran
