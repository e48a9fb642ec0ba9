// Playback through an owner's SoundUtil on the silent backend: loop counts, delays and repeats on
// the frame clock, the mute flags, stopping, completions, and what happens without a channel.

#include "common/sound/SoundUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "tests/platform/sound/WavWriter.h"
#include "tests/src/common/sound/SoundTestSupport.h"

namespace velloran::test {
namespace {

using pf::sound::SoundChannel;

// As a delay it is invalid input; as stopAt it means never, because a comparison with NaN is
// false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Selects the request and the list to look at, so that one test body covers effects and music.
enum class Kind { Effect, Music };

const char* kindName(Kind kind) {
    return kind == Kind::Effect ? "effect" : "music";
}

// Forwards to the request of that kind. There is no repeat delay here, so tests that need one call
// playSoundEffect directly.
void play(SoundUtil& util, Kind kind, const SoundUtil::SoundRef& sound, double volume,
          SoundUtil::Callback callback = nullptr, int32_t repeats = 0, double delay = 0) {
    if (kind == Kind::Effect) {
        util.playSoundEffect(sound, volume, std::move(callback), repeats, delay);
    } else {
        util.playMusic(sound, volume, std::move(callback), repeats, delay);
    }
}

// A reference to the player's live list, not a snapshot: its size can differ after each clock step
// or stop.
const std::vector<SoundChannelContainer>& plays(const SoundUtil& util, Kind kind) {
    return kind == Kind::Effect ? util.soundEffects() : util.melodies();
}

// --- loop counts ------------------------------------------------------------------------------

struct LoopCase {
    // The repeat count asked for, and the number of loops the channel must report for it.
    Kind kind;
    int32_t numberOfRepeats;
    int32_t loops;
};

void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << kindName(c.kind) << " with numberOfRepeats " << c.numberOfRepeats;
}

class SoundUtilLoops : public SoundTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SoundUtilLoops, HandsTheFacilityItsLoopCount) {
    const LoopCase& c = GetParam();
    SoundUtil util;
    play(util, c.kind, tone, 1, nullptr, c.numberOfRepeats);
    ASSERT_EQ(plays(util, c.kind).size(), 1u);
    EXPECT_EQ(plays(util, c.kind).front().soundChannel->plays(), c.loops);
    // The other kind's list stays empty: a play is entered in one list only.
    EXPECT_TRUE(plays(util, c.kind == Kind::Effect ? Kind::Music : Kind::Effect).empty());
}

// Positive counts pass through, so 3 means three loops in all and not one plus three. -1 becomes
// the largest 32-bit integer, which stands for endless, while 0 and the other negative numbers
// fall back to a single loop.
INSTANTIATE_TEST_SUITE_P(Repeats, SoundUtilLoops,
                         ::testing::Values(LoopCase{Kind::Effect, -1, 2147483647},
                                           LoopCase{Kind::Effect, 3, 3}, LoopCase{Kind::Effect, 0, 1},
                                           LoopCase{Kind::Effect, -2, 1}, LoopCase{Kind::Effect, -5, 1},
                                           LoopCase{Kind::Music, -1, 2147483647}, LoopCase{Kind::Music, 3, 3},
                                           LoopCase{Kind::Music, 0, 1}, LoopCase{Kind::Music, -2, 1}));

// --- completion -------------------------------------------------------------------------------

using SoundUtilCompletion = SoundTest;

TEST_F(SoundUtilCompletion, CallsBackOnceAfterTheLastLoopWithThePlayAlreadyGone) {
    for (Kind kind : {Kind::Effect, Kind::Music}) {
        SCOPED_TRACE(kindName(kind));
        SoundUtil util;
        // The callback records the size of the list it finds. A 0 shows that the entry was removed
        // before the call, and the number of elements shows how often the call came.
        std::vector<std::size_t> listSizeAtCallback;
        play(
            util, kind, tone, 1, [&] { listSizeAtCallback.push_back(plays(util, kind).size()); }, 3);

        run(0.25);
        EXPECT_TRUE(listSizeAtCallback.empty()) << "three loops of 100 ms are not over at 250 ms";
        // This takes the clock to 350 ms, past the end of the third loop at 300 ms. The further
        // second below would reveal a repeated call.
        run(0.1);
        EXPECT_EQ(listSizeAtCallback, (std::vector<std::size_t>{0})) << "once, after the list let go of it";
        run(1);
        EXPECT_EQ(listSizeAtCallback.size(), 1u);
    }
}

