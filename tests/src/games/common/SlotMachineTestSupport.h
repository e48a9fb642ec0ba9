#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "games/common/IFeature.h"
#include "games/common/IFrame.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/ITopBanner.h"
#include "games/common/reels/IReels.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/engines/oldschool/OldSchoolEngineBase.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "reward/IRewardHandler.h"
#include "tests/support/SampleSlotConfig.h"

namespace velloran::test {

// One log shared by every fake of a test, with the frame-clock time of each entry, so that a test
// reads the order and the timing of a spin in one place.
struct SpinLog {
    struct Entry {
        double at;
        std::string what;
    };
    void add(std::string what) {
        entries.push_back({pf::anim::FrameClock::main().elapsed(), std::move(what)});
    }
    // Seconds of the first entry named so; -1 when there is none.
    double at(const std::string& what) const;
    bool has(const std::string& what) const { return at(what) >= 0; }
    int count(const std::string& what) const;
    // The index of the first entry named so; -1 when there is none.
    int index(const std::string& what) const;
    // Seconds of the n-th (from 0) entry named so; -1 when there are fewer.
    double nth(const std::string& what, int n) const;
    std::vector<std::string> names() const;
    // The entries that start with `prefix`, in order.
    std::vector<std::string> startingWith(const std::string& prefix) const;

    std::vector<Entry> entries;
};

// A reels view whose spin lands after spinSeconds on the frame clock.
class FakeReels : public IReels {
public:
    explicit FakeReels(SpinLog& log) : log_(log) {}

    void add(pf::display::DisplayObjectContainer&) override {}
    double getYPos() const override { return 0; }
    void showWin(const std::string& text, const std::vector<int32_t>&, const std::vector<ReelPosition>*,
                 const std::string& action) override {
        log_.add("reels showWin " + action + " " + text);
    }
    const Strips& getReelLayout() const override { return strips_; }
    void init() override {}
    void resetWinnings() override { log_.add("reels resetWinnings"); }
    void onOrientationChanged() override {}
    void setReelStops(std::shared_ptr<Stops>) override {}
    void setSpinDurations(const std::vector<double>&) override { log_.add("reels setSpinDurations"); }
    void spin() override;
    void startReelDance(double distance, double duration) override;
    void stopReelDance() override { log_.add("reels stopReelDance"); }
    void showResult() override;
    void moveReels(double zAngle) override { log_.add("reels moveReels " + std::to_string(int(zAngle))); }
    void setLine(ReelLine) override {}
    ReelLine getLine() const override { return {}; }
    void destroy() override;
    void playWinAction(const WinAction& action) override {
        log_.add("reels playWinAction " + action.action());
    }
    const ReelContainers& getReels() const override { return containers_; }
    const std::vector<int32_t>& lockedReels() const override { return locked_; }
    void idle() override { log_.add("reels idle"); }
    void reveal() override { log_.add("reels reveal"); }

    double spinSeconds = 1;

private:
    SpinLog& log_;
    Strips strips_;
    ReelContainers containers_;
    std::vector<int32_t> locked_;
    pf::anim::DelayedCall landing_;
};

class FakeTopBanner : public ITopBanner {
public:
    explicit FakeTopBanner(SpinLog& log) : log_(log) {}
    void reset() override { log_.add("banner reset"); }
    void play(const std::string& label, int32_t playTimes) override {
        log_.add("banner play " + label + " " + std::to_string(playTimes));
    }
    void playWinAction(const WinAction& action, ReelLine, const std::vector<int32_t>&) override {
        log_.add("banner playWinAction " + action.action());
    }
    std::shared_ptr<GameSymbol> getLogo() override { return nullptr; }
    void destroy() override { log_.add("banner destroy"); }

private:
    SpinLog& log_;
};

class FakeFrame : public IFrame {
public:
    explicit FakeFrame(SpinLog& log) : log_(log) {}
    void init(const std::vector<double>&, std::shared_ptr<const AssetDataMap>,
              std::shared_ptr<AssetBundleLoader>) override {}
    void add(pf::display::DisplayObjectContainer&, double, double) override {}
    void spin() override { log_.add("frame spin"); }
    void playWin(const std::string& action, const std::vector<int32_t>&) override {
        log_.add("frame playWin " + action);
    }
    void destroy() override { log_.add("frame destroy"); }

private:
    SpinLog& log_;
};

// Plays nothing; keeps the callbacks of named sounds so that a test ends them by hand.
class FakeSoundPlayer : public ISlotMachineSoundPlayer {
public:
    explicit FakeSoundPlayer(SpinLog& log) : log_(log) {}
    void playSound(const std::string& name, Callback callback) override;
    void playMusic(const std::string& name, Callback) override { log_.add("music " + name); }
    void playSpinSound() override { log_.add("sound spin"); }
    void stopCurrentSounds() override { log_.add("sound stop"); }
    bool hasSound(const std::string& name) const override { return known.count(name) > 0; }
    void destroy() override { log_.add("sound destroy"); }
    // Runs the callback the last play of that name was given.
    void finish(const std::string& name);

