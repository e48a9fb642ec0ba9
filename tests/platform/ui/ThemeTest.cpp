/*
 * Pins down when and in what order a theme's style functions run on a control. The fixture
 * registers functions for buttons that log their run and write the gap: the log shows the order,
 * and the gap shows which function ran last. A control looks up functions by its kind and its list
 * of style names, at initialisation, on request, and when that list changes afterwards. The tests
 * therefore care whether a name is added before or after the button joins the stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StyleProvider.h"
#include "platform/ui/ToggleButton.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

class ThemeTest : public test::UiFixture {
protected:
    // Registers, for the Button kind, a default and two named functions that record their runs and
    // set the gap, so that both the order and the winner show.
    void SetUp() override {
        UiFixture::SetUp();
        auto& buttons = theme->getStyleProviderForKind("Button");
        buttons.setDefaultStyleFunction(styleFunction<Button>([this](Button& b) {
            runs.push_back("default");
            // The gaps 1, 10 and 20 all differ from the unstyled 0, so the value tells which
            // function, if any, had the last word.
            b.gap = 1;
        }));
        buttons.setFunctionForStyleName("A", styleFunction<Button>([this](Button& b) {
                                            runs.push_back("A");
                                            b.gap = 10;
                                        }));
        buttons.setFunctionForStyleName("B", styleFunction<Button>([this](Button& b) {
                                            runs.push_back("B");
                                            b.gap = 20;
                                        }));
    }
    std::vector<std::string> runs;
};

TEST_F(ThemeTest, RegisteredNamesReplaceTheDefaultAndRunInListOrder) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> runs;
        double gap;
    };
    // The default runs only when no name in the list is registered. For "A", "unknown", "B" the
    // unknown name is skipped, A sets 10, and B then overwrites it with 20.
    const std::vector<Case> cases = {
        {{}, {"default"}, 1},         {{"unknown"}, {"default"}, 1},           {{"A"}, {"A"}, 10},
        {{"B", "A"}, {"B", "A"}, 10}, {{"A", "unknown", "B"}, {"A", "B"}, 20},
    };
    for (const auto& c : cases) {
        runs.clear();
        auto button = Button::create();
        // Names go in before the button joins the stage; on an initialised control each addition
        // would restyle and add to the log.
        for (const auto& n : c.names) button->styleNameList().add(n);
        stage->addChild(button);  // initialises and styles
        EXPECT_EQ(runs, c.runs) << "names " << ::testing::PrintToString(c.names);
        EXPECT_EQ(button->gap, c.gap);
        button->removeFromParent(true);
    }
}

TEST_F(ThemeTest, StylesRunOnceAtInitialisationAndAgainOnRequest) {
    auto button = Button::create();
    button->styleNameList().add("A");
    EXPECT_TRUE(runs.empty()) << "nothing runs before the control initialises";
    stage->addChild(button);
    // Two frames pass to show that drawing alone does not run the styles again.
    frame();
    frame();
    EXPECT_EQ(runs, std::vector<std::string>{"A"});
    // Stands for a value set by the app; re-applying the styles overwrites it.
    button->gap = 99;
    button->applyStyles();
    EXPECT_EQ(runs, (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(button->gap, 10) << "re-applying sets the styled properties again";
}

TEST_F(ThemeTest, ChangingTheNamesOfAnInitialisedControlRestylesIt) {
    auto button = Button::create();
    button->styleNameList().add("A");
    stage->addChild(button);
    button->styleNameList().remove("A");
    button->styleNameList().add("B");
    // Each change of the list restyles at once, without a frame. Removing A leaves no registered
    // name, so the default runs before B is added.
    EXPECT_EQ(runs, (std::vector<std::string>{"A", "default", "B"}));
    EXPECT_EQ(button->gap, 20);
    EXPECT_TRUE(button->styleNameList().contains("B"));
    EXPECT_FALSE(button->styleNameList().contains("A"));
}

TEST_F(ThemeTest, SubclassesUseTheirKindsRegistry) {
    // A subclass of Button made by the app, without a kind of its own.
    struct AppButton : Button {};
    // The app's type registers nothing itself, yet the function named "A" for Button reaches it.
    auto appButton = std::make_shared<AppButton>();
    appButton->styleNameList().add("A");
    stage->addChild(appButton);
    EXPECT_EQ(appButton->gap, 10);

    // A toggle button is its own kind: the Button registry does not reach it.
    runs.clear();
    auto toggle = ToggleButton::create();
    toggle->styleNameList().add("A");
    stage->addChild(toggle);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(toggle->gap, 0);
}

TEST_F(ThemeTest, ALaterRegistrationUnderTheSameNameWins) {
    auto& labels = theme->getStyleProviderForKind("Label");
    labels.setFunctionForStyleName(
        "TEXT", styleFunction<Label>([](Label& l) { l.setTextAlign(text::TextAlign::Left); }));
    // Replaces the function above instead of running after it or being refused.
    labels.setFunctionForStyleName(
        "TEXT", styleFunction<Label>([](Label& l) { l.setTextAlign(text::TextAlign::Right); }));
    auto label = Label::create();
    label->styleNameList().add("TEXT");
    // Validation is enough to initialise and style the label, which never joins the stage here.
    label->validate();
    EXPECT_EQ(label->textRenderer().textAlign(), text::TextAlign::Right);
}

TEST_F(ThemeTest, WithoutAThemeControlsKeepTheirDefaults) {
    // Clears the current theme before the button is made. The registrations from the fixture still
    // exist, but the control has no theme through which to find them.
    StyleNameTheme::setCurrent(nullptr);
    auto button = Button::create();
    button->styleNameList().add("A");
    button->validate();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(button->gap, 0);
}

}  // namespace
}  // namespace pf::ui
