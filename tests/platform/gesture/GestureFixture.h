#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/gesture/GestureManager.h"
#include "platform/gesture/SwipeGesture.h"
#include "platform/gesture/TapGesture.h"

namespace pf::gesture {

// One finger event of a script: at a time since the script began, a phase at a stage point.
struct Step {
    int64_t atMs;
    display::TouchPhase phase;
    double x;
    double y;
    int id = 0;
};

// A 400 x 300 stage at 96 DPI on a manual clock, with a touch area (an invisible quad in a
// container, as the app lays out its touch catchers) carrying a swipe and a tap recogniser that
// record what they recognise.
class GestureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pf::core::Clock::setRuntime(clock);
        stage = std::make_shared<display::Stage>(400, 300);
        ASSERT_TRUE(GestureManager::instance().install(stage, 96).ok());
        area = std::make_shared<display::DisplayObjectContainer>();
        surface = display::Quad::create(400, 300);
        surface->setAlpha(0);
        area->addChild(surface);
        stage->addChild(area);
        swipe = SwipeGesture::create(area).value();
        tap = TapGesture::create(area).value();
        swipe->onRecognized.add(
            [this](const SwipeGesture& g) { swipes.emplace_back(g.offsetX(), g.offsetY()); });
        tap->onRecognized.add([this](const TapGesture&) { ++taps; });
    }
    void TearDown() override {
        GestureManager::instance().reset();
        pf::core::Clock::setRuntime(nullptr);
    }

    // Plays the steps at their times, each touch dispatched at the quad and bubbling up to the area
    // (the stage follows one pointer only, so fingers are given to the display list directly).
    void play(const std::vector<Step>& steps) {
        const int64_t begin = clock->nowMs();
        std::map<int, display::Point> last;
        for (const Step& s : steps) {
            clock->advance(begin + s.atMs - clock->nowMs());
            const display::Point at{s.x, s.y};
            const display::Point previous = last.count(s.id) ? last[s.id] : at;
            last[s.id] = at;
            display::TouchEvent event({display::Touch(s.id, s.phase, at, previous, surface)});
            surface->dispatchDisplayEvent(event);
        }
    }

    std::shared_ptr<pf::core::ManualClock> clock = std::make_shared<pf::core::ManualClock>(1000);
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::DisplayObjectContainer> area;
    std::shared_ptr<display::Quad> surface;
    std::shared_ptr<SwipeGesture> swipe;
    std::shared_ptr<TapGesture> tap;
    std::vector<std::pair<double, double>> swipes;
    int taps = 0;
};

}  // namespace pf::gesture
