// Themed controls take up the skins the theme draws anew after a lost graphics context, label
// groups included; disposed ones are left alone.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "components/LayoutGroupFactory.h"
#include "platform/display/Quad.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/src/theme/ThemeTestSupport.h"
#include "theme/StyleNames.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

class ThemedControlsTest : public ThemeTest {
protected:
    // The theme is built only if the base fixture did not skip, as a skip there does not stop this
    // function.
    void SetUp() override {
        ThemeTest::SetUp();
        if (IsSkipped()) return;
        initTheme(1);
    }

    // A blue round button with a composite label (a themed label and a picture) on the stage.
    std::shared_ptr<ThemedButton> labelledButton(std::shared_ptr<ThemedLabel>& label) {
        // Returns the button and hands the inner label out through the parameter, so that a test
        // can watch a control nested two levels below the button.
        auto button = ThemedButton::create();
        button->styleNameList().add(StyleNames::BLUE_ROUND_BUTTON_STYLE);
        button->setSize(283, 86);
        auto group = LayoutGroupFactory::horizontalCenteredAlignedLayoutGroup();
        label = ThemedLabel::create();
        label->styleNameList().add(StyleNames::MEDIUM_32_WHITE);
        label->setText("COLLECT");
        group->addChild(label);
        group->addChild(pf::display::Quad::create(20, 20, 0xFFCC00));
        button->addLabel(group);
        stage->addChild(button);
        return button;
    }
};

TEST_F(ThemedControlsTest, AButtonRestylesWithTheNewSkinsAndRedrawsItsLabelGroup) {
    // Control goes from the lost context to the theme, which draws its textures anew, and from
    // there to the controls. The skin is compared before the next frame, so it has to be replaced
    // during recreateContext and not at the next validation.
    std::shared_ptr<ThemedLabel> inner;
    const auto button = labelledButton(inner);
    frame();
    const auto before = shown(*button, pf::ui::ButtonState::Up);
    ASSERT_TRUE(before);
    ASSERT_EQ(*before, three(ThemeAssets::BLUE_ROUND_BUTTON));
    // Taken after the first frame as a baseline. A higher count at the end proves that the label
    // was validated again, beyond being marked invalid.
    const int labelDrawn = inner->validationCount();

    stage->recreateContext(gl->renderer());
    EXPECT_TRUE(inner->isInvalid()) << "the label group's children are invalidated with the button";
    EXPECT_TRUE(button->isInvalid());
    const auto after = shown(*button, pf::ui::ButtonState::Up);
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *before) << "the skin of the textures drawn anew";
    // three() is called again here and gives the theme's present textures, so the skin is checked
    // to be the current one as well as a different one.
    EXPECT_EQ(*after, three(ThemeAssets::BLUE_ROUND_BUTTON));
    frame();
    EXPECT_GT(inner->validationCount(), labelDrawn);
}

TEST_F(ThemedControlsTest, ADisposedButtonIsNotRestyled) {
    std::shared_ptr<ThemedLabel> inner;
    const auto button = labelledButton(inner);
    frame();
    const auto before = shown(*button, pf::ui::ButtonState::Up);
    // Taken off the stage first and then disposed, so the signal below could reach the button only
    // through a subscription it still held.
    stage->removeChild(button.get());
    button->dispose();
    // Holds if the button has no label child left, or if it has one that no longer has a parent.
    EXPECT_FALSE(button->labelChild() && button->labelChild()->parent()) << "its children were taken off";

    // Sent directly, without recreating the context, so the test depends on the subscription
    // alone.
    SlotSignals::themeRecreatedTextures.dispatch();
    EXPECT_EQ(shown(*button, pf::ui::ButtonState::Up), before);
}

TEST_F(ThemedControlsTest, TabsAndLabelsRestyleOnTheSignal) {
    auto tabs = ThemedTabBar::create();
    tabs->setDataProvider({"Profile", "Settings"});
    auto label = ThemedLabel::create();
    label->styleNameList().add(StyleNames::MEDIUM_32_WHITE);
    label->setText("x");
    stage->addChild(tabs);
    stage->addChild(label);
    // One frame validates everything, and the asserts confirm it. Without that, the controls would
    // still be invalid from being built, and the checks after the signal would prove nothing.
    frame();
    ASSERT_FALSE(label->isInvalid());
    ASSERT_FALSE(tabs->tabs()[1]->isInvalid());

    SlotSignals::themeRecreatedTextures.dispatch();
    EXPECT_TRUE(label->isInvalid());
    EXPECT_TRUE(tabs->tabs()[0]->isInvalid());
    EXPECT_TRUE(tabs->tabs()[1]->isInvalid());

    // Validates the controls again before they are disposed, so that an invalid label at the end
    // could come only from the last signal.
    frame();
    label->dispose();
    tabs->dispose();
    SlotSignals::themeRecreatedTextures.dispatch();
    EXPECT_FALSE(label->isInvalid()) << "disposed controls stop listening";
}

TEST_F(ThemedControlsTest, AnAlignableLabelHoldsOnlyTheNewStyleAfterSetStyle) {
    auto title = AlignableLabel::create(StyleNames::MEDIUM_32_WHITE);
    // A second style is added by hand to show that setStyle clears the whole list, and not just
    // the style given at creation.
    title->label()->styleNameList().add(StyleNames::HEAVY_48_0xFFAE04);
    title->setStyle(StyleNames::BOLD_24_FIXED_WHITE_CENTER);
    EXPECT_EQ(title->label()->styleNameList().names(),
              (std::vector<std::string>{StyleNames::BOLD_24_FIXED_WHITE_CENTER}));

    // The expected centres are half the box, 150 and 40. No frame runs before they are read, so
    // the label must already have its size. The tolerance of 1 leaves room for rounding.
    title->setSize(300, 80);
    title->text("TITLE");
    EXPECT_EQ(title->text(), "TITLE");
    // Validated at once and centred both ways in its box.
    EXPECT_NEAR(title->label()->x() + title->label()->actualWidth() / 2, 150, 1);
    EXPECT_NEAR(title->label()->y() + title->label()->actualHeight() / 2, 40, 1);
}

}  // namespace
}  // namespace velloran::test
