#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"

namespace pf::core {

namespace detail {
struct ScheduledItem;
}

// A handle to one call scheduled on a Clock. Copies refer to the same call.
class TimerHandle {
public:
    TimerHandle() = default;

    // The call will not run; does nothing when it ran or was cancelled already.
    void cancel();
    // True until the call has run or been cancelled.
    bool pending() const;
    // The same call as a connection, for a ConnectionSet: disconnecting it cancels the call.
    operator Connection() const;  // NOLINT(google-explicit-constructor)

private:
    friend class Clock;
    friend struct detail::ScheduledItem;
    explicit TimerHandle(std::weak_ptr<detail::ScheduledItem> item) : item_(std::move(item)) {}
    static void cancelItem(detail::ScheduledItem& item);
    std::weak_ptr<detail::ScheduledItem> item_;
};

// The source of time and the queue of timed calls. All time in the program comes from here:
// the process-wide runtime() clock is a SystemClock in the app and a ManualClock in tests.
// The frame loop calls fireDue() once per frame.
class Clock {
public:
    Clock();
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Monotonic milliseconds (arbitrary origin).
    virtual int64_t nowMs() const = 0;
    // The same time in nanoseconds, for pacing frames; by default nowMs() scaled.
    virtual int64_t nowNs() const { return nowMs() * 1'000'000; }
    // Milliseconds since the Unix epoch.
    virtual int64_t wallMs() const = 0;

    // Queues fn to run at nowMs() + delayMs (a negative delay counts as 0).
    TimerHandle schedule(int64_t delayMs, std::function<void()> fn);
    // Runs every due call: in due order, ties in scheduling order, each through guarded() so one
    // failing call does not stop the others. A call scheduled meanwhile runs in the same pass
    // only if it is due already.
    void fireDue();
    // Calls scheduled and neither run nor cancelled.
    std::size_t pendingCount() const;
    // Due time of the earliest pending call.
    std::optional<int64_t> nextDueMs() const;

    // The process-wide clock (a SystemClock until replaced).
    static Clock& runtime();
    // Replaces it; null restores a SystemClock. A replaced clock is kept alive until exit, so that
    // references handed out earlier (a Timer holds one) never dangle.
    static void setRuntime(std::shared_ptr<Clock> clock);

protected:
    // Runs the due calls whose due time is at most limitMs (for ManualClock::advance).
    void fireDueUpTo(int64_t limitMs);

private:
    friend class TimerHandle;
    void noteCancelled();
    void compact();

    struct Entry {
        int64_t due;
        uint64_t seq;
        std::shared_ptr<detail::ScheduledItem> item;
    };
    static bool later(const Entry& a, const Entry& b);
    void dropCancelledTop() const;

    mutable std::vector<Entry> heap_;  // min-heap by (due, seq); cancelled entries dropped lazily
    uint64_t nextSeq_ = 0;
    mutable std::size_t cancelled_ = 0;
    LivenessGuard guard_;  // lets handles know the clock is gone
};

// Real time: the steady clock for nowMs(), the system clock for wallMs().
class SystemClock : public Clock {
public:
    int64_t nowMs() const override;
    int64_t nowNs() const override;
    int64_t wallMs() const override;
};

// Time that moves only when told to, for tests.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMs = 0, int64_t wallStartMs = 1'700'000'000'000);

    int64_t nowMs() const override { return now_; }
    // Moves with nowMs() unless set with setWallMs().
    int64_t wallMs() const override { return wall_ + (now_ - wallBase_); }

    // Moves time forward by ms, running each due call with nowMs() equal to its due time.
    void advance(int64_t ms);
    void setWallMs(int64_t wallMs);

private:
    int64_t now_;
    int64_t wall_;
    int64_t wallBase_;
};

}  // namespace pf::core
