/*
 * Runs delayed, repeated and per-frame calls and steps tweens as advanceTime moves the clock.
 * Delayed and repeated calls wait in a heap ordered by due time, while tweens and per-frame calls
 * sit in actives_. Both draw sequence numbers from one counter, so a frame can merge them in
 * scheduling order. Removing or cancelling usually leaves a dead entry behind, which is counted
 * and dropped later by compaction. User functions may add, remove, cancel or purge in the middle
 * of a frame, so the loops hold copies and check again before running an item.
 */
#include "platform/anim/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/CallbackGuard.h"

namespace pf::anim {

namespace detail {

// One delayed, repeated or per-frame call. The clock's queue and the handles share it.
struct CallItem : pf::core::ConnectionBody {
    std::function<void()> fn;
    std::function<void(double)> perFrame;
    FrameClock* clock = nullptr;
    // On the clock's own time scale (now_), not a delay.
    double due = 0.0;
    double interval = 0.0;
    int remaining = 1;  // calls left; 0 = endless
    // Kept when a repeated call is queued again, so the call holds its place in the running order.
    uint64_t seq = 0;
    // The frame_ number of the latest run; collectDue uses it to hold back calls without an
    // interval.
    uint64_t firedFrame = 0;
    bool repeating = false;
    bool everyFrame = false;  // lives in the frame list rather than in the queue
    bool cancelled = false;
    bool done = false;
    bool running = false;  // its function is on the stack: release it only afterwards
    bool inHeap = false;

    // Empties the members before the functions are destroyed at the end of the scope, because
    // destroying captures can run code that reaches this item again.
    void release() {
        auto gone = std::move(fn);
        auto goneToo = std::move(perFrame);
        fn = nullptr;
        perFrame = nullptr;
    }

