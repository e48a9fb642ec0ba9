#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

namespace pf::skel {

class Armature;

// The clock that advances every armature that joined it, once per frame, by the frame's seconds.
// It holds armatures weakly: one that is destroyed or disposed simply drops out. Pausing it stops
// every armature on it and nothing else (the frame clock of tweens goes on). Armatures added or
// removed while it advances take effect from the next armature on; an armature that joins during a
// frame is first advanced on the next one.
//
// The app's loop advances main(); tests make their own.
class WorldClock {
public:
    WorldClock() = default;
    WorldClock(const WorldClock&) = delete;
    WorldClock& operator=(const WorldClock&) = delete;

    static WorldClock& main();

    // Joining twice does nothing.
    void add(const std::shared_ptr<Armature>& armature);
    // False when it was not on the clock.
    bool remove(const Armature* armature);
    bool contains(const Armature* armature) const;
    void clear();
    // Armatures on the clock (disposed ones not counted once the clock has noticed them).
    std::size_t size() const { return members_.size(); }

    // Does nothing while paused; time is multiplied by timeScale(), and a step longer than
    // maxStep() is cut to it.
    void advanceTime(double seconds);
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale; }
    // The longest step in seconds, so that animations go on where they were after a long pause
    // rather than jumping; 0 (the default) sets no limit.
    double maxStep() const { return maxStep_; }
    void setMaxStep(double seconds) { maxStep_ = seconds; }

private:
    struct Entry {
        const Armature* key;
        std::weak_ptr<Armature> armature;
    };
    void compact();

    std::vector<Entry> entries_;
    std::unordered_set<const Armature*> members_;
    std::vector<std::shared_ptr<Armature>> batch_;
    bool advancing_ = false;
    bool paused_ = false;
    double timeScale_ = 1.0;
    double maxStep_ = 0;
};

}  // namespace pf::skel