    std::map<std::string, bool> known;
    std::map<std::string, Callback> callbacks;

private:
    SpinLog& log_;
};

// A feature with scripted answers that logs every hook under its name.
class FakeFeature : public IFeature {
public:
    FakeFeature(SpinLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    void setSignals(std::shared_ptr<SlotMachineSignals>) override { log_.add(name_ + " setSignals"); }
    bool spinReels(ReelLine) override {
        log_.add(name_ + " spinReels");
        return ownSpin;
    }
    double evaluateOutcome(const LineResult&, const ScatterResult*, const std::vector<int32_t>&,
                           const std::vector<ReelPosition>*, const IPayLine*) override {
        log_.add(name_ + " evaluateOutcome");
        return pay;
    }
    std::shared_ptr<ReelMatrix> calculateOutcome(std::shared_ptr<ReelMatrix> matrix) override {
        return matrix;
    }
    bool dispatchGameResult(const std::string&, double, double) override {
        log_.add(name_ + " dispatchGameResult");
        return reports;
    }
    bool spinCompletelyDone() override {
        log_.add(name_ + " spinCompletelyDone");
        return continues;
    }
    bool stopWeighingStops(ReelLine) override {
        log_.add(name_ + " stopWeighingStops");
        return false;
    }
    double postSpinActions() override {
        log_.add(name_ + " postSpinActions");
        return wait;
    }
    void destroy() override { log_.add(name_ + " destroy"); }

    double pay = 0;
    bool reports = false;
    bool continues = false;
    bool ownSpin = false;
    double wait = 0;

private:
    SpinLog& log_;
    std::string name_;
};

// The inventory as a list of grant records it owns.
class FakeRewardHandler : public IRewardHandler {
public:
    bool hasFreespins(const std::string& game) override;
    std::shared_ptr<FreespinGrant> getFreespins(const std::string& game, double betAmount) override;
    std::vector<FreespinGrant> getFreespinsBetLevels(const std::string& game) override;

    std::map<std::string, std::vector<std::shared_ptr<FreespinGrant>>> grants;
};

// The definition of the scripted machine: empty lists of bands and features for a test to fill,
// and a note of its destroy.
class TestConfig : public SampleSlotConfig {
public:
    TestConfig()
        : SampleSlotConfig({.winActions = std::make_shared<WinActions>()},
                           {.features = std::make_shared<Features>()}) {}
    void destroy() override { destroyed = true; }

    bool destroyed = false;
};

// An engine game whose outcome is scripted: each spin pays nextWinFactor before the features.
class TestMachine : public OldSchoolEngineBase {
public:
    TestMachine(std::shared_ptr<TestConfig> config, SpinLog& log);

    void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
              std::shared_ptr<IRewardHandler> rewardHandler) override;
    ReelLine getLine() override { return {}; }
    std::shared_ptr<pf::display::DisplayObject> createPaytable() override;

    double nextWinFactor = 0;
    std::shared_ptr<FakeReels> fakeReels;
    std::shared_ptr<FakeTopBanner> fakeBanner;
    std::shared_ptr<FakeSoundPlayer> fakeSound;

protected:
    void evaluateOutcome() override;

private:
    SpinLog& log_;
};

}  // namespace velloran::test
