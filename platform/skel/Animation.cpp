/*
 * Plays keyframed animations by writing poses to an armature's bones and slots. Playing and
 * jumping to a time share one start routine, which resets what the previous animation alone moved,
 * clears the slot cache and forces a full pose. Advancing then moves the clock, splits a step that
 * crosses the end into passes, applies the pose and starts the child animations whose frames were
 * crossed. Completion signals go out last, since a listener may start another animation. Frame
 * lists must be non-empty and sorted by time, and bone and slot indices must be valid for the
 * armature.
 */
#include "platform/skel/Animation.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/skel/Armature.h"

namespace pf::skel {
namespace {

// The last frame at or before t (the first when t lies before it).
template <class Frame>
std::size_t frameAt(const std::vector<Frame>& frames, double t) {
    // With frames at 0, 0.5 and 1, t = 0.5 gives index 1: upper_bound finds the first frame later
    // than t, and the one before it is in force. Among frames at the same time, the last wins.
    const auto it = std::upper_bound(frames.begin(), frames.end(), t,
                                     [](double value, const Frame& f) { return value < f.time; });
    return it == frames.begin() ? 0 : static_cast<std::size_t>(it - frames.begin()) - 1;
}

// How far (0..1, eased) t lies from frame k to the next; 0 when there is no next frame.
template <class Frame>
double progress(const std::vector<Frame>& frames, std::size_t k, double t) {
    if (k + 1 >= frames.size() || t <= frames[k].time) return 0.0;
    // With k from frameAt and t past that frame, the next frame lies later than t, so the span is
    // positive.
    const double span = frames[k + 1].time - frames[k].time;
    const double u = std::clamp((t - frames[k].time) / span, 0.0, 1.0);
    return frames[k].ease.apply(u);
}

double lerp(double a, double b, double f) {
    return a + (b - a) * f;
}

uint32_t lerpColor(uint32_t a, uint32_t b, double f) {
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double ca = (a >> shift) & 0xFFu;
        const double cb = (b >> shift) & 0xFFu;
        // Halfway from 0xFF0000 to 0x0000FF, red and blue are both 127.5 and round to 128, giving
        // 0x800080. The clamp keeps a factor outside 0..1 from spilling into a neighboring
        // channel.
        const auto c = static_cast<uint32_t>(std::clamp(std::lround(lerp(ca, cb, f)), 0L, 255L));
        out |= c << shift;
    }
    return out;
}

}  // namespace

void Animation::play(std::string_view name, int playTimes) {
    if (owner_.disposed()) return;
    const AnimationData* anim = owner_.data().findAnimation(name);
    if (anim == nullptr) return;
    start(anim, playTimes, 0.0, true);
}

void Animation::gotoAndStop(std::string_view name, double seconds) {
    if (owner_.disposed()) return;
    const AnimationData* anim = owner_.data().findAnimation(name);
    if (anim == nullptr) return;
    const double at = std::isfinite(seconds) ? std::clamp(seconds, 0.0, anim->duration) : 0.0;
    // Starting with playing false also means that no child animations are fired.
    start(anim, kStoredPlayTimes, at, false);
}

void Animation::stop() {
    playing_ = false;
}

bool Animation::hasAnimation(std::string_view name) const {
    return owner_.data().findAnimation(name) != nullptr;
}

bool Animation::hasAnimations() const {
    return !owner_.data().animations.empty();
}

std::vector<std::string> Animation::animationNames() const {
    std::vector<std::string> names;
    for (const auto& a : owner_.data().animations) names.push_back(a.name);
    return names;
}

int Animation::storedPlayTimes(std::string_view name) const {
    const AnimationData* anim = owner_.data().findAnimation(name);
    return anim != nullptr ? anim->playTimes : kStoredPlayTimes;
}

const std::string& Animation::lastAnimationName() const {
    static const std::string none;
    return current_ != nullptr ? current_->name : none;
}

void Animation::dispose() {
    playing_ = false;
    onComplete.removeAll();
    onLoopComplete.removeAll();
}

