#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/anim/Tween.h"
#include "platform/core/PropertyTarget.h"

namespace pf::anim {

// Animation time, advanced once per frame by the loop with the seconds that passed. It runs
// delayed calls, repeated calls, per-frame calls and tweens.
//
// Ordering: everything that comes due in one frame runs in the order it was scheduled (a tween
// counts as scheduled when it was added). Something scheduled while a frame runs waits for the
// next frame, so delayCall(fn, 0) runs on the next frame and a tween of length 0 applies its
// values on the next frame. A repeated call whose interval passed several times in one long frame
// catches up within that frame. Every callback runs guarded: an exception in one is reported
// and the others still run. Callbacks may schedule or cancel anything, themselves included.
//
// Pending delayed calls cost nothing per frame (they wait in a queue ordered by due time).
// Tweens are also listed by target, so that removing a target's tweens costs what it removes.
// The app has the main clock and a separate one for skeletal animation; tests make their own.
class FrameClock {
public:
    FrameClock();
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    static FrameClock& main();

    // Does nothing while paused, and when called from a callback of this clock's own frame.
    // Negative time counts as 0.
    void advanceTime(double seconds);
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Seconds advanced so far.
    double elapsed() const { return now_; }

    // Runs fn once, seconds from now (0 or less: on the next frame).
    DelayedCall delayCall(std::function<void()> fn, double seconds);
    // Runs fn every interval seconds, the first time one interval from now; count 0 repeats
    // without end, a negative count runs it once. An interval of 0 or less runs it once a frame.
    DelayedCall repeatCall(std::function<void()> fn, double interval, int count = 0);
    // Runs fn on every frame from the next one on with that frame's seconds.
    DelayedCall everyFrame(std::function<void(double seconds)> fn);

    // Makes a tween, adds it and returns it.
    std::shared_ptr<Tween> tween(std::shared_ptr<pf::core::PropertyTarget> target, double seconds,
                                 TweenSpec spec = {});
    // Adds a tween (taking it from another clock if needed); a completed tween starts over.
    // Nothing happens when it is in this clock already.
    void add(std::shared_ptr<Tween> tween);
    // Takes a tween off without completing it. False when it was not in this clock.
    bool remove(const std::shared_ptr<Tween>& tween);
    // Takes off every tween of that target.
    void removeTweens(const pf::core::PropertyTarget* target);
    bool containsTweens(const pf::core::PropertyTarget* target) const;
    bool contains(const std::shared_ptr<Tween>& tween) const;
    // Moves one tween on by seconds by hand, callbacks included; it need not be in this clock.
    void advance(const std::shared_ptr<Tween>& tween, double seconds);
    // Ends a tween now: the values it would end with are applied and it completes (its completion
    // callback runs and its next tween is added).
    void finish(const std::shared_ptr<Tween>& tween);
    // Removes every tween and cancels every call.
    void purge();
    // purge(), unpaused, elapsed() back to 0: a clean clock for the next test case.
    void reset();

    std::size_t numTweens() const;
    std::size_t numPendingCalls() const;

private:
    friend class Tween;
    friend class DelayedCall;

    struct Active {
        uint64_t seq;
        std::shared_ptr<Tween> tween;
        std::shared_ptr<detail::CallItem> call;  // a per-frame call
    };
    struct Entry {
        double due;
        uint64_t seq;
        std::shared_ptr<detail::CallItem> item;
    };
    static bool later(const Entry& a, const Entry& b);

    DelayedCall scheduleCall(std::shared_ptr<detail::CallItem> item);
    void push(std::shared_ptr<detail::CallItem> item);
    void collectDue(std::vector<std::shared_ptr<detail::CallItem>>& batch, bool catchUp);
    void runCall(const std::shared_ptr<detail::CallItem>& item);
    void runActive(const Active& active, double seconds);
    bool isLive(const Active& active) const;
    void detach(Tween& tween);
    void listByTarget(Tween& tween);
    void unlistByTarget(Tween& tween);
    void noteCancelled();
    void compactActives();
    void compactIfSparse();
    void compactQueue();

    std::vector<Active> actives_;
    // The tweens in this clock, by target; each is also held by its entry in actives_.
    // The first one of a target is kept in place: most targets have one, and then no list is made.
    struct TargetTweens {
        Tween* first = nullptr;
        std::vector<Tween*> more;
        std::size_t size() const { return (first != nullptr ? 1 : 0) + more.size(); }
        Tween*& at(std::size_t slot) { return slot == 0 ? first : more[slot - 1]; }
    };
    std::unordered_map<const pf::core::PropertyTarget*, TargetTweens> byTarget_;
    std::vector<Entry> heap_;  // min-heap by (due, seq); cancelled entries dropped lazily
    std::vector<std::shared_ptr<detail::CallItem>> batch_;
    std::size_t cancelledInHeap_ = 0;
    std::size_t deadActives_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t frame_ = 0;
    uint64_t frameStartSeq_ = 0;
    double now_ = 0.0;
    bool paused_ = false;
    bool advancing_ = false;
};

}  // namespace pf::anim
