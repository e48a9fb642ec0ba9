/*
 * Sends touches and mouse input to a small stage and compares the order in which its objects hear
 * them. A shared listener on stage, panel and button appends a line per event to a log, so an
 * expected bubbling path reads as a list of strings. Tests that care only about a later step first
 * send the opening touch and then clear the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"

namespace pf::display {
namespace {

// stage (200 x 100) > panel (at 20,10) > button (quad 50x30 at 10,10)
class TouchTest : public ::testing::Test {
protected:
    // Puts the button at (20 + 10, 10 + 10) = (30, 20) of the stage, reaching to (80, 50). The
    // tests use (40, 30) as a point on it and (190, 90) as one on empty stage.
    void SetUp() override {
        stage->addChild(panel);
        panel->setPosition(20, 10);
        panel->addChild(button);
        button->setPosition(10, 10);
        // The list needs its element type spelled out, because the three pointers have different
        // types and only share the base class.
        for (auto* o : std::initializer_list<DisplayObject*>{stage.get(), panel.get(), button.get()}) {
            listen(o);
        }
        panel->setName("panel");
        button->setName("button");
        stage->setName("stage");
    }
    // Keeps the raw pointer in the listener, which relies on the fixture holding these objects for
    // the whole test. The name is read when an event arrives, so naming the objects after this
    // call is fine.
    void listen(DisplayObject* o) {
        o->addEventListener(events::kTouch, [this, o](pf::core::Event& e) {
            auto& touch = static_cast<TouchEvent&>(e);
            const Touch& t = touch.touches.front();
            const char* phase = t.phase() == TouchPhase::Began   ? "began"
                                : t.phase() == TouchPhase::Moved ? "moved"
                                : t.phase() == TouchPhase::Ended ? "ended"
                                                                 : "hover";
            std::string line = o->name() + ":" + phase;
            // No touch is found for an object once the pointer has left it, which is how a last
            // hover event is told apart from an ordinary one.
            if (touch.getTouch(o) == nullptr) line += "(not on it)";
            log.push_back(line);
            // Comes after the log entry, so the object that stops the event still appears in the
            // log.
            if (stopAt == o) touch.stopPropagation();
        });
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 100);
    std::shared_ptr<Sprite> panel = Sprite::create();
    std::shared_ptr<Quad> button = Quad::create(50, 30);
    std::vector<std::string> log;
    // The object whose listener stops propagation; null lets events bubble up to the stage.
    DisplayObject* stopAt = nullptr;
};

TEST_F(TouchTest, BubblesFromTargetToStage) {
    stage->dispatchTouch(TouchPhase::Began, 40, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "panel:began", "stage:began"}));
}

TEST_F(TouchTest, StopPropagationEndsBubblingAfterThatObject) {
    int secondListenerOnPanel = 0;
    // Added after the fixture's listener, so it runs once propagation has already been stopped on
    // the same object.
    panel->addEventListener(events::kTouch, [&](pf::core::Event&) { ++secondListenerOnPanel; });
    stopAt = panel.get();
    stage->dispatchTouch(TouchPhase::Began, 40, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "panel:began"}));
    EXPECT_EQ(secondListenerOnPanel, 1);  // the panel's own listeners all still run
}

TEST_F(TouchTest, EmptySpaceGoesToTheStage) {
    stage->dispatchTouch(TouchPhase::Began, 190, 90);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:began"}));
}

// The target is fixed when the touch begins. Both later points are off the button, yet it and its
// parents hear the move and the end.
TEST_F(TouchTest, MovesAndEndStayWithTheObjectTheTouchBeganOn) {
    stage->dispatchTouch(TouchPhase::Began, 40, 30);
    log.clear();
    stage->dispatchTouch(TouchPhase::Moved, 150, 80);  // off the button
    stage->dispatchTouch(TouchPhase::Ended, 160, 90);
    EXPECT_EQ(log, (std::vector<std::string>{"button:moved", "panel:moved", "stage:moved", "button:ended",
                                             "panel:ended", "stage:ended"}));
}

TEST_F(TouchTest, LocationInAnySpace) {
    Point inButton;
    Point previous;
    button->addEventListener(events::kTouch, [&](pf::core::Event& e) {
        // Asks for the moved phase only, so the began event yields null and leaves both points as
        // they were.
        const Touch* t = static_cast<TouchEvent&>(e).getTouch(button.get(), TouchPhase::Moved);
        if (t != nullptr) {
            inButton = t->getLocation(button.get());
            previous = t->getPreviousLocation(button.get());
        }
    });
    button->setScale(2);
    stage->dispatchTouch(TouchPhase::Began, 40, 30);
    stage->dispatchTouch(TouchPhase::Moved, 50, 40);
    // the button's origin is at (30, 20) of the stage and it is doubled
    EXPECT_DOUBLE_EQ(inButton.x, 10);
    // The stage point (50, 40) is (20, 20) from the button's origin and halves to (10, 10); the
    // previous one, (40, 30), gives (5, 5).
    EXPECT_DOUBLE_EQ(inButton.y, 10);
    EXPECT_DOUBLE_EQ(previous.x, 5);
    EXPECT_DOUBLE_EQ(previous.y, 5);
}

TEST_F(TouchTest, HoverTellsTheObjectItLeaves) {
    // Makes the button the hovered object, without which there would be nothing to leave.
    stage->dispatchTouch(TouchPhase::Hover, 40, 30);
    log.clear();
    stage->dispatchTouch(TouchPhase::Hover, 190, 90);
    // the button and its panel hear one last time that the touch is no longer on them; the stage,
    // still under the pointer, hears the hover once
    EXPECT_EQ(log,
              (std::vector<std::string>{"button:hover(not on it)", "panel:hover(not on it)", "stage:hover"}));
}

TEST_F(TouchTest, MouseInputIsMappedThroughTheViewport) {
    stage->setDrawableSize(400, 300);  // stage 200x100 fits as 400x200, centred: 50 px bars above and below
    EXPECT_DOUBLE_EQ(stage->contentScaleFactor(), 2);
    // Window pixels lose the bar and are then divided by the scale: 80 / 2 = 40 and (110 - 50) / 2
    // = 30.
    stage->handleMouse(80, 110, MouseAction::Down);  // stage (40, 30)
    stage->handleMouse(80, 110, MouseAction::Up);
    // With the button released, a move counts as a hover and not as a moved touch.
    stage->handleMouse(80, 110, MouseAction::Move);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "panel:began", "stage:began", "button:ended",
                                             "panel:ended", "stage:ended", "button:hover", "panel:hover",
                                             "stage:hover"}));
}

TEST_F(TouchTest, ARemovedTargetGetsNoMoreTouches) {
    stage->dispatchTouch(TouchPhase::Began, 40, 30);
    log.clear();
    // The fixture still owns the button, so it outlives its removal from the panel.
    button->removeFromParent();
    stage->dispatchTouch(TouchPhase::Ended, 40, 30);
    // still delivered to the button it began on, but no longer bubbles through the old parents
    EXPECT_EQ(log, (std::vector<std::string>{"button:ended"}));
}

}  // namespace
}  // namespace pf::display
