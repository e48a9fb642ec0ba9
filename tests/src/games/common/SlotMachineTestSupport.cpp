/*
 * Gives slot machine tests a scripted machine whose reels, banner and sound are fakes that write
 * to one SpinLog, which the lookups here search by name. TestMachine::init puts the fakes into the
 * engine, a reel spin schedules the stop signal on the main frame clock, and a test moves things
 * on by advancing that clock or by finishing a sound. The log is held by reference, so it has to
 * outlive the fakes and the machine.
 */
#include "tests/src/games/common/SlotMachineTestSupport.h"

#include <utility>

#include "games/common/SlotMachineSignals.h"

namespace velloran::test {

double SpinLog::at(const std::string& what) const {
    for (const Entry& entry : entries) {
        if (entry.what == what) {
            return entry.at;
        }
    }
    // Below any clock time, so has() still finds an entry logged at 0 seconds.
    return -1;
}

int SpinLog::count(const std::string& what) const {
    int n = 0;
    for (const Entry& entry : entries) {
        n += entry.what == what ? 1 : 0;
    }
    return n;
}

int SpinLog::index(const std::string& what) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].what == what) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

double SpinLog::nth(const std::string& what, int n) const {
    for (const Entry& entry : entries) {
        // n drops only on a match, because && skips the decrement otherwise: with n = 1 the first
        // match is passed over and the second returned.
        if (entry.what == what && n-- == 0) {
            return entry.at;
        }
    }
    return -1;
}

std::vector<std::string> SpinLog::startingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const Entry& entry : entries) {
        if (entry.what.rfind(prefix, 0) == 0) {
            out.push_back(entry.what);
        }
    }
    return out;
}

std::vector<std::string> SpinLog::names() const {
    std::vector<std::string> out;
    for (const Entry& entry : entries) {
        out.push_back(entry.what);
    }
    return out;
}

void FakeReels::spin() {
    log_.add("reels spin");
    landing_ =
        pf::anim::FrameClock::main().delayCall([] { SlotSignals::reelsStopped.dispatch(); }, spinSeconds);
}

void FakeReels::showResult() {
    log_.add("reels showResult");
    // Landing early cancels the delayed call first, so the spin gives one reelsStopped; once the
    // reels have landed, this only logs.
    if (landing_.pending()) {
        landing_.cancel();
        SlotSignals::reelsStopped.dispatch();
    }
}

void FakeReels::startReelDance(double distance, double duration) {
    // The distance is cut to a whole number and the duration gets six decimals: 12.7 and 0.5 are
    // logged as "12 0.500000".
    log_.add("reels startReelDance " + std::to_string(int(distance)) + " " + std::to_string(duration));
}

void FakeReels::destroy() {
    log_.add("reels destroy");
    landing_.cancel();
}

void FakeSoundPlayer::playSound(const std::string& name, Callback callback) {
    log_.add("sound " + name);
    if (callback) {
        callbacks[name] = std::move(callback);
    }
}

void FakeSoundPlayer::finish(const std::string& name) {
    const auto found = callbacks.find(name);
    if (found != callbacks.end()) {
        // Taken out and erased before the call, so a callback that plays the same sound again
        // stores a new entry that survives.
        Callback callback = std::move(found->second);
        callbacks.erase(found);
        callback();
    }
}

bool FakeRewardHandler::hasFreespins(const std::string& game) {
    for (const auto& grant : grants[game]) {
        if (grant->value && *grant->value > 0) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<FreespinGrant> FakeRewardHandler::getFreespins(const std::string& game, double betAmount) {
    for (const auto& grant : grants[game]) {
        // An exact match on the double; a record with no spins left is returned too, and the
        // caller shares it with the inventory.
        if (grant->betLevel == betAmount) {
            return grant;
        }
    }
    return nullptr;
}

std::vector<FreespinGrant> FakeRewardHandler::getFreespinsBetLevels(const std::string& game) {
    std::vector<FreespinGrant> copies;
    for (const auto& grant : grants[game]) {
        copies.push_back({.betLevel = grant->betLevel, .value = grant->value, .rewardId = {}});
    }
    return copies;
}

TestMachine::TestMachine(std::shared_ptr<TestConfig> config, SpinLog& log)
    : OldSchoolEngineBase(std::move(config)), log_(log) {
    gameName = "testgame";
}

void TestMachine::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                       std::shared_ptr<IRewardHandler> handler) {
    SlotMachine::init(std::move(payTableContainer), std::move(handler));
    fakeReels = std::make_shared<FakeReels>(log_);
    fakeBanner = std::make_shared<FakeTopBanner>(log_);
    fakeSound = std::make_shared<FakeSoundPlayer>(log_);
    reels = fakeReels;
    topBanner = fakeBanner;
    soundPlayer = fakeSound;
    // Runs last, when the engine's own pointers already refer to the fakes.
    setup();
}

std::shared_ptr<pf::display::DisplayObject> TestMachine::createPaytable() {
    log_.add("createPaytable");
    return pf::display::Sprite::create();
}

void TestMachine::evaluateOutcome() {
    // Not reset afterwards, so later spins repeat the factor until the test changes it.
    winFactor = nextWinFactor;
    OldSchoolEngineBase::evaluateOutcome();
}

}  // namespace velloran::test