TEST_F(SoundUtilCompletion, AMutedPlayStillCompletesAtItsNaturalEnd) {
    SoundUtil util;
    // Muting sets the channel's volume to 0 and does not stop it, so the 100 ms tone still ends on
    // the second 50 ms frame and its callback is not lost.
    SlotSignals::muteAllSounds.dispatch();
    int calls = 0;
    util.playSoundEffect(tone, 1, [&] { ++calls; });
    EXPECT_DOUBLE_EQ(util.soundEffects().front().soundChannel->volume(), 0.0);
    run(0.05);
    EXPECT_EQ(calls, 0);
    run(0.05);
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundUtilCompletion, ACallbackMayPlayStopOrDestroyItsOwnPlayer) {
    // The player is on the heap so that a callback can destroy it while the player is still in the
    // middle of calling it.
    auto util = std::make_unique<SoundUtil>();
    std::vector<std::string> log;
    util->playSoundEffect(tone, 1, [&] {
        log.push_back("first done");
        util->stopSoundEffects();
        // Started from inside the completion of the first effect, at 100 ms, so it ends at 200 ms.
        // The inner callback's references reach the test's own locals, not the outer callback, and
        // stay valid when that one is gone.
        util->playSoundEffect(tone, 1, [&] {
            log.push_back("second done");
            util.reset();
        });
    });
    // At 1.5 s this music is still running when its player is destroyed at 200 ms. Its entry must
    // therefore be missing from the log even after two more seconds.
    util->playMusic(longTone, 1, [&] { log.push_back("music done"); });

    run(0.1);
    ASSERT_TRUE(util);
    EXPECT_EQ(util->soundEffects().size(), 1u) << "the second play started from the callback";
    EXPECT_EQ(util->melodies().size(), 1u) << "stopping effects leaves music";
    run(0.1);
    EXPECT_FALSE(util) << "destroyed by its own callback";
    run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "second done"}))
        << "the music was stopped with its player, without callback";
    EXPECT_EQ(system->playingChannels(), 0);
}

// --- no channel -------------------------------------------------------------------------------

struct NoChannelCase {
    // The label for failure messages; it holds spaces and commas, so the test names are built from
    // the other two fields.
    const char* name;
    Kind kind;
    bool noSound;  // else every channel is busy
};

