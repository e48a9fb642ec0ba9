#pragma once

#include <memory>
#include <vector>

#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundSystem.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {

// The core services with a silent sound system on the manual clock (eight channels) installed as
// the app's, a clean main frame clock, and two tones: `tone` of 100 ms and `longTone` of 1.5 s.
class SoundTest : public CoreServicesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the loop for `seconds` in frames of 50 ms: each frame moves the clock first (sound
    // completions) and then the main frame clock (delayed and repeated starts), as the app does.
    void run(double seconds);
    // Seconds on the main frame clock.
    static double now();
    // A sound system of our own on the same clock, e.g. with fewer channels.
    std::shared_ptr<pf::sound::SoundSystem> makeSystem(int maxChannels) const;

    std::shared_ptr<pf::sound::SoundSystem> system;
    std::shared_ptr<pf::sound::Sound> tone;
    std::shared_ptr<pf::sound::Sound> longTone;
};

}  // namespace velloran::test
