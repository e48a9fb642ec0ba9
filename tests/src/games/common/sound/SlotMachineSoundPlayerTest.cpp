// A game's sound player on the silent backend and the manual clock: the named lists with their
// delays, repeats and callback flags, the music, the spin sounds in turn and at random, the wait
// for a flagged sound that always ends, and what destroy releases.

#include "games/common/sound/SlotMachineSoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "platform/core/Random.h"
#include "tests/platform/sound/WavWriter.h"
#include "tests/src/common/sound/SoundTestSupport.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

using Sounds = SoundMap::Sounds;

// 100 ms and 1.5 s tones as the bytes of a downloaded sound.
SoundData::Bytes shortBytes() {
    // The 4410 frames last 100 ms at 44100 frames a second, and the 66150 frames of the long tone
    // last 1.5 s. The buffer is static, so it is made once and the entries that use it share the
    // same bytes.
    static const auto bytes = std::make_shared<const std::vector<uint8_t>>(makeWav({.frames = 4410}));
    return bytes;
}
SoundData::Bytes longBytes() {
    static const auto bytes = std::make_shared<const std::vector<uint8_t>>(makeWav({.frames = 66150}));
    return bytes;
}

// The settings of one sound in a list. The defaults give a short tone at full volume that starts
// at once, plays once and carries no callback flag, so a test names only the fields it is about.
struct Entry {
    SoundData::Bytes bytes = shortBytes();
    double volume = 1;
    bool callback = false;
    double delay = 0;
    double repeats = 0;
    double repeatDelay = 0;
};

std::shared_ptr<SoundData> data(const Entry& e) {
    return std::make_shared<SoundData>(e.bytes, e.volume, e.callback, e.delay, e.repeats, true,
                                       e.repeatDelay);
}

class SlotSoundPlayerTest : public SoundTest {
protected:
    // The player goes first, while the sound system of the base fixture still stands. The random
    // source is process-wide, so a scripted one left installed would feed its numbers to the next
    // test.
    void TearDown() override {
        if (player) {
            player->destroy();
        }
        player.reset();
        pf::core::Random::setInstance(nullptr);
        SoundTest::TearDown();
    }

    // Builds the named lists and the spin list, then the player over both. The fixture keeps its
    // own handles to the map and the spin list, so a test can still look at the sounds after the
    // player has been destroyed. A name with no entries is still put into the map, with an empty
    // list.
    void make(const std::vector<std::pair<std::string, std::vector<Entry>>>& lists,
              const std::vector<Entry>& spin = {}, bool random = false) {
        map = std::make_shared<SoundMap>();
        for (const auto& [name, entries] : lists) {
            Sounds list;
            for (const Entry& e : entries) {
                list.push_back(data(e));
            }
            map->put(name, list);
        }
        auto spinList = std::make_shared<SlotMachineSoundPlayer::SoundDatas>();
        for (const Entry& e : spin) {
            spinList->push_back(data(e));
        }
        spinSounds = spinList;
        player = std::make_shared<SlotMachineSoundPlayer>(spinList, map, random);
    }

    // Both accessors return the player's live lists, not snapshots: an index into them means
    // something only until the next frame, play or stop. They need make() to have run.
    const std::vector<SoundChannelContainer>& effects() const { return player->soundUtil().soundEffects(); }
    const std::vector<SoundChannelContainer>& melodies() const { return player->soundUtil().melodies(); }

