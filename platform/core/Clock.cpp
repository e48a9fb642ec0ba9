/*
 * Keeps timed calls in a binary heap and runs them once the clock reaches their due time.
 * schedule() pushes an item and hands back a weak handle; cancelling only marks the item done, and
 * its entry stays until it reaches the top or compact() sweeps it out. fireDueUpTo() pops one item
 * at a time, so a running call may schedule or cancel others. Nothing here locks, so a clock and
 * its handles must not be used from several threads at once.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <chrono>

#include "platform/core/CallbackGuard.h"

namespace pf::core {

namespace detail {
// One queued call, owned by the heap while handles refer to it weakly. `done` covers both run and
// cancelled, and `clock` may be followed only while clockAlive holds.
struct ScheduledItem : ConnectionBody {
    std::function<void()> fn;
    Clock* clock = nullptr;
    LivenessToken clockAlive;
    bool done = false;

    void disconnect() override { TimerHandle::cancelItem(*this); }
    bool connected() const override { return !done && clockAlive; }
};
}  // namespace detail

void TimerHandle::cancel() {
    if (auto item = item_.lock()) {
        cancelItem(*item);
    }
}

void TimerHandle::cancelItem(detail::ScheduledItem& item) {
    // Keeps the count to one per item; a second noteCancelled() would make pendingCount() too low.
    if (item.done) {
        return;
    }
    item.done = true;
    // Released after the item is marked, so that captures whose destruction cancels again find it done.
    auto fn = std::move(item.fn);
    item.fn = nullptr;
    if (item.clockAlive) {
        item.clock->noteCancelled();
    }
}

bool TimerHandle::pending() const {
    auto item = item_.lock();
    return item && item->connected();
}

TimerHandle::operator Connection() const {
    return Connection(std::weak_ptr<ConnectionBody>(item_));
}

Clock::Clock() = default;

Clock::~Clock() = default;

bool Clock::later(const Entry& a, const Entry& b) {
    // The standard heap functions put the greatest element in front, so ordering by "later" brings
    // the earliest there. Of two entries due at 50 with seq 3 and 4, seq 3 runs first.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

TimerHandle Clock::schedule(int64_t delayMs, std::function<void()> fn) {
    auto item = std::make_shared<detail::ScheduledItem>();
    item->fn = std::move(fn);
    item->clock = this;
    item->clockAlive = guard_.token();
    TimerHandle handle{std::weak_ptr<detail::ScheduledItem>(item)};
    heap_.push_back(Entry{nowMs() + std::max<int64_t>(0, delayMs), nextSeq_++, std::move(item)});
    std::push_heap(heap_.begin(), heap_.end(), later);
    return handle;
}

void Clock::dropCancelledTop() const {
    // A done entry still in the heap was cancelled, since fireDueUpTo() removes an entry before
    // marking it; that is why cancelled_ drops here.
    while (!heap_.empty() && heap_.front().item->done) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        heap_.pop_back();
        if (cancelled_ > 0) {
            --cancelled_;
        }
    }
}

std::optional<int64_t> Clock::nextDueMs() const {
    dropCancelledTop();
    if (heap_.empty()) {
        return std::nullopt;
    }
    return heap_.front().due;
}

std::size_t Clock::pendingCount() const {
    return heap_.size() - cancelled_;
}

void Clock::fireDue() {
    // The time is read once, so calls that fall due while the pass runs wait for the next one.
    fireDueUpTo(nowMs());
}

void Clock::fireDueUpTo(int64_t limitMs) {
    for (;;) {
        dropCancelledTop();
        if (heap_.empty() || heap_.front().due > limitMs) {
            return;
        }
        std::pop_heap(heap_.begin(), heap_.end(), later);
        auto item = std::move(heap_.back().item);
        heap_.pop_back();
        // Marked before the call runs, so that a cancel() from inside it does nothing and does not
        // count an entry that has already left the heap.
        item->done = true;
        auto fn = std::move(item->fn);
        item->fn = nullptr;
        guarded(fn);
    }
}

void Clock::noteCancelled() {
    ++cancelled_;
    // Sweeping only when more than half the entries are dead spreads its linear cost over many
    // cancels: 65 cancelled of 129 triggers it, 65 of 130 does not.
    if (cancelled_ > 64 && cancelled_ * 2 > heap_.size()) {
        compact();
    }
}

void Clock::compact() {
    std::erase_if(heap_, [](const Entry& e) { return e.item->done; });
    // Erasing from the middle breaks the heap order, so it is rebuilt.
    std::make_heap(heap_.begin(), heap_.end(), later);
    cancelled_ = 0;
}

namespace {
struct RuntimeRegistry {
    std::shared_ptr<Clock> current;
    std::vector<std::shared_ptr<Clock>> retired;
};
RuntimeRegistry& runtimeRegistry() {
    static RuntimeRegistry r;
    return r;
}
}  // namespace

Clock& Clock::runtime() {
    auto& r = runtimeRegistry();
    if (!r.current) {
        r.current = std::make_shared<SystemClock>();
    }
    return *r.current;
}

void Clock::setRuntime(std::shared_ptr<Clock> clock) {
    auto& r = runtimeRegistry();
    if (r.current) {
        r.retired.push_back(std::move(r.current));
    }
    r.current = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::nowNs() const {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(int64_t startMs, int64_t wallStartMs)
    : now_(startMs), wall_(wallStartMs), wallBase_(startMs) {}

void ManualClock::advance(int64_t ms) {
    const int64_t target = now_ + std::max<int64_t>(0, ms);
    // The next due time is read again each round because a call may schedule another before the
    // target. From 0, advance(100) with a call at 30 that schedules one 20 later runs them at 30
    // and 50, then stops at 100.
    for (auto next = nextDueMs(); next && *next <= target; next = nextDueMs()) {
        now_ = std::max(now_, *next);
        fireDueUpTo(now_);
    }
    now_ = target;
}

void ManualClock::setWallMs(int64_t wallMs) {
    wall_ = wallMs;
    // Wall time counts on from this moment: set to 1000 at now_ 50, it reads 1010 at now_ 60.
    wallBase_ = now_;
}

}  // namespace pf::core
