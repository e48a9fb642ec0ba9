#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DebugConsole.h"
#include "common/animator/Light.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/SkeletonData.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {

// A layered light made in code: bones root, n and h (and "default" when asked), one image slot on
// each; h starts transparent, as the art has it.
inline std::shared_ptr<pf::skel::Armature> layeredLight(bool withDefault = false) {
    auto data = std::make_shared<pf::skel::ArmatureData>();
    data->setName("light");
    data->bones.push_back({.name = "root", .parent = -1, .setup = {}});
    std::vector<std::string> bones = {"n", "h"};
    if (withDefault) {
        bones.push_back("default");
    }
    for (const auto& name : bones) {
        data->bones.push_back({.name = name, .parent = 0, .setup = {}});
        data->slots.push_back({.name = name,
                               .bone = static_cast<int>(data->bones.size() - 1),
                               .alpha = name == "h" ? 0.0 : 1.0,
                               .displays = {pf::skel::DisplayData{}}});
    }
    return pf::skel::Armature::build(data);
}

// A one-bone light whose looks are its animation states "normal" and "highlight".
inline std::shared_ptr<pf::skel::Armature> oneBoneLight() {
    auto data = std::make_shared<pf::skel::ArmatureData>();
    data->setName("bulb");
    data->bones.push_back({.name = "root", .parent = -1, .setup = {}});
    data->slots.push_back({.name = "bulb", .bone = 0, .displays = {pf::skel::DisplayData{}}});
    for (const char* state : {"normal", "highlight"}) {
        pf::skel::AnimationData animation;
        animation.name = state;
        data->animations.push_back(animation);
    }
    return pf::skel::Armature::build(data);
}

// n lights "mc1", "mc2", ... as an owner collects them.
inline LightSet lightRow(std::size_t n, bool withDefault = false) {
    LightSet lights;
    for (std::size_t i = 1; i <= n; ++i) {
        lights.put("mc" + std::to_string(i), layeredLight(withDefault));
    }
    return lights;
}

// The look a light shows: "normal", "highlight" or "between" (a fade or a partial alpha).
inline std::string lookOf(const pf::skel::Armature& light) {
    if (!Light::isLayered(light)) {
        return light.animation().lastAnimationName().empty() ? Light::NORMAL
                                                             : light.animation().lastAnimationName();
    }
    const double n = Light::boneDisplay(light, "n")->alpha();
    const double h = Light::boneDisplay(light, "h")->alpha();
    if (n == 1 && h == 0) {
        return Light::NORMAL;
    }
    if (n == 0 && h == 1) {
        return Light::HIGHLIGHT;
    }
    return "between";
}

inline bool defaultShown(const pf::skel::Armature& light) {
    return Light::boneDisplay(light, "default")->visible();
}

// One change of a light's look seen while the clock ran.
struct LookChange {
    double time;
    std::size_t light;  // position in the set
    std::string look;
};

inline std::ostream& operator<<(std::ostream& out, const LookChange& change) {
    return out << "{" << change.time << ", " << change.light << ", " << change.look << "}";
}

// The main frame clock advanced by hand in steps of 1 ms, watching a set of lights; a clean clock
// and debug log for every case.
class LightClockTest : public ProcessStateTest {
protected:
    static constexpr double kStep = 0.001;

    void SetUp() override {
        ProcessStateTest::SetUp();
        log = std::make_shared<RecordingLogOutput>();
        DebugConsole::getInstance().setLogInterface(log);
    }

    static double now() { return pf::anim::FrameClock::main().elapsed(); }
    static void advance(double seconds) {
        const double end = now() + seconds;
        while (now() < end - 1e-9) {
            pf::anim::FrameClock::main().advanceTime(kStep);
        }
    }

    // Runs the clock until `until` (seconds since the clock's start) and lists every change of a
    // light's look, at the time of the frame that showed it.
    static std::vector<LookChange> watch(const LightSet& lights, double until) {
        std::vector<std::string> looks;
        for (const auto& light : lights.values()) {
            looks.push_back(lookOf(*light));
        }
        std::vector<LookChange> changes;
        while (now() < until - 1e-9) {
            pf::anim::FrameClock::main().advanceTime(kStep);
            for (std::size_t i = 0; i < looks.size(); ++i) {
                const std::string look = lookOf(*lights.values()[i]);
                if (look != looks[i]) {
                    changes.push_back({now(), i, look});
                    looks[i] = look;
                }
            }
        }
        return changes;
    }

    // The changes as expected, each seen in the first frame at or after its time.
    static void expectChanges(const std::vector<LookChange>& seen, std::vector<LookChange> expected) {
        // In the order the watch sees them: by frame, then by light.
        const auto frame = [](const LookChange& c) { return std::ceil(c.time / kStep - 1e-3); };
        std::stable_sort(expected.begin(), expected.end(), [&](const LookChange& a, const LookChange& b) {
            return frame(a) != frame(b) ? frame(a) < frame(b) : a.light < b.light;
        });
        ASSERT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].light, expected[i].light)
                << "change " << i << ": " << ::testing::PrintToString(seen);
            EXPECT_EQ(seen[i].look, expected[i].look)
                << "change " << i << ": " << ::testing::PrintToString(seen);
            EXPECT_GE(seen[i].time, expected[i].time - 1e-6) << "change " << i;
            EXPECT_LE(seen[i].time, expected[i].time + kStep + 1e-6) << "change " << i;
        }
    }

    std::shared_ptr<RecordingLogOutput> log;
};

}  // namespace velloran::test