    void disconnect() override { DelayedCall::cancelItem(*this); }
    bool connected() const override { return !cancelled && !done && clock != nullptr; }
};

}  // namespace detail

namespace {

// Due times are sums of frame times; a call due "now" must not slip a frame by rounding.
constexpr double kDueTolerance = 1e-9;
// Catch-up rounds of repeated calls in one frame.
constexpr int kMaxCatchUpRounds = 1000;
constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

// NaN fails the comparison and becomes 0 too, so it cannot upset the ordering by due time.
double nonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

}  // namespace

void DelayedCall::cancel() {
    if (auto item = item_.lock()) {
        cancelItem(*item);
    }
}

void DelayedCall::cancelItem(detail::CallItem& item) {
    if (item.cancelled || item.done) {
        return;
    }
    // An item already taken into the running batch is in neither list, so no counter changes for
    // it; runCall sees the flag and skips it.
    item.cancelled = true;
    if (item.clock != nullptr) {
        if (item.everyFrame) {
            item.clock->noteCancelled();
        } else if (item.inHeap) {
            ++item.clock->cancelledInHeap_;
        }
    }
    // A function must not be destroyed while it executes; runCall or runActive releases it once it
    // returns.
    if (!item.running) {
        item.release();
    }
}

bool DelayedCall::pending() const {
    auto item = item_.lock();
    return item && item->connected();
}

DelayedCall::operator pf::core::Connection() const {
    return pf::core::Connection(std::weak_ptr<pf::core::ConnectionBody>(item_));
}

FrameClock::FrameClock() = default;

FrameClock::~FrameClock() {
    for (auto& active : actives_) {
        // A stale entry may name a tween that has since moved to another clock, which must keep
        // its link.
        if (active.tween && isLive(active)) {
            active.tween->clock_ = nullptr;
            active.tween->targetSlot_ = kNotListed;
        }
        if (active.call) {
            active.call->clock = nullptr;
            active.call->cancelled = true;
            active.call->release();
        }
    }
    for (auto& entry : heap_) {
        entry.item->clock = nullptr;
        entry.item->cancelled = true;
        entry.item->release();
    }
}

FrameClock& FrameClock::main() {
    static FrameClock clock;
    return clock;
}

// The standard heap functions keep the largest element in front, so the comparison is reversed:
// the earliest due time comes first, and the lower sequence number wins a tie.
bool FrameClock::later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

DelayedCall FrameClock::delayCall(std::function<void()> fn, double seconds) {
    auto item = std::make_shared<detail::CallItem>();
    item->fn = std::move(fn);
    item->due = now_ + nonNegative(seconds);
    return scheduleCall(std::move(item));
}

DelayedCall FrameClock::repeatCall(std::function<void()> fn, double interval, int count) {
    auto item = std::make_shared<detail::CallItem>();
    item->fn = std::move(fn);
    item->interval = nonNegative(interval);
    // A negative count means a single call, while 0 passes through as endless.
    item->remaining = count < 0 ? 1 : count;
    item->repeating = true;
    item->due = now_ + item->interval;
    return scheduleCall(std::move(item));
}

DelayedCall FrameClock::everyFrame(std::function<void(double)> fn) {
    auto item = std::make_shared<detail::CallItem>();
    item->perFrame = std::move(fn);
    item->everyFrame = true;
    item->clock = this;
    item->seq = nextSeq_++;
    DelayedCall handle{std::weak_ptr<detail::CallItem>(item)};
    // Braced initialisers are evaluated left to right, so the sequence number is read before the
    // item is moved from.
    actives_.push_back(Active{item->seq, nullptr, std::move(item)});
    return handle;
}

DelayedCall FrameClock::scheduleCall(std::shared_ptr<detail::CallItem> item) {
    item->clock = this;
    item->seq = nextSeq_++;
    DelayedCall handle{std::weak_ptr<detail::CallItem>(item)};
    push(std::move(item));
    return handle;
}

void FrameClock::push(std::shared_ptr<detail::CallItem> item) {
    item->inHeap = true;
    const double due = item->due;
    const uint64_t seq = item->seq;
    heap_.push_back(Entry{due, seq, std::move(item)});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

std::shared_ptr<Tween> FrameClock::tween(std::shared_ptr<pf::core::PropertyTarget> target, double seconds,
                                         TweenSpec spec) {
    auto made = Tween::create(std::move(target), seconds, std::move(spec));
    add(made);
    return made;
}

void FrameClock::add(std::shared_ptr<Tween> tween) {
    // Adding a tween that is already on this clock changes nothing; it keeps its place in the
    // order.
    if (!tween || tween->clock_ == this) {
        return;
    }
    if (tween->clock_ != nullptr) {
        tween->clock_->detach(*tween);
    }
    if (tween->done_) {
        tween->restart();
    }
    tween->clock_ = this;
    // The fresh number outdates any entry left from an earlier stay. A tween added as 5, removed
    // and added again as 9 may have two entries, but isLive accepts only 9, so it is not stepped
    // twice.
    tween->seq_ = nextSeq_++;
    listByTarget(*tween);
    actives_.push_back(Active{tween->seq_, std::move(tween), nullptr});
}

namespace {

// A chain of next tweens that leads back to the tween would keep itself alive for ever once
// nothing else holds it; a removed tween is cut out of such a loop.
void cutLoop(Tween& tween, const std::function<void(Tween&)>& cut) {
    const Tween* at = tween.nextTween().get();
    // The hop limit ends the walk when the chain loops without passing through this tween, as in A
    // to B to C to B.
    for (int hops = 0; at != nullptr && hops < 1024; ++hops) {
        if (at == &tween) {
            cut(tween);
            return;
        }
        at = at->nextTween().get();
    }
}

}  // namespace

bool FrameClock::remove(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween->clock_ != this) {
        return false;
    }
    // The caller's pointer may be one that gets reset by code run while tweens are freed, so a
    // copy keeps the tween alive.
    std::shared_ptr<Tween> keep = tween;
    detach(*keep);
    cutLoop(*keep, [](Tween& t) { t.setNextTween(nullptr); });
    compactIfSparse();
    return true;
}

void FrameClock::removeTweens(const pf::core::PropertyTarget* target) {
    const auto it = byTarget_.find(target);
    if (target == nullptr || it == byTarget_.end()) {
        return;
    }
    // A lone tween without a next one is the usual case: taking it off runs no code of anyone's,
    // and its entry in actives_ keeps it alive meanwhile.
    TargetTweens& list = it->second;
    if (list.more.empty() && !list.first->nextTween()) {
        Tween& tween = *list.first;
        // Marked as unlisted first, so that detach does not look up the map entry erased on the
        // next line.
        tween.targetSlot_ = kNotListed;
        byTarget_.erase(it);
        detach(tween);
        compactIfSparse();
        return;
    }
    // Held first: cutting a loop may free tweens whose captures change this clock.
    std::vector<std::shared_ptr<Tween>> tweens;
    tweens.reserve(list.size());
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
        list.at(slot)->targetSlot_ = kNotListed;
        tweens.push_back(list.at(slot)->shared_from_this());
    }
    byTarget_.erase(it);
    for (const auto& tween : tweens) {
        // Freeing an earlier tween's captures may already have removed this one or moved it to
        // another clock.
        if (tween->clock_ == this) {
            detach(*tween);
            cutLoop(*tween, [](Tween& t) { t.setNextTween(nullptr); });
        }
    }
    compactIfSparse();
}