    // Runs `seconds` in 50 ms frames and notes the frame-clock time of every play begun in them.
    std::vector<double> startsDuring(double seconds) {
        std::vector<double> starts;
        // Held, so that a new channel never takes the address of one that has ended.
        std::set<std::shared_ptr<pf::sound::SoundChannel>> seen;
        // Plays already running are marked as seen, so only those that begin during the run are
        // counted.
        for (const SoundChannelContainer& play : effects()) {
            seen.insert(play.soundChannel);
        }
        // Rounding keeps the last frame when the division comes out a hair under a whole number,
        // which a plain cast would cut off.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05)); ++i) {
            run(0.05);
            for (const SoundChannelContainer& play : effects()) {
                // The insert succeeds only the first time a channel is met, so a long play is
                // counted once. A play must still be listed at the end of the frame it starts in
                // to be noticed; the shortest tone, 100 ms, lasts two frames.
                if (seen.insert(play.soundChannel).second) {
                    starts.push_back(now());
                }
            }
        }
        return starts;
    }

    std::shared_ptr<SoundMap> map;
    std::shared_ptr<const SlotMachineSoundPlayer::SoundDatas> spinSounds;
    std::shared_ptr<SlotMachineSoundPlayer> player;
};

// --- lists, delays and repeats --------------------------------------------------------------------

TEST_F(SlotSoundPlayerTest, AListStartsTogetherAndItsDelayedEntryLaterUnlessStoppedFirst) {
    // Both tones last 1.5 s, so the first is still playing when the second joins it at 0.4 s. That
    // is why the delayed one is found at index 1 with its volume of 0.5.
    make({{"win", {{.bytes = longBytes()}, {.bytes = longBytes(), .volume = 0.5, .delay = 0.4}}}});
    player->playSound("win");
    ASSERT_EQ(effects().size(), 1u);
    const std::vector<double> starts = startsDuring(0.5);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0], 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(effects()[1].volume, 0.5);

    player->stopCurrentSounds();
    player->playSound("win");
    // The stop comes at 0.2 s, halfway through the 0.4 s delay. It has to cancel the waiting start
    // as well as the running play, or the second tone would show up in the following second.
    run(0.2);
    player->stopCurrentSounds();
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(startsDuring(1).empty());
    EXPECT_EQ(player->soundUtil().pendingStarts(), 0u);
}

// One combination of repeats and repeat delay with the plays it must give. A start of 0 stands for
// a play begun inside the request itself. Where the first play comes only after a delay, loops is
// not checked and is left at 0.
struct RepeatCase {
    const char* name;
    double repeats;
    double repeatDelay;
    int32_t loops;               // the loop count of the first play
    std::vector<double> starts;  // plays begun over 8 s, by frame-clock time
};

void PrintTo(const RepeatCase& c, std::ostream* out) {
    *out << c.name;
}

class SlotSoundPlayerRepeats : public SlotSoundPlayerTest,
                               public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(SlotSoundPlayerRepeats, PlaysAsItsRepeatsAndRepeatDelaySay) {
    const RepeatCase& c = GetParam();
    make({{"s", {{.repeats = c.repeats, .repeatDelay = c.repeatDelay}}}});
    player->playSound("s");
    std::vector<double> starts;
    // A play that begins inside playSound is already listed before the first frame, and
    // startsDuring would skip it as seen. It is therefore noted here by hand, at time 0.
    if (!effects().empty()) {
        starts.push_back(0);
        EXPECT_EQ(effects().front().soundChannel->plays(), c.loops);
    }
    for (double at : startsDuring(8)) {
        starts.push_back(at);
    }
    ASSERT_EQ(starts.size(), c.starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i], c.starts[i], 1e-9) << "play " << i;
    }
    player->stopCurrentSounds();
    EXPECT_TRUE(startsDuring(3).empty()) << "nothing plays after a stop";
}

