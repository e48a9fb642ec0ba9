// The big-win and mega-win celebration on the manual clock: the counter's digit layout, the
// widget's timeline, its showers and its sound, with the embedded bundles of the build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "components/bigwin/BigWinCounter.h"
#include "components/bigwin/BigWinParticleConfig.h"
#include "components/bigwin/BigWinSoundPlayer.h"
#include "components/bigwin/BigWinWidget.h"
#include "particlesystem/ParticleAnimation.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/sound/SoundChannel.h"
#include "platform/ui/PopUpManager.h"
#include "preferences/UserPreferences.h"
#include "tests/src/ui/UiTestSupport.h"

namespace velloran::test {
namespace {

// Fixture for the counter and the widget. Bundles are parsed over several frames, so its helpers
// wait for them before a test relies on digits or showers.
class BigWinTest : public UiTest {
protected:
    // Lets frames pass until the counter's bundle is parsed.
    static void parse(const BigWinCounter& counter) {
        // The limit of 30 frames turns a bundle that never parses into a failure instead of an
        // endless loop. The assertion returns from this helper only; the calling test runs on.
        for (int i = 0; i < 30 && !counter.parsed(); ++i) passFrames();
        ASSERT_TRUE(counter.parsed());
    }

    // Makes a widget at scale 1 and waits until both the coin shower and the counter's digits are
    // there. The other two showers are expected by the same frame. A test about an early trigger
    // or another scale has to build its widget itself.
    std::shared_ptr<BigWinWidget> widget(const char* type) {
        auto made = std::make_shared<BigWinWidget>(1.0);
        made->create(type);
        for (int i = 0; i < 30 && !(made->bigWinCoinShower() && made->bigWinCounter()->parsed()); ++i)
            passFrames();
        EXPECT_NE(made->bigWinCoinShower(), nullptr);
        EXPECT_NE(made->starExplosion(), nullptr);
        EXPECT_NE(made->diamondShower(), nullptr);
        return made;
    }

    static bool shown(const BigWinWidget& w) { return pf::ui::PopUpManager::getInstance().isPopUp(&w); }

