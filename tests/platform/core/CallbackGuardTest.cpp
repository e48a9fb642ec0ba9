/*
 * Checks that an exception thrown inside a guarded callback stops at the guard and is reported
 * instead of reaching the caller. Reports go to the handler set with setUncaughtHandler, or to
 * standard error when there is none or when the handler itself throws. That handler is shared
 * state, so the fixture clears it after each test.
 */
#include "platform/core/CallbackGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pf::core {
namespace {

class CallbackGuardTest : public testing::Test {
protected:
    // The handlers set by the tests capture locals by reference; leaving one installed would let a
    // later report write to a dead vector.
    void TearDown() override { setUncaughtHandler(nullptr); }
};

TEST_F(CallbackGuardTest, RunsTheFunctionAndReportsWhatEscapesIt) {
    std::vector<std::string> reported;
    setUncaughtHandler([&](const pf::core::UncaughtError& error) { reported.push_back(error.message); });
    bool ran = false;
    guarded([&] { ran = true; });
    guarded([] { throw std::runtime_error("Invalid property: foo"); });
    // An int carries no message to read, so the report falls back to a fixed text. The null
    // function in the next call adds no report, which is why two entries are expected.
    guarded([] { throw 42; });
    guarded(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(reported, (std::vector<std::string>{"Invalid property: foo", "unknown exception"}));
}

TEST_F(CallbackGuardTest, WithoutHandlerWritesToStandardError) {
    testing::internal::CaptureStderr();
    guarded([] { throw std::logic_error("range error"); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("range error"), std::string::npos);
}

TEST_F(CallbackGuardTest, AFailingHandlerDoesNotPropagateEither) {
    setUncaughtHandler([](const pf::core::UncaughtError&) { throw std::runtime_error("handler broke"); });
    testing::internal::CaptureStderr();
    // The report for the original error must survive the handler's own failure, so the text looked
    // for is "first".
    EXPECT_NO_THROW(guarded([] { throw std::runtime_error("first"); }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("first"), std::string::npos);
}

TEST_F(CallbackGuardTest, GuardedCallPassesArguments) {
    std::vector<std::string> reported;
    setUncaughtHandler([&](const pf::core::UncaughtError& error) { reported.push_back(error.message); });
    double got = 0;
    guardedCall([&](double seconds) { got = seconds; }, 0.25);
    guardedCall([](int n) { throw std::out_of_range("index " + std::to_string(n)); }, 7);
    EXPECT_DOUBLE_EQ(got, 0.25);
    EXPECT_EQ(reported, (std::vector<std::string>{"index 7"}));
}

}  // namespace
}  // namespace pf::core
