/*
 * Tests a side drawer that slides over a screen, using taps on named controls and the open and
 * close signals. The fixture builds the layers: the content with its own button, the drawer with
 * another, and an overlay supplied by the theme. Which button counter rises shows which layer
 * received a tap. A frame is run before sizes and visibility are checked, because the control
 * applies them during layout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Quad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawers.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

// A 400 x 300 screen with a button at its right, a 120-wide drawer with a button of its own, and
// the overlay the theme gives every drawers control.
class DrawersTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The style is registered before the Drawers control is created further down, so it is in
        // place when the control takes its style from the theme.
        theme->getStyleProviderForKind("Drawers").setDefaultStyleFunction(
            styleFunction<Drawers>([](Drawers& d) {
                // Deliberately small: the control has to stretch it to 400 x 300.
                auto overlay = display::Quad::create(10, 10, 0x29241E);
                overlay->setAlpha(0.4);
                overlay->setName("overlay");
                d.setOverlaySkin(overlay);
            }));
        auto screen = LayoutGroup::create();
        screen->setSize(400, 300);
        auto play = Button::create();
        play->setName("play");
        play->setSize(60, 40);
        play->setPosition(300, 130);
        play->onTriggered.add([this] { ++plays; });
        screen->addChild(play);

        auto menu = LayoutGroup::create(std::make_shared<VerticalLayout>());
        // Only the width is fixed, which leaves the height for the drawers control to set.
        menu->setWidth(120);
        auto settings = Button::create();
        settings->setName("settings");
        settings->setSize(100, 40);
        settings->onTriggered.add([this] { ++settingsTaps; });
        menu->addChild(settings);

        drawers = Drawers::create();
        drawers->setContent(screen);
        drawers->setLeftDrawer(menu);
        drawers->onOpen.add([this] { ++opens; });
        drawers->onClose.add([this] { ++closes; });
        stage->addChild(drawers);
    }
    std::shared_ptr<Drawers> drawers;
    int plays = 0;
    int settingsTaps = 0;
    int opens = 0;
    int closes = 0;
};

TEST_F(DrawersTest, TheOpenDrawerCoversTheContentAndATapOnTheOverlayClosesIt) {
    tap("play");
    EXPECT_EQ(plays, 1) << "closed: the content takes touches";
    // Either the button itself or the menu holding it may be the hidden one.
    EXPECT_FALSE(find("settings")->visible() && find("settings")->parent()->visible());

    drawers->openLeftDrawer();
    // Opening an open drawer does nothing, so onOpen fires once.
    drawers->openLeftDrawer();
    EXPECT_EQ(opens, 1);
    frame();
    auto overlay = find("overlay");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->visible());
    EXPECT_DOUBLE_EQ(overlay->width(), 400);
    EXPECT_DOUBLE_EQ(overlay->height(), 300);
    EXPECT_DOUBLE_EQ(drawers->leftDrawer()->height(), 300) << "the drawer is as tall as the screen";
    tap("settings");
    EXPECT_EQ(settingsTaps, 1) << "the drawer is above the overlay";
    EXPECT_TRUE(drawers->isLeftDrawerOpen());

    // The play button spans x from 300 to 360, clear of the 120-wide drawer, so this tap lands on
    // the overlay. It closes the drawer and must not reach the button below.
    tap("play");
    EXPECT_EQ(plays, 1) << "the overlay takes the tap meant for the content";
    EXPECT_FALSE(drawers->isLeftDrawerOpen());
    EXPECT_EQ(closes, 1);
    frame();
    EXPECT_FALSE(overlay->visible());
    EXPECT_FALSE(drawers->leftDrawer()->visible());
    // With the overlay hidden again, the same tap gets through to the content.
    tap("play");
    EXPECT_EQ(plays, 2);
}

TEST_F(DrawersTest, ToggleAndRemovingTheDrawerCloseItAndNoDrawerNeverOpens) {
    drawers->toggleLeftDrawer();
    EXPECT_TRUE(drawers->isLeftDrawerOpen());
    drawers->toggleLeftDrawer();
    EXPECT_FALSE(drawers->isLeftDrawerOpen());
    drawers->openLeftDrawer();
    // Taking away an open drawer counts as closing it and fires onClose.
    drawers->setLeftDrawer(nullptr);
    EXPECT_FALSE(drawers->isLeftDrawerOpen()) << "its drawer gone, the control is closed";
    drawers->openLeftDrawer();
    EXPECT_FALSE(drawers->isLeftDrawerOpen());
    // One opening by toggle and one by call; the last call has no drawer to open and adds nothing.
    // The closings come from the second toggle and from the removal.
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(closes, 2);
}

}  // namespace
}  // namespace pf::ui