    // What each display of the counter shows: ',' or the digit whose slot is visible ('?' for none).
    static std::string shownText(const BigWinCounter& counter) {
        // A slot's index in `slots()` is the digit it draws, so a visible slot 7 reads as '7'. The
        // loop does not stop at the first hit: with two slots visible the higher digit is
        // reported, and the comparison fails unless that digit was expected.
        std::string text;
        for (const auto& display : counter.digits()) {
            if (display->name() == BigWinCounter::COMMA_ARMATURE) {
                text += display->display()->visible() ? ',' : '?';
                continue;
            }
            char digit = '?';
            for (std::size_t i = 0; i < BigWinCounter::slots().size(); ++i) {
                if (display->getSlot(BigWinCounter::slots()[i])->visible())
                    digit = static_cast<char>('0' + i);
            }
            text += digit;
        }
        return text;
    }
};

TEST_F(BigWinTest, ACountOfOneMillionEndsInSevenDigitsAndTwoCommasCentred) {
    auto counter = std::make_shared<BigWinCounter>(512, 2.0);
    parse(*counter);
    counter->amount(1234567);
    EXPECT_EQ(shownText(*counter), "1,234,567");
    ASSERT_EQ(counter->digits().size(), 9u);
    // 7 x 60 + 2 x 25 = 470, doubled by the scale to 940. Half of that is taken from the centre,
    // so x is 512 - 470 = 42.
    EXPECT_DOUBLE_EQ(counter->advance(), 470 * 2.0) << "seven digits of 60 and two commas of 25";
    EXPECT_DOUBLE_EQ(counter->x(), 512 - 470.0) << "centred on its x";
    // Walks the row from the left, each display starting where the one before it ends. At scale 2
    // the first digit is at 0, the comma at 120, the next digit at 170, and the last one at 820
    // ends at 940.
    double x = 0;
    for (const auto& display : counter->digits()) {
        EXPECT_DOUBLE_EQ(display->display()->x(), x);
        EXPECT_DOUBLE_EQ(display->display()->scaleX(), 2.0);
        x += (display->name() == BigWinCounter::COMMA_ARMATURE ? 25 : 60) * 2.0;
    }
}

TEST_F(BigWinTest, PassingOneThousandAddsADigitAndACommaInOneStepKeepingTheOldDisplays) {
    auto counter = std::make_shared<BigWinCounter>(300, 1.0);
    parse(*counter);
    counter->amount(999);
    // A copy, not a reference: it keeps the three old displays alive and lets the pointers be
    // compared after the counter has changed its own list.
    const std::vector<std::shared_ptr<pf::skel::Armature>> before = counter->digits();
    ASSERT_EQ(before.size(), 3u);
    counter->amount(1000);
    EXPECT_EQ(shownText(*counter), "1,000");
    ASSERT_EQ(counter->digits().size(), 5u);
    EXPECT_EQ(counter->digits()[1]->name(), BigWinCounter::COMMA_ARMATURE) << "second from the left";
    // The new digit and comma go in front, so old display i is now at 2 + i. The row is 4 x 60 +
    // 25 = 265 long and the first old digit sits at 85, which leaves 180, the same distance from
    // the right end as in "999".
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(counter->digits()[2 + i], before[i]) << "the old displays are kept, not rebuilt";
        EXPECT_DOUBLE_EQ(counter->advance() - counter->digits()[2 + i]->display()->x(), 180.0 - 60.0 * i)
            << "each keeps its place counted from the right";
    }
    counter->amount(1001);
    EXPECT_EQ(counter->digits().size(), 5u) << "a changing digit switches slots";
    EXPECT_EQ(shownText(*counter), "1,001");
}

TEST_F(BigWinTest, ACountAskedForBeforeTheDigitsArriveStartsWithItsFullDurationOnceTheyDo) {
    auto counter = std::make_shared<BigWinCounter>(0, 1.0);
    ASSERT_FALSE(counter->parsed());
    // The request is made while there are no digits to show. It has to be remembered and tried
    // again later, with the six seconds counted from the start of the tween, not from this call.
    counter->animateBigWin(600, 6);
    parse(*counter);
    EXPECT_EQ(counter->tween(), nullptr) << "it looks again a second after the request";
    run(1000);
    ASSERT_NE(counter->tween(), nullptr);
    run(3000);
    // 600 in six seconds is 100 a second on average, so the tolerance of 10 stands for about 0.1
    // s. It takes up the frames that `parse` let pass before the second was run.
    EXPECT_NEAR(counter->amount(), 300, 10) << "half way through six seconds";
    // Reset works in two steps: the count stops at once, and the displays go a second later. 500
    // ms falls before that moment and 500 + 600 ms after it.
    counter->reset();
    const double cut = counter->amount();
    run(500);
    EXPECT_DOUBLE_EQ(counter->amount(), cut) << "reset stops the count at once";
    EXPECT_FALSE(counter->digits().empty()) << "the digits stay for a second";
    run(600);
    EXPECT_TRUE(counter->digits().empty());
}

struct Timeline {
    const char* type;
    double d;       // seconds until the fade
    bool diamonds;  // a diamond shower from 2 s to d
};

// Runs the same test body for each `Timeline`, with the helpers of `BigWinTest` at hand.
class BigWinTimelineTest : public BigWinTest, public ::testing::WithParamInterface<Timeline> {};

TEST_P(BigWinTimelineTest, BouncesInPulsesCountsFadesAndLeavesOnTime) {
    const Timeline& t = GetParam();
    auto w = widget(t.type);
    // The type is a C string, so it is wrapped in `std::string` to compare the text and not the
    // pointer. Both triggers are bound by reference, since a dispatch has to go through the shared
    // signals the widget listens to.
    auto& trigger = std::string(t.type) == BigWinWidget::MEGA_WIN ? SlotSignals::megaWinTrigger
                                                                  : SlotSignals::bigWinTrigger;
    auto& other = std::string(t.type) == BigWinWidget::MEGA_WIN ? SlotSignals::bigWinTrigger
                                                                : SlotSignals::megaWinTrigger;
    // The foreign trigger goes first, while the widget is idle. Sent later, it could be ignored
    // merely because a celebration was running.
    other.dispatch(1000);
    EXPECT_FALSE(w->celebrating()) << "each widget hears its own trigger only";

    trigger.dispatch(123456);
    EXPECT_TRUE(shown(*w)) << "a pop-up from the trigger on";
    ASSERT_NE(w->overlay(), nullptr);
    EXPECT_DOUBLE_EQ(w->overlay()->alpha(), BigWinWidget::OVERLAY_ALPHA);
    EXPECT_DOUBLE_EQ(w->bigWinCounter()->scaleX(), 0) << "the counter pops from 0";

    // From here the runs add up from the trigger: 1.0 s, 1.29 s just before the pulse, 1.8 s
    // within it, then 2.1 s. Changing one of them shifts every later check.
    run(1000);
    EXPECT_NEAR(w->bigWinSprite()->scaleX(), 1, 1e-9) << "bounced in to full scale";
    EXPECT_NEAR(w->bigWinCounter()->scaleX(), 1, 1e-9);
    run(290);
    EXPECT_NEAR(w->bigWinSprite()->scaleX(), 1, 1e-9) << "the pulse waits 0.3 s";
    run(510);
    EXPECT_LT(w->bigWinSprite()->scaleX(), 0.995) << "breathing towards 0.97 from 1.3 s on";
    EXPECT_GE(w->bigWinSprite()->scaleX(), 0.97 - 1e-9);

    EXPECT_TRUE(w->bigWinCoinShower()->particleSystem()->isEmitting());
    EXPECT_TRUE(w->starExplosion()->particleSystem()->isEmitting());
    EXPECT_EQ(w->diamondShower()->ongoing(), false) << "no diamonds before 2 s";
    run(300);  // 2.1 s
    EXPECT_EQ(w->diamondShower()->ongoing(), t.diamonds);
    if (t.diamonds) {
        EXPECT_TRUE(w->diamondShower()->particleSystem()->isEmitting());
    }

    // Stops 20 ms short of d: at 5.98 s for a big win and 7.98 s for a mega win. A steady count
    // then lacks about 411 or 309, well within the 1 % allowed, which is about 1235.
    run(static_cast<int64_t>((t.d - 2.1) * 1000) - 20);
    EXPECT_NEAR(w->bigWinCounter()->amount(), 123456, 123456 * 0.01) << "the count nearly done";
    EXPECT_DOUBLE_EQ(w->bigWinSprite()->alpha(), 1) << "no fade before d";
    // Lands at d + 0.5 s, half way through the one-second fade. The pop-up is still up there,
    // although the showers no longer emit.
    run(520);
    EXPECT_LT(w->bigWinSprite()->alpha(), 1) << "fading from d on";
    EXPECT_FALSE(w->bigWinCoinShower()->particleSystem()->isEmitting()) << "the showers stop at d";
    if (t.diamonds) {
        EXPECT_FALSE(w->diamondShower()->particleSystem()->isEmitting());
    }
    EXPECT_FALSE(w->bigWinCounter()->digits().empty()) << "the digits stay fully visible while it fades";
    EXPECT_TRUE(shown(*w));

    run(500);  // d + 1 s
    EXPECT_FALSE(shown(*w)) << "pop-up and overlay gone at d + 1";
    EXPECT_TRUE(w->bigWinCounter()->digits().empty()) << "the digits go at the same moment";
    // The sprite is put back to scale 0 and full alpha, the state the next bounce has to start
    // from. Left faded, it would come back invisible.
    EXPECT_DOUBLE_EQ(w->bigWinSprite()->scaleX(), 0);
    EXPECT_DOUBLE_EQ(w->bigWinSprite()->alpha(), 1);
    EXPECT_FALSE(w->celebrating());
}

// The last argument names the two runs "Big" and "Mega". GoogleTest wants such names to be unique
// and made of letters, digits or underscores, so the type strings are not used directly.
INSTANTIATE_TEST_SUITE_P(Kinds, BigWinTimelineTest,
                         ::testing::Values(Timeline{.type = BigWinWidget::BIG_WIN, .d = 6, .diamonds = false},
                                           Timeline{
                                               .type = BigWinWidget::MEGA_WIN, .d = 8, .diamonds = true}),
                         [](const ::testing::TestParamInfo<Timeline>& kind) {
                             return std::string(kind.param.type) == BigWinWidget::MEGA_WIN ? "Mega" : "Big";
                         });

TEST_F(BigWinTest, ASecondTriggerWhileACelebrationRunsIsIgnored) {
    auto w = widget(BigWinWidget::BIG_WIN);
    std::size_t added = 0;
    // Connected before the first trigger, so that one pop-up is counted for it and none for the
    // second. The connection is scoped because its listener writes to a local variable.
    pf::core::ScopedConnection counting = SignalingPopUpManager::addedPopUp.add([&] { ++added; });
    SlotSignals::bigWinTrigger.dispatch(5000);
    run(3000);
    SlotSignals::bigWinTrigger.dispatch(9000);
    EXPECT_EQ(added, 1u);
    EXPECT_DOUBLE_EQ(w->bigWinCounter()->targetValue(), 5000) << "the first count goes on";
    // 3 + 4.1 s is just past the 6 + 1 s of a big win. Had the second trigger started the
    // celebration again, it would have lasted until 10 s.
    run(4100);
    EXPECT_FALSE(shown(*w)) << "ends on the first trigger's time";
    SlotSignals::bigWinTrigger.dispatch(7000);
    EXPECT_TRUE(shown(*w)) << "the next celebration once the first is over";
    EXPECT_EQ(added, 2u);
}

TEST_F(BigWinTest, ATriggerBeforeTheShowersAreReadyCelebratesOnTimeWithoutThem) {
    auto w = std::make_shared<BigWinWidget>(1.0);
    w->create(BigWinWidget::MEGA_WIN);
    // No frame passes between `create` and the trigger, so the showers cannot be waited for. The
    // celebration keeps to its own clock, 8 + 1 s for a mega win, and 9.1 s is just past that.
    SlotSignals::megaWinTrigger.dispatch(40000);
    EXPECT_TRUE(shown(*w));
    run(9100);
    EXPECT_FALSE(shown(*w)) << "gone at 9 s, not later";
    EXPECT_NE(w->bigWinCoinShower(), nullptr) << "the showers were made meanwhile";
}

TEST_F(BigWinTest, TheSoundPlaysAtFullScaleOrSilentWhenSoundEffectsAreOffFromTheStart) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        // The setting is written before the widget is made and triggered, so the sound starts
        // under it and is not switched over while playing.
        UserPreferences::getInstance().soundEnabled(soundOn);
        auto w = widget(BigWinWidget::BIG_WIN);
        SlotSignals::bigWinTrigger.dispatch(5000);
        const auto& plays = w->bigWinSoundPlayer().soundUtil().soundEffects();
        // One effect is expected in both rounds. With sound off it is still started and its
        // requested volume is still 1; the silence is in the channel's volume.
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_DOUBLE_EQ(plays.front().volume, 1.0) << "1.5 is clamped to full scale";
        EXPECT_DOUBLE_EQ(plays.front().soundChannel->volume(), soundOn ? 1.0 : 0.0);
        // Outlasts the seven seconds of the celebration, so the second round begins with the first
        // one over.
        run(7100);
    }
}

