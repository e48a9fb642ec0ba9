/*
 * Checks the guard that lets a deferred callback find out whether its owner still exists. The
 * owner holds a LivenessGuard as a member and hands out tokens, which callbacks capture by value
 * and test before touching the owner. Tokens go dead when the guard is destroyed, revoked or
 * renewed. Copying or moving a guard starts a separate life, so tokens stay bound to the guard
 * that issued them.
 */
#include "platform/core/LivenessGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"

namespace {

using pf::core::LivenessGuard;
using pf::core::LivenessToken;

// An owner whose deferred call may fire after it is gone, as the components do.
struct Owner {
    explicit Owner(pf::core::ManualClock& clock, std::vector<int>& log, int id) : log(log), id(id) {
        // The token is captured by value and so outlives the Owner; it has to be tested before
        // this is used. The guard is declared after the handle, but members are all initialised
        // before the constructor body runs, so taking a token here is valid.
        handle = clock.schedule(10, [this, alive = guard.token()] {
            if (alive) this->log.push_back(this->id);
        });
    }
    std::vector<int>& log;
    int id;
    pf::core::TimerHandle handle;  // deliberately not cancelled on destruction
    LivenessGuard guard;
};

TEST(LivenessGuardTest, TokensFollowTheOwnersLifetime) {
    LivenessToken token;
    EXPECT_FALSE(token.alive()) << "a default token has no owner";
    {
        LivenessGuard guard;
        token = guard.token();
        LivenessToken copy = token;
        EXPECT_TRUE(token.alive());
        EXPECT_TRUE(copy);
    }
    EXPECT_FALSE(token.alive());
}

TEST(LivenessGuardTest, RevokeEndsLivenessForOldAndNewTokens) {
    LivenessGuard guard;
    LivenessToken before = guard.token();
    // Revoking is lasting: even a token requested afterwards is dead.
    guard.revoke();
    EXPECT_FALSE(guard.alive());
    EXPECT_FALSE(before.alive());
    EXPECT_FALSE(guard.token().alive());
}

TEST(LivenessGuardTest, RenewEndsOldTokensAndKeepsTheOwnerAlive) {
    LivenessGuard guard;
    LivenessToken before = guard.token();
    // Unlike revoke, this cuts off callbacks already handed out while new tokens work, which suits
    // an owner that restarts its work.
    guard.renew();
    EXPECT_TRUE(guard.alive());
    EXPECT_FALSE(before.alive());
    EXPECT_TRUE(guard.token().alive());
}

TEST(LivenessGuardTest, CopiedOrMovedOwnersHaveLivesOfTheirOwn) {
    std::optional<LivenessGuard> original(std::in_place);
    LivenessToken ofOriginal = original->token();
    LivenessGuard copy = *original;
    // Moving does not carry the life along: ofOriginal stays tied to the original and dies with
    // its reset below, while ofMoved lives on.
    LivenessGuard moved = std::move(*original);
    LivenessToken ofCopy = copy.token();
    LivenessToken ofMoved = moved.token();
    copy = moved;  // assignment keeps the target's own life
    EXPECT_TRUE(ofCopy.alive());

    original.reset();
    EXPECT_FALSE(ofOriginal.alive());
    EXPECT_TRUE(ofCopy.alive());
    EXPECT_TRUE(ofMoved.alive());
}

TEST(LivenessGuardTest, WhileAliveDropsCallsAfterTheOwnerIsGone) {
    std::vector<int> calls;
    std::function<void(int)> wrapped;
    {
        LivenessGuard guard;
        // The wrapper passes its arguments through while the guard lives and silently does nothing
        // afterwards, so the call with 2 leaves no entry.
        wrapped = guard.whileAlive([&calls](int v) { calls.push_back(v); });
        wrapped(1);
    }
    wrapped(2);
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(LivenessGuardTest, DeferredCallOfADestroyedOwnerDoesNotReachIt) {
    pf::core::ManualClock clock;
    std::vector<int> log;
    auto kept = std::make_unique<Owner>(clock, log, 1);
    auto dropped = std::make_unique<Owner>(clock, log, 2);
    dropped.reset();
    // Both timers come due here. The one of the destroyed owner still fires, but its dead token
    // stops it before it reads the log reference or the id.
    clock.advance(10);
    EXPECT_EQ(log, std::vector<int>{1});
}

}  // namespace
