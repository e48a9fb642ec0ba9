/*
 * Checks the on-screen debug console on a test stage, from its place in the display tree to the
 * pixels it draws. A view is added to the console singleton, init() makes it appear, and logged
 * lines then show up in its scrolling text. The tests look up the button and the text view by name
 * and step frames before reading pixels or positions. Lines logged before init() must appear ahead
 * of later ones, and new lines must scroll into view.
 */
#include "common/DebugConsoleView.h"

#include <gtest/gtest.h>

#include <string>

#include "common/DebugConsole.h"
#include "platform/display/Sprite.h"
#include "platform/ui/ScrollText.h"
#include "tests/src/StageFixture.h"

namespace velloran::test {
namespace {

class DebugConsoleViewTest : public StageTest {
protected:
    // Passes opposite values for the two flags, so a console is either shown or disabled. Nothing
    // is on display until the caller runs init().
    std::shared_ptr<DebugConsoleView> addConsole(bool showConsole) {
        auto view = std::make_shared<DebugConsoleView>(stage);
        DebugConsole::getInstance().add(view, showConsole, !showConsole);
        return view;
    }

    // Looks the text view up anew on each call and gives null while none is on the stage, which
    // the tests use as a sign that the console is absent.
    std::shared_ptr<pf::ui::ScrollText> textView() const {
        return find<pf::ui::ScrollText>(DebugConsoleView::kTextName);
    }
};

TEST_F(DebugConsoleViewTest, ConsoleIsOnStageOnlyWhenTheEnvironmentShowsIt) {
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        // Both settings run within one test, so each pass needs a fresh singleton, and the new
        // instance has to be given the recording log again.
        DebugConsole::resetInstance();
        DebugConsole::getInstance().setLogInterface(log);
        auto view = addConsole(show);
        DebugConsole::getInstance().init();
        frame();
        EXPECT_EQ(view->sprite()->stage() != nullptr, show);
        EXPECT_EQ(find(DebugConsoleView::kButtonName) != nullptr, show);
        EXPECT_EQ(textView() != nullptr, show);
        // Takes the view off the stage, so that a later pass cannot find its button or text by
        // name, whatever the order of the settings.
        view->sprite()->removeFromParent();
    }
}

TEST_F(DebugConsoleViewTest, StartsWithTheBufferedLinesAndShowsNewOnes) {
    DebugConsole& console = DebugConsole::getInstance();
    auto view = addConsole(true);
    console.info("before the console");
    console.init();
    console.warn("after the console");
    frame();
    const auto text = textView();
    ASSERT_TRUE(text);
    const std::string& shown = text->text();
    // The buffered, created and new lines use three different levels, so each prefix marks one
    // line and the positions give their order. The message searches below start at those
    // positions, which ties each message to its prefix.
    const auto before = shown.find("\nINFO: ");
    const auto created = shown.find("\nDEBUG: ");
    const auto after = shown.find("\nWARN: ");
    ASSERT_NE(before, std::string::npos) << shown;
    ASSERT_NE(created, std::string::npos) << shown;
    ASSERT_NE(after, std::string::npos) << shown;
    EXPECT_LT(before, created);
    EXPECT_LT(created, after);
    EXPECT_NE(shown.find("\"before the console\"", before), std::string::npos);
    EXPECT_NE(shown.find("\"DebugConsole created\"", created), std::string::npos);
    EXPECT_NE(shown.find("\"after the console\"", after), std::string::npos);
    EXPECT_TRUE(console.text().empty()) << "the buffer is dropped once the console shows the lines";
}

// Drawn for real on a white stage: the view is hidden at first and each tap on the button shows or
// hides it, on black at 0.8 (a dark grey over white), below the top 30 units.
TEST_F(DebugConsoleViewTest, ButtonTapsToggleTheDarkTextView) {
    addConsole(true);
    DebugConsole::getInstance().init();
    // Reads a point that the open text view covers, so its colour tells whether the view is drawn.
    const auto inView = [this] { return pixelAt(300, 280); };
    frame();
    EXPECT_TRUE(inView().near(rgb(0xFFFFFF))) << inView();

    tap(DebugConsoleView::kButtonName);
    frame();
    EXPECT_TRUE(textView()->visible());
    // Black at 0.8 leaves a fifth of the white: 255 * 0.2 = 51, which is 0x33. The tolerance of 12
    // allows for small drawing differences. The same height at x = 340 stays white, so the right
    // edge lies between 300 and 340.
    EXPECT_TRUE(inView().near(rgb(0x333333), 12)) << inView();
    EXPECT_TRUE(pixelAt(300, 15).near(rgb(0xFFFFFF))) << "the view starts 30 units from the top";
    EXPECT_TRUE(pixelAt(340, 280).near(rgb(0xFFFFFF))) << "the view is two thirds of the long side wide";

    tap(DebugConsoleView::kButtonName);
    frame();
    EXPECT_FALSE(textView()->visible());
    EXPECT_TRUE(inView().near(rgb(0xFFFFFF))) << inView();
}

TEST_F(DebugConsoleViewTest, NewLinesScrollTheViewToItsEndOverAFifthOfASecond) {
    DebugConsole& console = DebugConsole::getInstance();
    addConsole(true);
    console.init();
    const auto text = textView();
    ASSERT_TRUE(text);
    for (int i = 0; i < 60; ++i) {
        console.debug("line " + std::to_string(i));
    }
    // Read after all sixty lines are in, because the end position grows with the text.
    const double end = text->maxVerticalScrollPosition();
    ASSERT_GT(end, 0) << "sixty lines overflow the view";
    const double start = text->verticalScrollPosition();
    // Halfway through the 200 ms the position must be strictly between start and end, which rules
    // out a jump. The next 110 ms pass the end of the scroll, so the position must then match
    // exactly.
    run(100);
    EXPECT_GT(text->verticalScrollPosition(), start);
    EXPECT_LT(text->verticalScrollPosition(), end);
    run(110);
    EXPECT_DOUBLE_EQ(text->verticalScrollPosition(), end);
}

}  // namespace
}  // namespace velloran::test