// Without a repeat delay the repeats become the loop count of a single channel: 3 gives one start
// with 3 plays. With a delay each repeat is a separate play, and the first one also waits: 3
// repeats 2 s apart start at 2, 4 and 6. With 0 repeats and a delay of 1.5 the plays go on without
// end; the fifth starts at 7.5 and the sixth, at 9, falls outside the 8 s watched.
INSTANTIATE_TEST_SUITE_P(
    Entries, SlotSoundPlayerRepeats,
    ::testing::Values(RepeatCase{"OnceAtOnceByDefault", 0, 0, 1, {0}},
                      RepeatCase{"EndlessLoopOnOneChannel", -1, 0, SoundUtil::ENDLESS_LOOPS, {0}},
                      RepeatCase{"LoopCountOnOneChannel", 3, 0, 3, {0}},
                      RepeatCase{"ThreeSinglePlaysTwoSecondsApart", 3, 2, 0, {2, 4, 6}},
                      RepeatCase{"EveryIntervalUntilStopped", 0, 1.5, 0, {1.5, 3, 4.5, 6, 7.5}},
                      // A replay faster than 20 a second is slowed to that.
                      RepeatCase{"TooShortAnIntervalIsLengthened", 3, 0.001, 0, {0.05, 0.1, 0.15}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SlotSoundPlayerTest, EntriesWithoutAPlayableSoundAndNamesWithoutAListPlayNothing) {
    // The list has one entry whose bytes cannot be read as a sound and one without bytes. Both
    // stay in the list with a null sound, which is why hasSound is still true for "broken": it
    // tells of entries, not of playable ones.
    const auto garbage = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>(64, 0x5A));
    make({{"broken", {{.bytes = garbage}, {.bytes = nullptr}}}, {"empty", {}}});
    EXPECT_EQ(map->get("broken")->front()->sound(), nullptr);
    EXPECT_TRUE(log->has("WARN", "sound not loaded: a game sound of 64 bytes"));
    int calls = 0;
    player->playSound("broken");
    player->playSound("empty", [&calls] { ++calls; });
    player->playSound("unknown", [&calls] { ++calls; });
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(calls, 0) << "a name without sounds reports nothing";
    EXPECT_TRUE(player->hasSound("broken"));
    EXPECT_FALSE(player->hasSound("empty"));
    EXPECT_FALSE(player->hasSound("unknown"));
}

TEST_F(SlotSoundPlayerTest, LoopingDownloadedSoundsPlayTheirGaplessVariant) {
    // The variant is settled by the entry's repeats and can be read from the sound before anything
    // is played.
    make({{"loop", {{.repeats = -1}}}, {"once", {{.repeats = 0}}}});
    ASSERT_NE(map->get("loop")->front()->sound(), nullptr);
    EXPECT_TRUE(map->get("loop")->front()->sound()->isGaplessLoop());
    EXPECT_FALSE(map->get("once")->front()->sound()->isGaplessLoop());
}

TEST_F(SlotSoundPlayerTest, MutedEffectsRunSilentlyAndMusicFollowsItsOwnFlag) {
    make({{"fx", {{.bytes = longBytes(), .volume = 0.8}}},
          {"ambientSound", {{.bytes = longBytes(), .volume = 0.6}}}});
    // Muting comes before the play, so this also covers a sound that starts while muted: it gets a
    // channel at volume 0 and keeps its own 0.8 for the unmute. The play is not skipped, which
    // would leave nothing to bring back.
    SlotSignals::muteSound.dispatch();
    player->playSound("fx");
    player->playMusic("ambientSound");
    ASSERT_EQ(effects().size(), 1u);
    ASSERT_EQ(melodies().size(), 1u);
    EXPECT_DOUBLE_EQ(effects()[0].soundChannel->volume(), 0);
    EXPECT_DOUBLE_EQ(melodies()[0].soundChannel->volume(), 0.6);
    SlotSignals::unmuteSound.dispatch();
    EXPECT_DOUBLE_EQ(effects()[0].soundChannel->volume(), 0.8);
    player->stopCurrentSounds();
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(melodies().size(), 1u) << "music plays on";
}

// --- callbacks and the wait that always ends ------------------------------------------------------

TEST_F(SlotSoundPlayerTest, OnlyFlaggedEntriesReportTheirEndEachOnce) {
    // The first entry ends at 0.1 s; the third starts at 0.2 s and ends at 0.3 s. The second has
    // no flag and runs for 1.5 s, so it is still playing at the stop after 1 s and must not add a
    // third report.
    make({{"knack", {{.callback = true}, {.bytes = longBytes()}, {.callback = true, .delay = 0.2}}}});
    std::vector<double> reports;
    player->playSound("knack", [&reports] { reports.push_back(now()); });
    run(1);
    ASSERT_EQ(reports.size(), 2u);
    // The tolerance is just over one 50 ms frame, since an end is noticed on a frame and not at
    // its exact moment.
    EXPECT_NEAR(reports[0], 0.1, 0.051);
    EXPECT_NEAR(reports[1], 0.3, 0.051);
    player->stopCurrentSounds();
    EXPECT_EQ(reports.size(), 2u) << "a stop reports only what had not reported";
}

// One way in which a wait for a sound can end, with the time at which the caller must hear of it.
struct WaitCase {
    const char* name;
    Entry entry;
    int channels;       // of the sound system
    bool stopAtOnce;    // stopCurrentSounds right after the request
    double reportedAt;  // frame-clock seconds; -1: before the request returned
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class SlotSoundPlayerWait : public SlotSoundPlayerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SlotSoundPlayerWait, ACallerWaitingForASoundAlwaysGoesOnOnce) {
    const WaitCase& c = GetParam();
    // A different channel count needs its own sound system, installed before the player is made.
    // With 0 channels no play can start.
    if (c.channels != 8) {
        system = makeSystem(c.channels);
        pf::sound::SoundSystem::setInstance(system);
    }
    make({{"knack", {c.entry}}});
    int reports = 0;
    // The flag is still false while playSound runs, so a report made inside the call is recorded
    // as -1 and a later one with the clock's time. The starting value of -2 matches no case, so a
    // report that never comes fails the time check too.
    bool returned = false;
    double at = -2;
    player->playSound("knack", [&] {
        ++reports;
        at = returned ? now() : -1;
    });
    returned = true;
    if (c.stopAtOnce) {
        // One frame passes before the stop, hence the 0.05 expected in both stopped cases.
        run(0.05);
        player->stopCurrentSounds();
    }
    // Three seconds outlast the 1.5 s tone and also a 1 s delay with its short tone. The further
    // stop then shows that a finished wait is not reported a second time.
    run(3);
    player->stopCurrentSounds();
    EXPECT_EQ(reports, 1);
    EXPECT_NEAR(at, c.reportedAt, 0.051);
}

// A list with an entry but nothing to wait for reports before the request returns, whether the
// flag, the sound or the channel is missing or the delay is negative. This differs from a name
// with an empty list or no list, which reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Knack, SlotSoundPlayerWait,
    ::testing::Values(
        WaitCase{"AtItsEnd", {.bytes = longBytes(), .callback = true}, 8, false, 1.5},
        WaitCase{"NoFlagGoesOnAtOnce", {.bytes = longBytes()}, 8, false, -1},
        WaitCase{"NoSoundGoesOnAtOnce", {.bytes = nullptr, .callback = true}, 8, false, -1},
        WaitCase{"NoChannelGoesOnAtOnce", {.callback = true}, 0, false, -1},
        WaitCase{"NegativeDelayGoesOnAtOnce", {.callback = true, .delay = -1}, 8, false, -1},
        WaitCase{"StoppedEarlyGoesOnAtTheStop", {.bytes = longBytes(), .callback = true}, 8, true, 0.05},
        WaitCase{"StoppedBeforeADelayedStart", {.callback = true, .delay = 1}, 8, true, 0.05}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SlotSoundPlayerTest, DestroyDropsAPendingWaitAndReleasesEverySound) {
    make({{"knack", {{.bytes = longBytes(), .callback = true}}}, {"jackpot", {{}}}}, {{}, {}});
    // Both handles are taken before destroy, which empties the map. They show that the entry lets
    // go of its sound and that the sound itself is closed even though someone still holds it.
    const std::shared_ptr<SoundData> knack = map->get("knack")->front();
    const std::shared_ptr<pf::sound::Sound> sound = knack->sound();
    int reports = 0;
    player->playSound("knack", [&reports] { ++reports; });
    player->playMusic("jackpot");
    player->destroy();
    // The run goes past the 1.5 s end of the tone, so a wait that had survived destroy would
    // report here.
    run(3);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(melodies().empty());
    EXPECT_EQ(map->size(), 0u);
    EXPECT_EQ(knack->sound(), nullptr);
    EXPECT_TRUE(sound->isClosed());
    EXPECT_EQ((*spinSounds)[0]->sound(), nullptr);
    // Requests made after destroy are accepted and start nothing.
    player->playSpinSound();
    player->playSound("jackpot");
    EXPECT_TRUE(effects().empty());
}

// --- spin sounds ----------------------------------------------------------------------------------

TEST_F(SlotSoundPlayerTest, SpinSoundsPlayInTurnOnceEachWithTheirVolume) {
    // The entries carry repeats, a callback flag and a delay to show that a spin uses only their
    // volume: each one starts at once and plays a single time. Five spins over three sounds wrap
    // round to the first.
    make({}, {{.volume = 0.1, .repeats = 5}, {.volume = 0.2}, {.volume = 0.3, .callback = true, .delay = 1}});
    std::vector<double> volumes;
    for (int spin = 0; spin < 5; ++spin) {
        player->playSpinSound();
        ASSERT_EQ(effects().size(), 1u) << "spin " << spin << " starts at once";
        EXPECT_EQ(effects()[0].soundChannel->plays(), 1);
        volumes.push_back(effects()[0].volume);
        // Stopping after each spin leaves the next sound alone in the list, at index 0.
        player->stopCurrentSounds();
    }
    EXPECT_EQ(volumes, (std::vector<double>{0.1, 0.2, 0.3, 0.1, 0.2}));
}

TEST_F(SlotSoundPlayerTest, ARandomSpinSoundIsDrawnWithEqualChances) {
    // Thirds of the unit interval pick the three sounds.
    pf::core::Random::setInstance(
        std::make_shared<ScriptedRandom>(std::vector<double>{0.0, 0.333, 0.334, 0.666, 0.667, 0.999}));
    // The draws sit on both sides of each boundary: 0.333 still picks the first sound and 0.334
    // the second, 0.666 the second and 0.667 the third.
    make({}, {{.volume = 0.1}, {.volume = 0.2}, {.volume = 0.3}}, true);
    std::vector<double> volumes;
    for (int spin = 0; spin < 6; ++spin) {
        player->playSpinSound();
        ASSERT_EQ(effects().size(), 1u);
        volumes.push_back(effects()[0].volume);
        player->stopCurrentSounds();
    }
    EXPECT_EQ(volumes, (std::vector<double>{0.1, 0.1, 0.2, 0.2, 0.3, 0.3}));
}

TEST_F(SlotSoundPlayerTest, WithoutSpinSoundsASpinIsSilent) {
    make({});
    player->playSpinSound();
    EXPECT_TRUE(effects().empty());
}

// --- the map --------------------------------------------------------------------------------------

TEST_F(SlotSoundPlayerTest, AMapWithFewerListsThanIdsTakesThePairsItHasAndWarns) {
    // One list serves under several ids, as only the pairing is tested. Ids and lists are matched
    // by position: with three ids and two lists "c" gets none, and with one id and three lists the
    // surplus lists are left out.
    const Sounds one{data({})};
    const SoundMap fewer({"a", "b", "c"}, {one, one});
    EXPECT_EQ(fewer.size(), 2u);
    EXPECT_NE(fewer.get("b"), nullptr);
    EXPECT_EQ(fewer.get("c"), nullptr);
    EXPECT_TRUE(log->has("WARN", "SoundMap: 3 sound ids but 2 sound lists")) << log->all();
    const SoundMap more({"a"}, {one, one, one});
    EXPECT_EQ(more.size(), 1u);
}

}  // namespace
}  // namespace velloran::test