TEST(BigWinParticleConfigTest, ScalesOnlyTheListedAttributesOnce) {
    // Holds listed and unlisted attributes side by side, so that scaling too much shows as clearly
    // as scaling too little. The variance of the finish size appears in two spellings with the
    // same value, and only the capital-F one is to be scaled.
    const std::string xml = R"(<particleEmitterConfig>
  <startParticleSize value="10"/>
  <startParticleSizeVariance value="2"/>
  <finishParticleSize value="4"/>
  <FinishParticleSizeVariance value="1"/>
  <finishParticleSizeVariance value="1"/>
  <speed value="100"/>
  <speedVariance value="20"/>
  <tangentialAccelVariance value="5"/>
  <tangentialAcceleration value="7"/>
  <gravity x="3" y="50"/>
  <sourcePositionVariance x="6" y="6"/>
  <maxParticles value="40"/>
  <particleLifeSpan value="1.5"/>
</particleEmitterConfig>)";
    auto scaled = BigWinParticleConfig::scaled(xml, 2.0);
    ASSERT_TRUE(scaled.ok()) << scaled.error();
    // The result of `scaled` is again XML text. It is read back with the platform's parser, so the
    // checks see the numbers a particle system would get.
    auto config = pf::particles::ParticleConfig::parse(scaled.value());
    ASSERT_TRUE(config.ok()) << config.error();
    const pf::particles::ParticleConfig& c = config.value();
    EXPECT_DOUBLE_EQ(c.startSize, 20);
    EXPECT_DOUBLE_EQ(c.startSizeVariance, 4);
    EXPECT_DOUBLE_EQ(c.endSize, 8);
    EXPECT_DOUBLE_EQ(c.endSizeVariance, 2) << "the capital-F element, read first";
    EXPECT_DOUBLE_EQ(c.speed, 200);
    EXPECT_DOUBLE_EQ(c.speedVariance, 40);
    EXPECT_DOUBLE_EQ(c.tangentialAccelerationVariance, 10);
    EXPECT_DOUBLE_EQ(c.tangentialAcceleration, 7) << "not listed";
    EXPECT_DOUBLE_EQ(c.gravityY, 100);
    EXPECT_DOUBLE_EQ(c.gravityX, 3) << "only gravity's y";
    EXPECT_DOUBLE_EQ(c.sourcePositionVarianceX, 6);
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_DOUBLE_EQ(c.lifespan, 1.5);
    // The parser has taken the first of the two spellings, so the second can be checked only in
    // the text itself.
    EXPECT_NE(scaled.value().find("<finishParticleSizeVariance value=\"1\""), std::string::npos)
        << "the lower-case spelling is not one of the listed";

    // The optional point replaces the source position variance. 800 must come out as 800: neither
    // 6 x 2 = 12 from the file nor 800 x 2 = 1600.
    auto star = BigWinParticleConfig::scaled(xml, 2.0, BigWinParticleConfig::Point{800, 200});
    ASSERT_TRUE(star.ok());
    auto starConfig = pf::particles::ParticleConfig::parse(star.value());
    ASSERT_TRUE(starConfig.ok());
    EXPECT_DOUBLE_EQ(starConfig.value().sourcePositionVarianceX, 800) << "set, not scaled again";
    EXPECT_DOUBLE_EQ(starConfig.value().sourcePositionVarianceY, 200);

    // A listed attribute that is not a number and text that is not XML both come back as a failed
    // result, which callers have to check before using the value.
    EXPECT_FALSE(BigWinParticleConfig::scaled("<a><speed value=\"fast\"/></a>", 2).ok());
    EXPECT_FALSE(BigWinParticleConfig::scaled("not xml <", 2).ok());
}