bool FrameClock::containsTweens(const pf::core::PropertyTarget* target) const {
    const auto it = byTarget_.find(target);
    if (target == nullptr || it == byTarget_.end()) {
        return false;
    }
    const TargetTweens& list = it->second;
    // The map is keyed by address alone, and a new object may occupy the address of a destroyed
    // target, so tweens whose target is gone do not count.
    return !list.first->targetGone() ||
           std::any_of(list.more.begin(), list.more.end(), [](const Tween* t) { return !t->targetGone(); });
}

bool FrameClock::contains(const std::shared_ptr<Tween>& tween) const {
    return tween && tween->clock_ == this;
}

void FrameClock::advance(const std::shared_ptr<Tween>& tween, double seconds) {
    // Steps this one tween without moving now_. The copy keeps it alive if its callbacks drop the
    // caller's pointer.
    if (std::shared_ptr<Tween> keep = tween) {
        keep->step(seconds, *this);
    }
}

void FrameClock::finish(const std::shared_ptr<Tween>& tween) {
    if (std::shared_ptr<Tween> keep = tween) {
        keep->finishNow(*this);
    }
}

void FrameClock::purge() {
    // Nothing compacts the list while this walks it, whatever the freed captures do.
    const bool wasAdvancing = std::exchange(advancing_, true);
    // The size is read afresh on each pass, so entries added by freed captures are purged too; the
    // entry is copied because such an addition may reallocate the list.
    for (std::size_t i = 0; i < actives_.size(); ++i) {
        Active active = actives_[i];
        if (active.tween && isLive(active)) {
            detach(*active.tween);
            cutLoop(*active.tween, [](Tween& t) { t.setNextTween(nullptr); });
        } else if (active.call && !active.call->cancelled) {
            DelayedCall(active.call).cancel();
        }
    }
    advancing_ = wasAdvancing;
    // When purge is called from inside a frame, these calls have left the heap and would otherwise
    // still run.
    for (auto& item : batch_) {
        if (!item->cancelled && !item->done) {
            item->cancelled = true;
            if (!item->running) {
                item->release();
            }
        }
    }
    // The heap is moved aside before anything is released, so a call scheduled by a freed capture
    // lands in the new heap_ and survives.
    auto heap = std::move(heap_);
    heap_.clear();
    cancelledInHeap_ = 0;
    for (auto& entry : heap) {
        entry.item->inHeap = false;
        entry.item->cancelled = true;
        if (!entry.item->running) {
            entry.item->release();
        }
    }
    // Inside a frame advanceTime is walking actives_ by index, so it does the compaction itself at
    // the end.
    if (!advancing_) {
        compactActives();
    }
}

void FrameClock::reset() {
    // Sequence numbers are not reset, so entries left over from before cannot match tweens added
    // afterwards.
    purge();
    paused_ = false;
    now_ = 0.0;
}

std::size_t FrameClock::numTweens() const {
    return static_cast<std::size_t>(std::count_if(actives_.begin(), actives_.end(),
                                                  [this](const Active& a) { return a.tween && isLive(a); }));
}

