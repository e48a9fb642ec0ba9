#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/skel/SkeletonData.h"

namespace pf::skel {

class Armature;

// The player of one armature's animations. One animation plays at a time; playing another replaces
// it at once (bones and slots it moved, that the new one does not, go back to their setup look).
// Play counts: a positive count plays that many passes and then completes on the last frame, 0
// plays endlessly, kStoredPlayTimes takes the animation's own count from the bundle.
//
// Time only moves through advanceTime (the armature's, or this one directly); the world clock calls
// the armature's once per frame. onComplete and onLoopComplete are dispatched from inside
// advanceTime, after the pose of that time is shown; a listener may play another animation or
// dispose the armature. Part of its Armature.
class Animation {
public:
    static constexpr int kStoredPlayTimes = -1;

    explicit Animation(Armature& owner) : owner_(owner) {}
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Starts the animation of that name from its first frame; a name the armature lacks does nothing.
    void play(std::string_view name, int playTimes = kStoredPlayTimes);
    // Shows the pose of that animation at `seconds` (clamped to its duration) and stops there.
    void gotoAndStop(std::string_view name, double seconds = 0);
    // Halts at the pose shown now; advancing changes nothing until the next play.
    void stop();
    // Moves the current animation on by seconds (negative counts as 0).
    void advanceTime(double seconds);

    bool hasAnimation(std::string_view name) const;
    // True when the armature has any animation at all.
    bool hasAnimations() const;
    std::vector<std::string> animationNames() const;
    // The bundle's play count of that animation; kStoredPlayTimes when it has none of that name.
    int storedPlayTimes(std::string_view name) const;

    bool isPlaying() const { return playing_; }
    // True once a counted play has ended (until the next play).
    bool isCompleted() const { return completed_; }
    // The animation played last, or "" before the first play.
    const std::string& lastAnimationName() const;
    // The count of the play under way (0: endless).
    int playTimes() const { return playTimes_; }
    // Passes completed by the play under way.
    int completedLoops() const { return loops_; }
    // Seconds into the current pass.
    double currentTime() const { return time_; }

    // The animation's name; once, when a counted play has made its last pass.
    pf::core::Signal<const std::string&> onComplete;
    // The animation's name; after each pass but the last (at most once per advance).
    pf::core::Signal<const std::string&> onLoopComplete;

    // Stops and drops every listener.
    void dispose();

private:
    friend class Armature;

    struct SlotCache {
        int displayIndex = -2;
        int visible = -1;
        uint32_t color = 0;
        double alpha = -1;
    };

    void start(const AnimationData* anim, int playTimes, double at, bool playing);
    void resetOthers(const AnimationData* previous, const AnimationData* next);
    // Shows the pose at time t of the current animation; force writes slot values even when unchanged.
    void applyPose(double t, bool force);
    // Starts child animations whose frames lie in (from, to], or in [from, to] when inclusive.
    void fireChildren(double from, double to, bool inclusive);

    Armature& owner_;
    const AnimationData* current_ = nullptr;
    std::vector<SlotCache> slotCache_;
    double time_ = 0;
    int playTimes_ = 0;
    int loops_ = 0;
    bool playing_ = false;
    bool completed_ = false;
};

}  // namespace pf::skel
