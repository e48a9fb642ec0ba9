/*
 * Checks a promise that is settled through a separate Deferred. Continuations run synchronously
 * inside resolve or reject, in the order they were added, and one added after settling runs at
 * once. The first outcome is final: later attempts return false and change nothing. Promise
 * handles share one state, so a value stays readable and handlers can still be added after the
 * Deferred is gone.
 */
#include "platform/core/Promise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf::core {
namespace {

TEST(Promise, ContinuationsAddedBeforeResolveRunInOrderWhenItArrives) {
    Deferred<int> deferred;
    std::vector<int> seen;
    Promise<int> promise = deferred.promise();
    // The chained continuation receives the same resolved value, not a result of the first one: 4
    // gives 4 and then 40.
    promise.then([&](const int& v) { seen.push_back(v); }).then([&](const int& v) {
        seen.push_back(v * 10);
    });
    EXPECT_TRUE(promise.pending());
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(deferred.resolve(4));
    EXPECT_EQ(seen, (std::vector<int>{4, 40}));
    // The value is reached through a pointer, which is null when there is none, as after a
    // rejection.
    ASSERT_NE(promise.value(), nullptr);
    EXPECT_EQ(*promise.value(), 4);
}

TEST(Promise, ContinuationAddedAfterResolveRunsAtOnce) {
    Deferred<std::string> deferred;
    deferred.resolve("OK");
    std::string seen;
    deferred.promise().then([&](const std::string& v) { seen = v; });
    EXPECT_EQ(seen, "OK");
}

TEST(Promise, IsResolvedOnlyOnce) {
    Deferred<int> deferred;
    int calls = 0;
    int last = 0;
    deferred.promise().then([&](const int& v) {
        ++calls;
        last = v;
    });
    EXPECT_TRUE(deferred.resolve(1));
    EXPECT_FALSE(deferred.resolve(2));
    EXPECT_FALSE(deferred.reject("late"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(*deferred.promise().value(), 1);
}

// The server calls' promises stay pending after a failure: the continuation never runs.
TEST(Promise, NeverResolvedNeverRunsItsContinuation) {
    bool ran = false;
    {
        Deferred<int> deferred;
        deferred.promise().then([&](const int&) { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(Promise, RejectionRunsOnlyTheRejectionHandlers) {
    Deferred<std::string> deferred;
    std::vector<std::string> seen;
    auto promise = deferred.promise();
    // The second function handles rejection. Just one of the two runs, depending on how the
    // promise settles.
    promise.then([&](const std::string& v) { seen.push_back("ok " + v); },
                 [&](const std::string& why) { seen.push_back("failed " + why); });
    EXPECT_TRUE(deferred.reject("error in reply"));
    EXPECT_FALSE(deferred.resolve("token"));
    // The promise is already rejected, so this handler runs immediately with the stored reason.
    promise.otherwise([&](const std::string& why) { seen.push_back("late " + why); });
    EXPECT_EQ(seen, (std::vector<std::string>{"failed error in reply", "late error in reply"}));
    EXPECT_TRUE(promise.rejected());
    EXPECT_EQ(promise.value(), nullptr);
}

TEST(Promise, ContinuationMayAddContinuationsAndDropTheLastHandle) {
    std::vector<int> seen;
    auto deferred = std::make_unique<Deferred<int>>();
    Promise<int> promise = deferred->promise();
    promise.then([&](const int& v) {
        seen.push_back(v);
        // This destroys the Deferred while its own resolve is still on the call stack, so the
        // continuations still waiting must not depend on that object.
        deferred.reset();  // the producer lets go while its continuations run
        // The promise already counts as resolved, so this runs at once, ahead of the continuation
        // queued earlier. That gives 7, then 7 + 1, then 7 + 2.
        promise.then([&](const int& w) { seen.push_back(w + 1); });
    });
    promise.then([&](const int& v) { seen.push_back(v + 2); });
    deferred->resolve(7);
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 9}));
}

TEST(Promise, VoidPromiseResolvesWithoutValue) {
    Deferred<void> deferred;
    int calls = 0;
    deferred.promise().then([&] { ++calls; });
    EXPECT_TRUE(deferred.resolve());
    EXPECT_FALSE(deferred.resolve());
    // Added after resolving, so it runs at once and brings the count to 2.
    deferred.promise().then([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(deferred.settled());
}

}  // namespace
}  // namespace pf::core