void PrintTo(const NoChannelCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundUtilNoChannel : public SoundTest, public ::testing::WithParamInterface<NoChannelCase> {};

TEST_P(SoundUtilNoChannel, CallsBackBeforeTheRequestReturnsAndKeepsNothing) {
    const NoChannelCase& c = GetParam();
    std::shared_ptr<pf::sound::SoundSystem> full = makeSystem(1);
    auto busy = pf::sound::Sound::fromBytes(makeWav({.frames = 4410}), *full).value();
    // An endless loop takes the only channel of this system and never gives it back, so each later
    // play of the sound finds none free.
    ASSERT_TRUE(busy->play(0, SoundUtil::ENDLESS_LOOPS));
    SoundUtil util;

    int calls = 0;
    // The busy sound belongs to the one-channel system, so the request has to find its channel
    // there; the eight free channels of the fixture's system do not help.
    play(util, c.kind, c.noSound ? nullptr : busy, 1, [&] { ++calls; });
    // Checked before any clock step: the callback runs while the request is still being made. A
    // caller must therefore have its state ready before it asks for a play.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(plays(util, c.kind).empty());
    run(1);
    EXPECT_EQ(calls, 1) << "and never again";

    // Without a callback it is simply nothing.
    play(util, c.kind, c.noSound ? nullptr : busy, 1);
    EXPECT_TRUE(plays(util, c.kind).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundUtilNoChannel,
                         ::testing::Values(NoChannelCase{"effect, channels busy", Kind::Effect, false},
                                           NoChannelCase{"music, channels busy", Kind::Music, false},
                                           NoChannelCase{"effect, no sound", Kind::Effect, true},
                                           NoChannelCase{"music, no sound", Kind::Music, true}),
                         [](const auto& row) {
                             // GoogleTest accepts no spaces or commas in test names, so the suffix
                             // is put together from the fields, such as EffectNoSound.
                             return std::string(row.param.kind == Kind::Effect ? "Effect" : "Music") +
                                    (row.param.noSound ? "NoSound" : "ChannelsBusy");
                         });

// With a repeat delay of 0.5 s the three attempts fall at 0.5, 1 and 1.5 s. Each finds no channel
// and calls back on its own, so a failed attempt neither ends the series nor is skipped.
TEST_F(SoundUtilCompletion, ARepeatedPlayWithoutAChannelCallsBackEachTime) {
    std::shared_ptr<pf::sound::SoundSystem> full = makeSystem(0);
    auto unplayable = pf::sound::Sound::fromBytes(makeWav({.frames = 4410}), *full).value();
    SoundUtil util;
    int calls = 0;
    util.playSoundEffect(
        unplayable, 1, [&] { ++calls; }, 3, 0, 0.5);
    EXPECT_EQ(calls, 0);
    run(1.5);
    EXPECT_EQ(calls, 3);
}

// --- delays and repeats on the frame clock ----------------------------------------------------

// Every play of a player as the test saw it start: the frame-clock time and its channel.
struct Start {
    double at;
    // Holding the channel keeps its address from being reused, so comparing pointers tells an old
    // play from a new one even after the old one has ended.
    std::shared_ptr<SoundChannel> channel;
};

class StartRecorder {
public:
    explicit StartRecorder(const SoundUtil& util) : util_(util) {}

    // Finds starts by polling: a channel not seen before counts as started now. This works because
    // it is called after each 50 ms frame while the tone lasts 100 ms, so no play can start and
    // end between two looks.
    void look(double now) {
        for (const SoundChannelContainer& entry : util_.soundEffects()) {
            bool known = false;
            for (const Start& start : starts) {
                known = known || start.channel == entry.soundChannel;
            }
            if (!known) {
                starts.push_back({now, entry.soundChannel});
            }
        }
    }

    // The clock adds up steps of 0.05 in floating point, so the times are rounded to whole
    // milliseconds before they are compared exactly with the expected ones.
    std::vector<double> times() const {
        std::vector<double> at;
        for (const Start& start : starts) {
            at.push_back(std::round(start.at * 1000.0) / 1000.0);
        }
        return at;
    }

    std::vector<Start> starts;

private:
    // The player is not owned and must outlive the recorder; the test declares it first for that
    // reason.
    const SoundUtil& util_;
};

// The request's timing arguments and what must come of them: start times on the frame clock, loops
// of each play and completed plays.
struct TimingCase {
    const char* name;
    double delay;
    double repeatDelay;
    int32_t numberOfRepeats;
    double stopAt;  // stopSoundEffects then; NaN: never
    std::vector<double> starts;
    int32_t loopsEach;
    int callbacks;  // plays that ended before any stop
};

void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundUtilTiming : public SoundTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SoundUtilTiming, StartsPlaysWhenTheFrameClockSays) {
    const TimingCase& c = GetParam();
    SoundUtil util;
    StartRecorder recorder(util);
    int callbacks = 0;
    util.playSoundEffect(
        tone, 0.7, [&] { ++callbacks; }, c.numberOfRepeats, c.delay, c.repeatDelay);
    // The clock has not moved yet, so this look catches a play that starts inside the request
    // itself and records it at 0.
    recorder.look(now());
    // The small tolerance stops the loop at 6 s even if the added-up steps fall just short of it;
    // without it one more frame could run.
    while (now() < 6.0 - 1e-9) {
        // Compared with a tolerance, since the accumulated time need not equal stopAt exactly. The
        // stop comes after the look at that time, so a play begun by then has been recorded.
        if (std::abs(now() - c.stopAt) < 1e-9) {
            util.stopSoundEffects();
            EXPECT_EQ(util.pendingStarts(), 0u);
        }
        run(0.05);
        recorder.look(now());
    }

    EXPECT_EQ(recorder.times(), c.starts);
    for (const Start& start : recorder.starts) {
        EXPECT_EQ(start.channel->plays(), c.loopsEach);
    }
    EXPECT_EQ(callbacks, c.callbacks) << "each play calls back after its end; a stopped one never";
    EXPECT_EQ(util.pendingStarts(), 0u);
}

// With a repeat delay the first play waits for the delay plus one repeat delay: 0.5 and 1 give
// 1.5, 2.5 and 3.5. A count of 0 then repeats without end, while -1 gives one play of one loop.
// Stopping at 4.05 s cuts off the play begun at 4, which would end at 4.1, so four starts leave
// three callbacks. A negative or NaN delay drops the request along with its callback, but a NaN
// repeat delay counts as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundUtilTiming,
    ::testing::Values(
        TimingCase{"at once", 0, 0, 0, kNaN, {0}, 1, 1},
        TimingCase{"after half a second", 0.5, 0, 0, kNaN, {0.5}, 1, 1},
        TimingCase{"delayed and looped", 0.5, 0, 2, kNaN, {0.5}, 2, 1},
        TimingCase{"delay then three repeats a second apart", 0.5, 1, 3, kNaN, {1.5, 2.5, 3.5}, 1, 3},
        TimingCase{"repeats without end until stopped", 0, 1, 0, 4.05, {1, 2, 3, 4}, 1, 3},
        TimingCase{
            "endless repeat count with a repeat delay runs the clock's way", 0, 1, -1, kNaN, {1}, 1, 1},
        TimingCase{"a negative delay", -1, 0, 0, kNaN, {}, 1, 0},
        TimingCase{"a negative delay with a repeat delay", -0.5, 1, 3, kNaN, {}, 1, 0},
        TimingCase{"a NaN delay", kNaN, 0, 0, kNaN, {}, 1, 0},
        TimingCase{"a NaN repeat delay plays once", 0, kNaN, 0, kNaN, {0}, 1, 1},
        TimingCase{"cancelled before it fires", 1, 0, 0, 0.5, {}, 1, 0}),
    [](const auto& row) {
        // Characters GoogleTest does not accept in a name become underscores, so "at once" turns
        // into at_once. The cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = row.param.name; *c; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

using SoundUtilDelays = SoundTest;

TEST_F(SoundUtilDelays, MusicWaitsForItsDelayToo) {
    SoundUtil util;
    int calls = 0;
    util.playMusic(
        tone, 1, [&] { ++calls; }, 0, 0.3);
    // Five frames reach 0.25 s, one short of the delay. The sixth starts the music at 0.3 s, and
    // the 100 ms tone is over at 0.4 s.
    run(0.25);
    EXPECT_TRUE(util.melodies().empty());
    run(0.05);
    ASSERT_EQ(util.melodies().size(), 1u);
    run(0.1);
    EXPECT_EQ(calls, 1);
    util.playMusic(
        tone, 1, [&] { ++calls; }, 0, -0.1);
    run(1);
    EXPECT_EQ(calls, 1) << "a negative delay neither plays nor calls back";
}

// --- mute flags -------------------------------------------------------------------------------

enum class Sig { MuteSound, UnmuteSound, MuteMusic, UnmuteMusic, MuteAll, UnmuteAll };

// Dispatches to every player that is alive, not to a chosen one. There is no default case, so an
// enumerator added without its own case would send nothing.
void send(Sig signal) {
    switch (signal) {
        case Sig::MuteSound:
            SlotSignals::muteSound.dispatch();
            break;
        case Sig::UnmuteSound:
            SlotSignals::unmuteSound.dispatch();
            break;
        case Sig::MuteMusic:
            SlotSignals::muteMusic.dispatch();
            break;
        case Sig::UnmuteMusic:
            SlotSignals::unmuteMusic.dispatch();
            break;
        case Sig::MuteAll:
            SlotSignals::muteAllSounds.dispatch();
            break;
        case Sig::UnmuteAll:
            SlotSignals::unmuteAllSounds.dispatch();
            break;
    }
}

// The signals in the order they are sent, and the channel volumes they must lead to for both
// kinds.
struct MuteCase {
    const char* name;
    std::vector<Sig> signals;
    double effectVolume;  // of an effect asked for at 0.8
    double musicVolume;   // of a music asked for at 0.6
};

void PrintTo(const MuteCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundUtilMutes : public SoundTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(SoundUtilMutes, VolumesFollowTheFlagsForRunningAndNewPlays) {
    const MuteCase& c = GetParam();
    // This player gets plays before and after the signals, so the flags are checked both on
    // running channels and on new ones.
    SoundUtil running;
    running.playSoundEffect(longTone, 0.8);
    running.playMusic(longTone, 0.6);

    for (Sig signal : c.signals) {
        send(signal);
    }
    // A new player does not ask for the current state; only signals sent during its life change
    // its flags. That is why stored mutes have to be announced again.
    SoundUtil hearing;  // made after the signals: starts unmuted
    hearing.playSoundEffect(longTone, 0.8);
    EXPECT_DOUBLE_EQ(hearing.soundEffects().front().soundChannel->volume(), 0.8);
    running.playSoundEffect(longTone, 0.8);
    running.playMusic(longTone, 0.6);

    ASSERT_EQ(running.soundEffects().size(), 2u);
    ASSERT_EQ(running.melodies().size(), 2u);
    // The clock stands still in this test, so neither long tone has ended: index 0 is the play
    // from before the signals and index 1 the one from after them.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "started before the signals" : "started after them");
        EXPECT_DOUBLE_EQ(running.soundEffects()[i].soundChannel->volume(), c.effectVolume);
        EXPECT_DOUBLE_EQ(running.melodies()[i].soundChannel->volume(), c.musicVolume);
        EXPECT_DOUBLE_EQ(running.soundEffects()[i].volume, 0.8) << "the nominal volume is kept";
    }
}

// A play is heard only if neither its kind's flag nor the all-sounds flag is set, and the two are
// kept apart. After MuteAll, MuteSound, UnmuteSound both volumes are still 0. After MuteSound,
// MuteAll, UnmuteAll the music is back at 0.6 but effects stay at 0, because lifting the general
// mute must not undo the user's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundUtilMutes,
    ::testing::Values(
        MuteCase{"nothing", {}, 0.8, 0.6}, MuteCase{"effects muted", {Sig::MuteSound}, 0, 0.6},
        MuteCase{"music muted", {Sig::MuteMusic}, 0.8, 0}, MuteCase{"all muted", {Sig::MuteAll}, 0, 0},
        MuteCase{"effects unmuted under all muted", {Sig::MuteAll, Sig::MuteSound, Sig::UnmuteSound}, 0, 0},
        MuteCase{"foreground with effects muted by the user",
                 {Sig::MuteSound, Sig::MuteAll, Sig::UnmuteAll},
                 0,
                 0.6},
        MuteCase{"foreground with music muted by the user",
                 {Sig::MuteMusic, Sig::MuteAll, Sig::UnmuteAll},
                 0.8,
                 0},
        MuteCase{"music unmuted, then the foreground",
                 {Sig::MuteMusic, Sig::MuteAll, Sig::UnmuteMusic, Sig::UnmuteAll},
                 0.8,
                 0.6},
        MuteCase{"effects muted and unmuted", {Sig::MuteSound, Sig::UnmuteSound}, 0.8, 0.6}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

using SoundUtilMuteFlags = SoundTest;

TEST_F(SoundUtilMuteFlags, AMusicStartedMutedIsHeardFromWhereItHasGot) {
    SoundUtil util;
    SlotSignals::muteMusic.dispatch();
    util.playMusic(longTone, 0.9);
    // Kept to compare with the list later: an unmute that started the music afresh would put
    // another channel there.
    const std::shared_ptr<SoundChannel> channel = util.melodies().front().soundChannel;
    EXPECT_DOUBLE_EQ(channel->volume(), 0.0);
    run(0.5);
    SlotSignals::muteAllSounds.dispatch();
    SlotSignals::unmuteMusic.dispatch();
    EXPECT_DOUBLE_EQ(channel->volume(), 0.0) << "still in the background";
    SlotSignals::unmuteAllSounds.dispatch();
    ASSERT_EQ(util.melodies().front().soundChannel, channel) << "the same play, not a new one";
    EXPECT_DOUBLE_EQ(channel->volume(), 0.9);
    // The clock has not moved since the half second above, so the position shows that the channel
    // ran on while it was silent.
    EXPECT_DOUBLE_EQ(channel->position(), 500.0);
}

TEST_F(SoundUtilMuteFlags, PlaysOfAPendingRepeatTakeTheFlagsWhenTheyStart) {
    SoundUtil util;
    // A repeat delay of 1 s with a count of 0 starts a play each second without end, the first at
    // 1 s.
    util.playSoundEffect(longTone, 0.5, nullptr, 0, 0, 1);
    run(1);
    ASSERT_EQ(util.soundEffects().size(), 1u);
    EXPECT_DOUBLE_EQ(util.soundEffects()[0].soundChannel->volume(), 0.5);

    SlotSignals::muteSound.dispatch();
    run(1);
    // At 2 s the play begun at 1 s runs until 2.5 s, so both are in the list. The first was
    // silenced while running, and the second took the flag at its start.
    ASSERT_EQ(util.soundEffects().size(), 2u) << "1.5 s plays a second apart overlap";
    EXPECT_DOUBLE_EQ(util.soundEffects()[0].soundChannel->volume(), 0.0);
    EXPECT_DOUBLE_EQ(util.soundEffects()[1].soundChannel->volume(), 0.0) << "started silent";

    SlotSignals::unmuteSound.dispatch();
    EXPECT_DOUBLE_EQ(util.soundEffects()[1].soundChannel->volume(), 0.5) << "the running one comes back";
    run(1);
    // At 3 s the first play has ended and left the list, so the newest is read from the back and
    // not by a fixed index.
    EXPECT_DOUBLE_EQ(util.soundEffects().back().soundChannel->volume(), 0.5)
        << "and later ones start audible";
}

// --- stopping and owners ----------------------------------------------------------------------

struct StopCase {
    // What to do to the owner, which of its two kinds must end, and whether it still follows the
    // mute signals afterwards.
    const char* name;
    std::function<void(SoundUtil&)> stop;
    bool effectsStop;
    bool musicStops;
    bool hearsSignalsAfter;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundUtilStops : public SoundTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SoundUtilStops, StopsOnlyWhatItSaysOfItsOwnPlayer) {
    const StopCase& c = GetParam();
    SoundUtil owner;
    SoundUtil other;
    std::vector<std::string> callbacks;
    // Makes a callback that logs its label. The label is copied because the callback runs long
    // after this call has returned; the log is captured by reference and outlives both players'
    // plays.
    auto note = [&](std::string what) { return [&callbacks, what] { callbacks.push_back(what); }; };

    owner.playSoundEffect(longTone, 1, note("effect"));
    owner.playSoundEffect(tone, 1, note("delayed effect"), 0, 0.5);
    // A repeat delay with no count, so this one starts at 0.5, 1 and 1.5 s until it is stopped.
    owner.playSoundEffect(tone, 1, note("repeated effect"), 0, 0, 0.5);
    owner.playMusic(longTone, 1, note("music"));
    owner.playMusic(tone, 1, note("delayed music"), 0, 0.5);
    other.playSoundEffect(longTone, 1, note("other effect"));
    other.playMusic(longTone, 1, note("other music"));
    // The delayed and repeated requests have not started yet, so the front entries are the two
    // long plays. Holding their channels lets the test ask about them after a stop has emptied the
    // lists.
    const std::shared_ptr<SoundChannel> effect = owner.soundEffects().front().soundChannel;
    const std::shared_ptr<SoundChannel> music = owner.melodies().front().soundChannel;

    c.stop(owner);
    EXPECT_EQ(effect->isPlaying(), !c.effectsStop);
    EXPECT_EQ(music->isPlaying(), !c.musicStops);
    EXPECT_EQ(owner.soundEffects().empty(), c.effectsStop);
    EXPECT_EQ(owner.melodies().empty(), c.musicStops);
    EXPECT_EQ(other.soundEffects().size(), 1u);
    EXPECT_EQ(other.melodies().size(), 1u);

    // Muted and unmuted at once, with no time passing: this only asks who still listens, and the
    // plays below run on as before.
    SlotSignals::muteAllSounds.dispatch();
    EXPECT_EQ(owner.allSoundsMuted(), c.hearsSignalsAfter);
    EXPECT_TRUE(other.allSoundsMuted()) << "a mute reaches every player";
    SlotSignals::unmuteAllSounds.dispatch();

    run(0.75);  // the delayed and the first repeated plays start at 0.5 s and end at 0.6 s
    auto count = [&](const std::string& what) {
        return std::count(callbacks.begin(), callbacks.end(), what);
    };
    // A stop must also cancel starts that are still waiting, or these callbacks would arrive 0.5 s
    // after it.
    EXPECT_EQ(count("delayed effect"), c.effectsStop ? 0 : 1);
    EXPECT_EQ(count("repeated effect"), c.effectsStop ? 0 : 1);
    EXPECT_EQ(count("delayed music"), c.musicStops ? 0 : 1);
    // This takes the clock to 1.75 s, past the end of the long tones at 1.5 s. The repeated effect
    // is not counted again, since it has by then played three times.
    run(1);
    EXPECT_EQ(count("effect"), c.effectsStop ? 0 : 1);
    EXPECT_EQ(count("music"), c.musicStops ? 0 : 1);
    EXPECT_EQ(count("other effect"), 1);
    EXPECT_EQ(count("other music"), 1);
}

// The single stops leave the other kind and the signal connections alone. destroy ends both kinds
// and disconnects the player, so a later mute no longer changes its flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundUtilStops,
    ::testing::Values(StopCase{"effects", [](SoundUtil& u) { u.stopSoundEffects(); }, true, false, true},
                      StopCase{"music", [](SoundUtil& u) { u.stopMusic(); }, false, true, true},
                      StopCase{"destroy", [](SoundUtil& u) { u.destroy(); }, true, true, false}),
    [](const auto& row) { return std::string(row.param.name); });

using SoundUtilDestroy = SoundTest;

TEST_F(SoundUtilDestroy, NothingOfADestroyedPlayerRunsLater) {
    int callbacks = 0;
    {
        SoundUtil util;
        util.playSoundEffect(tone, 1, [&] { ++callbacks; });
        util.playSoundEffect(
            tone, 1, [&] { ++callbacks; }, 0, 0.5);
        util.playSoundEffect(
            tone, 1, [&] { ++callbacks; }, 0, 0, 0.25);
        util.playMusic(
            tone, 1, [&] { ++callbacks; }, 0, 0.5);
        // The first effect is already playing, so three requests wait: the delayed effect, the
        // repeated one and the delayed music.
        EXPECT_EQ(util.pendingStarts(), 3u);
    }
    // The destructor alone must have stopped the running effect; no call to destroy is made here.
    EXPECT_EQ(system->playingChannels(), 0);
    run(2);  // under the sanitizers a late call into the gone player would be caught here
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(system->playingChannels(), 0);
    // The signal outlives the player, so a connection left behind would call into an object that
    // no longer exists.
    SlotSignals::muteSound.dispatch();
}

TEST_F(SoundUtilDestroy, RequestsAfterDestroyStartNothingAndCallBack) {
    SoundUtil util;
    util.destroy();
    int calls = 0;
    util.playSoundEffect(tone, 1, [&] { ++calls; });
    // A delay makes no difference after destroy: the callback comes at once and not half a second
    // later, as the count of 3 below is reached without any clock step. Callers waiting for an end
    // are thus never left hanging.
    util.playSoundEffect(
        tone, 1, [&] { ++calls; }, 0, 0.5);
    util.playMusic(tone, 1, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(util.soundEffects().empty());
    EXPECT_TRUE(util.melodies().empty());
    EXPECT_EQ(util.pendingStarts(), 0u);
}

}  // namespace
}  // namespace velloran::test