void Animation::start(const AnimationData* anim, int playTimes, double at, bool playing) {
    const AnimationData* previous = current_;
    current_ = anim;
    resetOthers(previous, anim);
    // One entry per slot timeline in the same order, since applyPose indexes both with i.
    slotCache_.assign(anim->slots.size(), SlotCache{});
    time_ = at;
    loops_ = 0;
    playTimes_ = playTimes < 0 ? anim->playTimes : playTimes;
    playing_ = playing;
    completed_ = false;
    applyPose(at, true);
    // After play() this range is just time 0, inclusive, so child frames at 0 fire; the first
    // advance excludes its start and would miss them.
    if (playing) fireChildren(0.0, at, true);
}

void Animation::resetOthers(const AnimationData* previous, const AnimationData* next) {
    if (previous == nullptr || previous == next) return;
    for (const auto& tl : previous->bones) {
        // Bones the next animation also drives are left alone, because start() poses them right
        // afterwards.
        const bool kept = std::any_of(next->bones.begin(), next->bones.end(),
                                      [&](const BoneTimeline& n) { return n.bone == tl.bone; });
        if (!kept) {
            Bone& bone = *owner_.bones_[static_cast<std::size_t>(tl.bone)];
            bone.setPose(bone.setupPose());
        }
    }
    const auto& slots = owner_.data().slots;
    for (const auto& tl : previous->slots) {
        const bool kept = std::any_of(next->slots.begin(), next->slots.end(),
                                      [&](const SlotTimeline& n) { return n.slot == tl.slot; });
        if (kept) continue;
        const SlotData& setup = slots[static_cast<std::size_t>(tl.slot)];
        Slot& slot = *owner_.slots_[static_cast<std::size_t>(tl.slot)];
        slot.setDisplayIndex(setup.displayIndex);
        slot.setVisible(setup.visible);
        slot.setColor(setup.color);
        slot.setAlpha(setup.alpha);
    }
}

void Animation::advanceTime(double seconds) {
    if (!playing_ || current_ == nullptr || owner_.disposed()) return;
    const auto keep = owner_.weak_from_this().lock();  // a listener may drop the last other owner
    // NaN and negative steps become 0. Positive infinity becomes a large finite step, since
    // std::fmod of infinity would give NaN.
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = std::isinf(seconds) && seconds > 0 ? 1e12 : 0.0;
    const double d = current_->duration;
    const std::string& name = current_->name;
    const double previous = time_;
    const double t = time_ + seconds;

    if (d <= 0) {
        if (playTimes_ == 0) return;  // an endless pose: nothing moves
        // A zero duration cannot be divided into passes below, so a counted play completes on its
        // first advance with every pass counted.
        loops_ = playTimes_;
        playing_ = false;
        completed_ = true;
        onComplete.dispatch(name);
        return;
    }
    if (t < d) {
        time_ = t;
        applyPose(t, false);
        fireChildren(previous, t, false);
        return;
    }

    // At least one pass ended in this step.
    const double passes = std::floor(t / d);
    // With d = 1, time 0.75 and a step of 2.5, t is 3.25 and `passes` is 3. If 5 passes are left,
    // the play goes on at time 0.25; if 3 are left, it completes at d.
    const double left = playTimes_ == 0 ? INFINITY : static_cast<double>(playTimes_ - loops_);
    if (passes < left) {
        // Summed as double and capped, since an endless play could outgrow an int.
        loops_ = static_cast<int>(std::min<double>(INT_MAX, loops_ + passes));
        // Scans the tail of the old pass, then below the head of the new one; whole passes skipped
        // in between fire no child frames.
        fireChildren(previous, d, false);
        time_ = std::fmod(t, d);
        applyPose(time_, false);
        fireChildren(0.0, time_, true);
        onLoopComplete.dispatch(name);
        return;
    }
    loops_ = playTimes_;
    time_ = d;
    // The final state is set before the dispatch, so a listener that calls play() does not have
    // its new state overwritten.
    playing_ = false;
    completed_ = true;
    applyPose(d, false);
    fireChildren(previous, d, false);
    onComplete.dispatch(name);
}