std::size_t FrameClock::numPendingCalls() const {
    const auto perFrame = std::count_if(actives_.begin(), actives_.end(),
                                        [](const Active& a) { return a.call && !a.call->cancelled; });
    // Five queued entries, two of them cancelled, plus one per-frame call give 4. Calls waiting in
    // the current batch are not counted.
    return heap_.size() - cancelledInHeap_ + static_cast<std::size_t>(perFrame);
}

bool FrameClock::isLive(const Active& active) const {
    if (active.tween) {
        return active.tween->clock_ == this && active.tween->seq_ == active.seq;
    }
    return !active.call->cancelled;
}

void FrameClock::listByTarget(Tween& tween) {
    if (tween.targetId_ == nullptr) {
        return;
    }
    TargetTweens& list = byTarget_[tween.targetId_];
    // The size before insertion is the new slot: 0 for first, and slot n for element n - 1 of
    // more.
    tween.targetSlot_ = list.size();
    if (list.first == nullptr) {
        list.first = &tween;
    } else {
        list.more.push_back(&tween);
    }
}

void FrameClock::unlistByTarget(Tween& tween) {
    if (tween.targetSlot_ == kNotListed) {
        return;
    }
    const auto it = byTarget_.find(tween.targetId_);
    TargetTweens& list = it->second;
    const std::size_t last = list.size() - 1;
    Tween* moved = list.at(last);
    // The last tween fills the gap, so removal needs no shifting: taking A out of A, B, C leaves
    // C, B. If the tween is itself the last, this assigns it to its own slot.
    list.at(tween.targetSlot_) = moved;
    moved->targetSlot_ = tween.targetSlot_;
    if (last == 0) {
        byTarget_.erase(it);
    } else {
        list.more.pop_back();
    }
    tween.targetSlot_ = kNotListed;
}

void FrameClock::detach(Tween& tween) {
    unlistByTarget(tween);
    tween.clock_ = nullptr;
    ++tween.generation_;
    // The entry in actives_ stays until compaction, but fails isLive from here on.
    ++deadActives_;
}

void FrameClock::noteCancelled() {
    ++deadActives_;
}

void FrameClock::compactActives() {
    std::erase_if(actives_, [this](const Active& a) { return !isLive(a); });
    deadActives_ = 0;
}

// Between frames, so that adding and removing tweens without frames does not grow the list.
void FrameClock::compactIfSparse() {
    // Both conditions keep compaction rare: with 100 entries it takes 65 dead ones, with 200 it
    // takes 101.
    if (!advancing_ && deadActives_ > 64 && deadActives_ * 2 > actives_.size()) {
        compactActives();
    }
}

void FrameClock::compactQueue() {
    if (cancelledInHeap_ > 64 && cancelledInHeap_ * 2 > heap_.size()) {
        std::erase_if(heap_, [](const Entry& e) {
            if (e.item->cancelled) {
                e.item->inHeap = false;
                return true;
            }
            return false;
        });
        // Erasing from the middle breaks the heap order, so it is rebuilt.
        std::make_heap(heap_.begin(), heap_.end(), later);
        cancelledInHeap_ = 0;
    }
}

// Takes the calls that are due now off the queue, in scheduling order. Calls scheduled during
// this frame, and calls without an interval that ran this frame already, wait for the next one.
void FrameClock::collectDue(std::vector<std::shared_ptr<detail::CallItem>>& batch, bool catchUp) {
    std::vector<std::shared_ptr<detail::CallItem>> waiting;
    // Ten frames of 0.1 add up to slightly less than 1.0; the tolerance still lets a call due at
    // 1.0 run in the tenth.
    while (!heap_.empty() && heap_.front().due <= now_ + kDueTolerance) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        std::shared_ptr<detail::CallItem> item = std::move(heap_.back().item);
        heap_.pop_back();
        item->inHeap = false;
        if (item->cancelled) {
            if (cancelledInHeap_ > 0) {
                --cancelledInHeap_;
            }
            continue;
        }
        const bool scheduledThisFrame = item->seq >= frameStartSeq_;
        // Such a call is due again as soon as it has run, and would otherwise use up every
        // catch-up round.
        const bool ranWithoutInterval =
            catchUp && item->firedFrame == frame_ && item->interval <= kDueTolerance;
        if (scheduledThisFrame || ranWithoutInterval) {
            waiting.push_back(std::move(item));
        } else {
            batch.push_back(std::move(item));
        }
    }
    // Put back only after the loop, which would otherwise pop the same due items for ever.
    for (auto& item : waiting) {
        push(std::move(item));
    }
    // The heap yields calls by due time, but within a frame scheduling order decides: number 2 due
    // at 0.9 runs before number 3 due at 0.5.
    std::sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a->seq < b->seq; });
}

