/*
 * Checks how a start-up step decides when to run. A step hangs triggers on the signals it
 * requires, and a trigger that fires runs the action once every requirement has been dispatched.
 * `require` leaves its trigger in place for later dispatches, while `requireOnce` uses its trigger
 * up at the first one, even if the step could not run then. The tests dispatch signals by hand and
 * compare run counts, listener counts and log lines, including steps that are destroyed before or
 * during their run.
 */
#include "boot/UpstartStep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/UpstartSignal.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

using StepTest = CoreServicesTest;

// The signal has to mark itself before other listeners run, because a step's trigger asks
// `isDispatched()` from inside that same dispatch. Dispatching through the base type must have the
// same effect.
TEST_F(StepTest, SignalIsDispatchedBeforeItsListenersRunAndLogsItsName) {
    UpstartSignal signal("someSignal");
    bool seen = false;
    signal.add([&] { seen = signal.isDispatched(); });
    pf::core::Signal<>& plain = signal;  // as a bundle loader holds its completion signal
    plain.dispatch();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(log->has("DEBUG", "someSignal dispatched"));
}

// What a step does over two signals a and b, each requirement declared one way.
struct RequirementCase {
    const char* name;
    // True declares the requirement with `requireOnce`, false with `require`.
    bool aOnce;
    bool bOnce;
    std::vector<char> dispatches;  // 'a' or 'b', in order
    // Compared with both the action's own counter and the step's `runs()`, so the two cannot drift
    // apart.
    int expectedRuns;
};

// One test body for all combinations of lasting and one-time requirements; the table below
// supplies the dispatch order.
class StepRequirementTest : public CoreServicesTest, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(StepRequirementTest, RunsWhenEveryRequirementIsDispatched) {
    const RequirementCase& c = GetParam();
    UpstartSignal a("a");
    UpstartSignal b("b");
    UpstartStep step("step");
    c.aOnce ? step.requireOnce(a) : step.require(a);
    c.bOnce ? step.requireOnce(b) : step.require(b);
    int runs = 0;
    step.execute([&] { ++runs; });
    for (char which : c.dispatches) (which == 'a' ? a : b).dispatch();
    EXPECT_EQ(runs, c.expectedRuns);
    EXPECT_EQ(step.runs(), c.expectedRuns);
}

// In the first case 'a' alone is not enough, then 'b', 'a' and 'b' each run the step, giving 3.
// With one-time triggers the same sequence gives 1, as both are used up by the first 'b'. In the
// third case the two 'b' run nothing and each 'a' then runs the step, giving 2. In the last case
// 'b' is missing throughout, so the count stays 0.
INSTANTIATE_TEST_SUITE_P(Table, StepRequirementTest,
                         ::testing::Values(RequirementCase{.name = "PersistentReRunsAtEveryDispatch",
                                                           .aOnce = false,
                                                           .bOnce = false,
                                                           .dispatches = {'a', 'b', 'a', 'b'},
                                                           .expectedRuns = 3},
                                           RequirementCase{.name = "OnceRunsAtTheLastArrival",
                                                           .aOnce = true,
                                                           .bOnce = true,
                                                           .dispatches = {'a', 'b', 'a', 'b'},
                                                           .expectedRuns = 1},
                                           // b's trigger is spent at its first dispatch, before a came; only
                                           // a's persistent one is left.
                                           RequirementCase{.name = "SpentOnceTriggerWaitsForTheOtherSignal",
                                                           .aOnce = false,
                                                           .bOnce = true,
                                                           .dispatches = {'b', 'b', 'a', 'a'},
                                                           .expectedRuns = 2},
                                           RequirementCase{.name = "OneShotSpentBeforeTheRestNeverRunsAlone",
                                                           .aOnce = true,
                                                           .bOnce = true,
                                                           .dispatches = {'a', 'a', 'a'},
                                                           .expectedRuns = 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A step is run by its triggers, so one without requirements has nothing to start it. The second
// step has no action, yet its run is still logged.
TEST_F(StepTest, StepWithoutRequirementsNeverRunsAndLogsWhatRuns) {
    UpstartSignal a("a");
    UpstartStep idle("idle");
    idle.execute([] { FAIL(); });
    UpstartStep named("namedStep");
    named.requireOnce(a);
    a.dispatch();
    EXPECT_EQ(idle.runs(), 0);
    EXPECT_TRUE(log->has("DEBUG", "Execute namedStep"));
}

TEST_F(StepTest, RequireOnceAgainAddsOneTriggerAndNeverASecond) {
    UpstartSignal a("a");
    UpstartStep step("step");
    step.requireOnce(a);
    step.requireOnceAgain(a);         // the first trigger still waits: nothing changes
    EXPECT_EQ(a.numListeners(), 2u);  // the signal's own and one trigger
    a.dispatch();
    a.dispatch();
    EXPECT_EQ(step.runs(), 1);
    // The earlier trigger is used up by now, so this adds a new one, good for a single further
    // run. The list of required signals still holds `a` once.
    step.requireOnceAgain(a);
    a.dispatch();
    a.dispatch();
    EXPECT_EQ(step.runs(), 2);
    EXPECT_EQ(step.required().size(), 1u);
}

// When `b` is dispatched from inside `a`, both signals are already marked, so b's trigger runs the
// step. The trigger of `a` comes later in that same dispatch and must not run it a second time.
TEST_F(StepTest, LastRequirementArrivingInsideAnotherOfItsDispatchesRunsTheStepOnce) {
    UpstartSignal a("a");
    UpstartSignal b("b");
    a.add([&] { b.dispatch(); });  // an earlier listener of a answers at once
    UpstartStep step("step");
    step.require(a).requireOnce(b);
    a.dispatch();
    EXPECT_EQ(step.runs(), 1);
    a.dispatch();  // a later dispatch of a persistent requirement runs it again
    EXPECT_EQ(step.runs(), 2);
}

TEST_F(StepTest, BarrierRunsAtTheLastDownloadAndMayDestroyItself) {
    std::vector<std::unique_ptr<UpstartSignal>> downloads;
    auto barrier = std::make_unique<UpstartStep>("barrier");
    for (int i = 0; i < 3; ++i) {
        // Held by pointer so that each signal keeps its address while the vector grows, since the
        // barrier's triggers refer to it.
        downloads.push_back(std::make_unique<UpstartSignal>("download" + std::to_string(i)));
        barrier->requireOnce(*downloads.back());
    }
    int runs = 0;
    barrier->execute([&] {
        ++runs;
        // Kept as the last statement, because the action may be destroyed together with the step.
        barrier.reset();  // the owner drops its finished barrier from inside the action
    });
    // Delivered out of order on purpose: the barrier counts on all three having arrived, not on
    // which comes last.
    downloads[2]->dispatch();
    downloads[0]->dispatch();
    EXPECT_EQ(runs, 0);
    downloads[1]->dispatch();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(barrier, nullptr);
    downloads[1]->dispatch();  // nothing of the step is left to run
    EXPECT_EQ(runs, 1);
}

TEST_F(StepTest, DestroyedStepLeavesNoTrigger) {
    UpstartSignal a("a");
    {
        UpstartStep step("step");
        step.require(a).execute([] { FAIL(); });
        // The signal's own listener and the step's trigger. After the step's scope ends just the
        // first is left, and the dispatch below would fail the test if the action could still be
        // reached.
        EXPECT_EQ(a.numListeners(), 2u);
    }
    EXPECT_EQ(a.numListeners(), 1u);
    a.dispatch();
}

}  // namespace
}  // namespace velloran::test