void Animation::applyPose(double t, bool force) {
    const AnimationData& anim = *current_;
    for (const auto& tl : anim.bones) {
        const std::size_t k = frameAt(tl.frames, t);
        const double f = progress(tl.frames, k, t);
        const Transform& a = tl.frames[k].offset;
        const Transform& b = tl.frames[std::min(k + 1, tl.frames.size() - 1)].offset;
        Bone& bone = *owner_.bones_[static_cast<std::size_t>(tl.bone)];
        const Transform& setup = bone.setupPose();
        // Offsets add to position and rotation but multiply scale: setup x 10 with offset 5 gives
        // 15, setup scale 2 with 1.5 gives 3.
        bone.setPose(Transform{setup.x + lerp(a.x, b.x, f), setup.y + lerp(a.y, b.y, f),
                               setup.rotation + lerp(a.rotation, b.rotation, f),
                               setup.scaleX * lerp(a.scaleX, b.scaleX, f),
                               setup.scaleY * lerp(a.scaleY, b.scaleY, f)});
    }

    const auto& slotData = owner_.data().slots;
    for (std::size_t i = 0; i < anim.slots.size(); ++i) {
        const SlotTimeline& tl = anim.slots[i];
        const SlotData& setup = slotData[static_cast<std::size_t>(tl.slot)];
        Slot& slot = *owner_.slots_[static_cast<std::size_t>(tl.slot)];
        SlotCache& cache = slotCache_[i];
        const std::size_t k = frameAt(tl.frames, t);
        const SlotFrame& a = tl.frames[k];
        const SlotFrame& b = tl.frames[std::min(k + 1, tl.frames.size() - 1)];
        const double f = progress(tl.frames, k, t);

        // Display index and visibility hold from frame to frame, while color and alpha blend. A
        // value the frame lacks comes from the slot's setup.
        const int displayIndex = a.hasDisplayIndex ? a.displayIndex : setup.displayIndex;
        // The cache holds what this animation last wrote, so a value set on the slot by other code
        // stays until the animated one changes.
        if (force || displayIndex != cache.displayIndex) {
            slot.setDisplayIndex(displayIndex);
            cache.displayIndex = displayIndex;
        }
        const int visible = (a.hasVisible ? a.visible : setup.visible) ? 1 : 0;
        if (force || visible != cache.visible) {
            slot.setVisible(visible == 1);
            cache.visible = visible;
        }
        const uint32_t color =
            lerpColor(a.hasColor ? a.color : setup.color, b.hasColor ? b.color : setup.color, f);
        if (force || color != cache.color) {
            slot.setColor(color);
            cache.color = color;
        }
        const double alpha = lerp(a.hasAlpha ? a.alpha : setup.alpha, b.hasAlpha ? b.alpha : setup.alpha, f);
        if (force || alpha != cache.alpha) {
            slot.setAlpha(alpha);
            cache.alpha = alpha;
        }
    }
    owner_.updateBones();
}

void Animation::fireChildren(double from, double to, bool inclusive) {
    const AnimationData* anim = current_;
    for (const auto& tl : anim->children) {
        for (const auto& frame : tl.frames) {
            // Excluding the start keeps a frame from firing twice: steps 0.2 to 0.5 and 0.5 to 0.8
            // fire a frame at 0.5 once, in the first.
            const bool inside = inclusive ? (frame.time >= from && frame.time <= to)
                                          : (frame.time > from && frame.time <= to);
            if (!inside) continue;
            const auto child = owner_.slots_[static_cast<std::size_t>(tl.slot)]->childArmature();
            if (child) child->animation().play(frame.animation, frame.playTimes);
            if (current_ != anim) return;  // a child's play can not change ours, but stay safe
        }
    }
}

}  // namespace pf::skel