void FrameClock::runCall(const std::shared_ptr<detail::CallItem>& item) {
    // An earlier call in the same batch may have cancelled this one.
    if (item->cancelled || item->done) {
        return;
    }
    item->firedFrame = frame_;
    if (!item->repeating) {
        // Set before the function runs, so its handle is no longer pending inside it and
        // cancelling there does nothing.
        item->done = true;
        std::function<void()> fn = std::move(item->fn);
        item->fn = nullptr;
        if (fn) {
            pf::core::guardedCall(fn);
        }
        return;
    }
    if (item->remaining == 1) {
        item->done = true;
    } else {
        if (item->remaining > 1) {
            --item->remaining;
        }
        // Counting from the previous due time keeps the rhythm free of frame length. With an
        // interval of 0.1, a first frame of 0.35 runs the calls for 0.1, 0.2 and 0.3, the last two
        // in catch-up rounds, and leaves the next due at 0.4.
        item->due = item->interval > 0.0 ? item->due + item->interval : now_;
        // Queued again before it runs, so the function can cancel its own next call through the
        // handle.
        push(item);
    }
    item->running = true;
    if (item->fn) {
        pf::core::guardedCall(item->fn);
    }
    item->running = false;
    if (item->cancelled || item->done) {
        item->release();
    }
}

void FrameClock::runActive(const Active& active, double seconds) {
    if (active.tween) {
        active.tween->step(seconds, *this);
        return;
    }
    detail::CallItem& item = *active.call;
    item.running = true;
    if (item.perFrame) {
        pf::core::guardedCall(item.perFrame, seconds);
    }
    item.running = false;
    if (item.cancelled) {
        item.release();
    }
}

void FrameClock::advanceTime(double seconds) {
    // A call made from inside a running frame is ignored, because the batch and the walk over
    // actives_ cannot be nested.
    if (paused_ || advancing_) {
        return;
    }
    advancing_ = true;
    const double dt = nonNegative(seconds);
    ++frame_;
    now_ += dt;
    frameStartSeq_ = nextSeq_;

    // Due calls and running tweens, merged in the order they were scheduled. The batch is a
    // member so that purge() can cancel what is still in it.
    batch_.clear();
    collectDue(batch_, false);
    // Fixed before anything runs: tweens and per-frame calls added during this frame get their
    // first step in the next one.
    const std::size_t activeCount = actives_.size();
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < activeCount || b < batch_.size()) {
        // Both lists ascend by sequence number, so this is a plain merge: active entries 1 and 4
        // with calls 2 and 3 run as 1, 2, 3, 4.
        if (b >= batch_.size() || (a < activeCount && actives_[a].seq < batch_[b]->seq)) {
            Active active = actives_[a++];
            if (isLive(active)) {
                runActive(active, dt);
            }
        } else {
            std::shared_ptr<detail::CallItem> item = batch_[b++];
            runCall(item);
        }
    }

    // Repeated calls whose interval passed more than once in this frame.
    for (int round = 0; round < kMaxCatchUpRounds; ++round) {
        batch_.clear();
        collectDue(batch_, true);
        if (batch_.empty()) {
            break;
        }
        for (std::size_t i = 0; i < batch_.size(); ++i) {
            std::shared_ptr<detail::CallItem> item = batch_[i];
            runCall(item);
        }
    }
    batch_.clear();

    // advancing_ is still set here, so code run by freed captures can neither start a frame nor
    // compact the list again.
    if (deadActives_ > 0) {
        compactActives();
    }
    compactQueue();
    advancing_ = false;
}

}  // namespace pf::anim