TEST_F(BigWinTest, TheWidgetsShowersAreScaledToTheScreenOnce) {
    // Scale 2 makes a missing or a doubled scaling visible, as factor 1 or 4. At the scale 1 of
    // the `widget` helper all of these would look alike.
    auto w = std::make_shared<BigWinWidget>(2.0);
    w->create(BigWinWidget::BIG_WIN);
    for (int i = 0; i < 30 && !w->bigWinCoinShower(); ++i) passFrames();
    ASSERT_NE(w->bigWinCoinShower(), nullptr);
    // The embedded bytes are parsed again as the unscaled reference, so the expected values follow
    // the bundle if its numbers change.
    auto stored = pf::particles::ParticleConfig::parse(BigWinWidget::big_win_coin_shower.bytes().value());
    ASSERT_TRUE(stored.ok());
    const auto& used = w->bigWinCoinShower()->particleSystem()->config();
    EXPECT_DOUBLE_EQ(used.startSize, stored.value().startSize * 2);
    EXPECT_DOUBLE_EQ(used.gravityY, stored.value().gravityY * 2);
    // The star's source variance is compared with fixed figures, 320 x 100 times the scale, giving
    // 640 x 200. The widget sets it itself, so it does not follow the stored config.
    EXPECT_DOUBLE_EQ(w->starExplosion()->particleSystem()->config().sourcePositionVarianceX, 320 * 2.0);
    EXPECT_DOUBLE_EQ(w->starExplosion()->particleSystem()->config().sourcePositionVarianceY, 100 * 2.0);
}

}  // namespace
}  // namespace velloran::test
