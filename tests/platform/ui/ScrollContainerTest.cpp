/*
 * Tests how a scroll container divides touches between scrolling and the buttons inside it. Five
 * buttons stacked in a column overflow the view port, and each records its number when tapped. The
 * tests drag or set the position, then compare the scroll position, the start and end events and
 * the last button tapped. Layout happens in a frame, so sizes are settled with one before touches
 * are sent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Quad.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollContainer.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

// A 200 x 100 scroll container at (0, 0) holding five 200 x 50 buttons "b0".."b4" in a column, and
// a raw picture above the view port.
class ScrollContainerTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scroller = ScrollContainer::create();
        scroller->setLayout(std::make_shared<VerticalLayout>());
        scroller->setSize(200, 100);
        for (int i = 0; i < 5; ++i) {
            auto b = Button::create();
            b->setName("b" + std::to_string(i));
            b->setSize(200, 50);
            // The number is captured by value, so each button keeps its own.
            b->onTriggered.add([this, i] { tapped = i; });
            scroller->addChild(b);
        }
        scroller->onScrollStart.add([this] { ++starts; });
        scroller->onScrollEnd.add([this] { ++ends; });
        stage->addChild(scroller);
        frame();
    }
    std::shared_ptr<ScrollContainer> scroller;
    int tapped = -1;
    int starts = 0;
    int ends = 0;
};

TEST_F(ScrollContainerTest, DraggingScrollsAndTheReleaseIsNoTap) {
    // The content is 5 * 50 = 250 high and the view port 100, which leaves 150 to scroll.
    EXPECT_EQ(scroller->maxVerticalScrollPosition(), 150);
    stage->dispatchTouch(display::TouchPhase::Began, 100, 80);
    moveTo(100, 60);
    EXPECT_EQ(starts, 1);
    moveTo(100, 20);
    releaseAt(100, 20);
    EXPECT_EQ(ends, 1);
    // The whole finger travel counts, including the first move that started the scroll: 80 - 20 =
    // 60.
    EXPECT_EQ(scroller->verticalScrollPosition(), 60);
    EXPECT_EQ(tapped, -1) << "the drag was no tap on the button under the finger";
    frame();
    stage->tap(100, 10);  // b1 now shows at 50 - 60 + 10
    EXPECT_EQ(tapped, 1);
}

TEST_F(ScrollContainerTest, ScrollingStopsAtBothEnds) {
    stage->dispatchTouch(display::TouchPhase::Began, 100, 10);
    moveTo(100, 90);
    releaseAt(100, 90);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    // A position set by code is clamped to the maximum instead of being refused.
    scroller->setVerticalScrollPosition(1000);
    EXPECT_EQ(scroller->verticalScrollPosition(), 150);
}

TEST_F(ScrollContainerTest, ContentOutsideTheViewPortTakesNoTouchesButRawChildrenDo) {
    stage->tap(100, 150);  // b2 is laid out there but clipped away
    EXPECT_EQ(tapped, -1);
    auto raw = Button::create();
    raw->setName("raw");
    raw->setSize(50, 20);
    raw->setPosition(0, -20);
    bool rawTapped = false;
    raw->onTriggered.add([&] { rawTapped = true; });
    // Moves the container down so the raw button, 20 above its top edge, lies on the stage at y =
    // 80.
    scroller->setPosition(0, 100);
    scroller->addRawChild(raw);
    tap("raw");
    EXPECT_TRUE(rawTapped);
    EXPECT_EQ(raw->y(), -20) << "raw children are not laid out";
}

TEST_F(ScrollContainerTest, ShortContentDoesNotScroll) {
    // At 300 the view port is taller than the 250 of content, so there is no distance to scroll.
    scroller->setHeight(300);
    frame();
    // The touch begins on b1, which spans 50 to 100, and ends at y = 20 on b0, so neither button
    // counts a tap.
    stage->dispatchTouch(display::TouchPhase::Began, 100, 80);
    moveTo(100, 20);
    releaseAt(100, 20);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(tapped, -1) << "released off the button it began on";
}

}  // namespace
}  // namespace pf::ui
