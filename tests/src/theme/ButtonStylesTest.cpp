/*
 * Checks which skins, icons, label formats, paddings and scales buttons, toggles, tabs and checks
 * end up with once the theme has styled them. Nearly every test starts the theme with initTheme at
 * a chosen scale, builds a control through styled, and compares what its skin selector gives for a
 * state with the value that plain, nine or three takes from the same theme's texture creator. The
 * theme has to be up before a control is initialized, because the styling happens inside
 * initializeNow. The first test drives a selector by hand instead, and the last one draws skins on
 * the stage and reads pixels back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ToggleButton.h"
#include "tests/src/theme/ThemeTestSupport.h"
#include "theme/AssetSizes.h"
#include "theme/ButtonStyles.h"
#include "theme/VLStateSkinSelector.h"

namespace velloran::test {
namespace {

using pf::ui::Button;
using pf::ui::ButtonState;
using pf::ui::ToggleButton;

// The states to loop over where a style must give the same picture whatever the state.
constexpr ButtonState kStates[] = {ButtonState::Up, ButtonState::Down, ButtonState::Hover,
                                   ButtonState::Disabled};

// Names go into the list before initializeNow, in the order of the argument, since that order
// decides which style function has the last word. An empty list leaves the control to the default
// style of its type. The control is neither put on the stage nor validated here, so a test that
// reads a laid-out size has to call validate itself.
template <class T = Button>
std::shared_ptr<T> styled(std::initializer_list<std::string> names = {}) {
    auto control = T::create();
    for (const std::string& name : names) control->styleNameList().add(name);
    control->initializeNow();
    return control;
}

// The order of lookup shows in the Down rows: unselected gives the Down picture, but selected
// gives the selected default, so a skin set for the unselected state does not leak into the
// selected lookup.
TEST_F(ThemeTest, TheSelectorLooksUpStateThenSelectedDefaultThenDefault) {
    initTheme(1);
    VLStateSkinSelector selector;
    selector.setDefaultSkin(theme().textureCreator()->getTexture(ThemeAssets::GREEN_BUTTON));
    selector.setDefaultSelectedSkin(
        theme().textureCreator()->getScale9Textures(ThemeAssets::SPIN_BUTTON_SELECTED));
    // Without a third argument the skin goes to the unselected slot of the state.
    selector.setSkinForState(theme().textureCreator()->getTexture(ThemeAssets::GREEN_BUTTON_DOWN),
                             ButtonState::Down);
    // The true files this skin under selected and Disabled together, so an unselected disabled
    // button still falls back to the default GREEN_BUTTON.
    selector.setSkinForState(theme().textureCreator()->getScale3Textures(ThemeAssets::FB_CONNECT_BUTTON),
                             ButtonState::Disabled, true);
    // A picture the bundle lacks leaves its slot empty.
    selector.setSkinForState(theme().textureCreator()->getTexture("export/no_such_picture"),
                             ButtonState::Hover);
    // Expected values are built from the three kinds of picture, so a row also checks that the
    // selector unwraps each kind into the kit's own value. The unselected Hover row covers the
    // empty slot: it has to fall through to the default and not yield an empty skin.
    const struct {
        ButtonState state;
        bool selected;
        pf::ui::SkinValue expected;
    } cases[] = {
        {ButtonState::Up, false, plain(ThemeAssets::GREEN_BUTTON)},
        {ButtonState::Down, false, plain(ThemeAssets::GREEN_BUTTON_DOWN)},
        {ButtonState::Hover, false, plain(ThemeAssets::GREEN_BUTTON)},
        {ButtonState::Disabled, false, plain(ThemeAssets::GREEN_BUTTON)},
        {ButtonState::Up, true, nine(ThemeAssets::SPIN_BUTTON_SELECTED)},
        {ButtonState::Down, true, nine(ThemeAssets::SPIN_BUTTON_SELECTED)},
        {ButtonState::Disabled, true, three(ThemeAssets::FB_CONNECT_BUTTON)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pf::ui::toString(c.state)) + (c.selected ? " selected" : ""));
        EXPECT_EQ(selector.valueFor(c.state, c.selected), c.expected);
    }
    // Each kind of value becomes the matching image, sized by the skin properties.
    selector.width = 40;
    selector.height = 30;
    const auto image = selector.updateValue(ButtonState::Up, false, nullptr);
    // Fatal on failure, because the next line dereferences the image.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 40);
    // The cast gives null for an image of another class, so it proves that a nine-piece skin was
    // not drawn as a plain picture.
    EXPECT_TRUE(std::dynamic_pointer_cast<pf::display::Scale9Image>(
        selector.updateValue(ButtonState::Up, true, nullptr)));
    EXPECT_TRUE(std::dynamic_pointer_cast<pf::display::Scale3Image>(
        selector.updateValue(ButtonState::Disabled, true, nullptr)));
}

// The sizes are compared with the theme's own rounded dimensions. At 1.25 the minimum width is 73
// while the touch width is 110, so the area that reacts is wider than the smallest button drawn.
TEST_F(ThemeTest, TheDefaultButtonStyleSetsSkinsAfterTheBaseSettings) {
    VelloranTheme& t = initTheme(1.25);
    auto button = styled();
    // The idle picture is SMALL_BUTTON, while Down and Disabled come from the DEFAULT_BUTTON
    // family.
    EXPECT_EQ(shown(*button, ButtonState::Up), nine(ThemeAssets::SMALL_BUTTON));
    EXPECT_EQ(shown(*button, ButtonState::Down), nine(ThemeAssets::DEFAULT_BUTTON_DOWN));
    EXPECT_EQ(shown(*button, ButtonState::Disabled), nine(ThemeAssets::DEFAULT_BUTTON_DISABLED));
    EXPECT_EQ(button->skinSelector()->width, t.controlSize());
    EXPECT_EQ(button->skinSelector()->textureScale, 1.25);
    EXPECT_EQ(button->labelFormats().defaultValue(), t.getElementFormat("BOLD_24_DARK"));
    EXPECT_EQ(button->labelFormats().valueForState(ButtonState::Disabled),
              t.getElementFormat("BOLD_24_DARK_DISABLED"));
    EXPECT_EQ(button->paddingLeft, t.gutterSize());
    EXPECT_EQ(button->paddingTop, t.smallGutterSize());
    EXPECT_EQ(button->minWidth(), t.controlSize());
    EXPECT_EQ(button->minTouchWidth, t.gridSize());
}

// Naming a style switches the default one off as a whole; the settings are not merged. A style
// that wants the base paddings or label format has to apply them itself.
TEST_F(ThemeTest, ANamedStyleReplacesTheDefaultAndTwoNamesRunInListOrder) {
    VelloranTheme& t = initTheme(1);
    // No base: no label style, paddings or minimum sizes from the theme.
    auto offer = styled({"OFFER_BUTTON_STYLE"});
    EXPECT_EQ(shown(*offer, ButtonState::Up), nine(ThemeAssets::OFFER_BUTTON));
    EXPECT_FALSE(offer->labelFormats().defaultValue());
    EXPECT_EQ(offer->paddingLeft, 0);
    EXPECT_EQ(offer->minWidth(), 0);
    // A value the style does set, which proves that its function ran and that the zeros above are
    // not the mark of an unstyled button.
    EXPECT_EQ(offer->scaleWhenDown, 0.97);
    // Both functions run, in the order of the names; the later wins where both set a property.
    auto whiteThenSmall = styled({"WHITE_BUTTON_STYLE", "SMALL_BUTTON_STYLE"});
    // SMALL_BUTTON_STYLE is second in the list, so its skin and label format overwrite those of
    // WHITE_BUTTON_STYLE. The reversed list below gives the reversed result.
    EXPECT_EQ(shown(*whiteThenSmall, ButtonState::Up), nine(ThemeAssets::SMALL_BUTTON));
    EXPECT_EQ(whiteThenSmall->labelFormats().defaultValue(), t.getElementFormat("BOLD_20_FIXED_WHITE_LEFT"));
    auto smallThenWhite = styled({"SMALL_BUTTON_STYLE", "WHITE_BUTTON_STYLE"});
    EXPECT_EQ(shown(*smallThenWhite, ButtonState::Up), nine(ThemeAssets::WHITE_BUTTON));
    EXPECT_EQ(smallThenWhite->labelFormats().defaultValue(),
              t.getElementFormat("HEAVY_36_FIXED_0x373737_LEFT"));
    // A name the theme does not know falls back to nothing: the named one alone styles.
    auto highlighted = styled({"HIGHLIGHTED_WHITE_BUTTON_STYLE", "BONUS_BUTTON_STYLE"});
    // Even Up shows the pressed white picture, which tells this style apart from
    // WHITE_BUTTON_STYLE.
    for (ButtonState state : kStates)
        EXPECT_EQ(shown(*highlighted, state), nine(ThemeAssets::WHITE_BUTTON_DOWN));
}

// One selected picture has to serve all four states, including Down, which has a picture of its
// own when the button is not selected.
TEST_F(ThemeTest, ASelectedSpinButtonShowsItsSelectedSkinInEveryState) {
    VelloranTheme& t = initTheme(1);
    auto spin = styled<ToggleButton>({"SPIN_BUTTON_STYLE"});
    for (ButtonState state : kStates) {
        EXPECT_EQ(shown(*spin, state, true), nine(ThemeAssets::SPIN_BUTTON_SELECTED))
            << pf::ui::toString(state);
    }
    EXPECT_EQ(shown(*spin, ButtonState::Down), nine(ThemeAssets::SPIN_BUTTON_DOWN));
    // The style has no disabled picture of its own: a disabled spin button looks idle.
    EXPECT_EQ(shown(*spin, ButtonState::Disabled), nine(ThemeAssets::SPIN_BUTTON_UP));
    // Its own padding wins over the base's, which it applies first.
    EXPECT_EQ(spin->paddingRight, t.gutterSize() + t.smallGutterSize());
    // At scale 1 the gutters are 22 and 11, so the right padding is 22 + 11 = 33 while the left
    // one stays at 22.
    EXPECT_EQ(spin->paddingLeft, t.gutterSize());
}

// The explicit size is given before the half scale is applied, so the button is laid out at 300 by
// 120 and takes half of that on screen.
TEST_F(ThemeTest, PopUpButtonsAreHalfSizeAndADisabledGreyOneShowsItsIdlePicture) {
    initTheme(1.5);
    auto grey = styled({ButtonStyles::POPUP_GREY});
    grey->setIsEnabled(false);
    EXPECT_EQ(shown(*grey, ButtonState::Disabled), plain(ThemeAssets::POPUP_GREY_BUTTON_IDLE));
    EXPECT_EQ(shown(*grey, ButtonState::Hover), plain(ThemeAssets::POPUP_GREY_BUTTON_OVER));
    EXPECT_EQ(grey->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(grey->explicitWidth(), 300);
    EXPECT_DOUBLE_EQ(grey->explicitHeight(), 120);
    // The width is settled by validation, so it has to run before width is read: 300 * 0.5 = 150.
    grey->validate();
    EXPECT_DOUBLE_EQ(grey->width(), 150);  // drawn at half size
    EXPECT_TRUE(grey->useHandCursor);
    auto blue = styled({ButtonStyles::POPUP_BLUE});
    // The blue style does have a disabled picture, unlike the grey one, which reuses its idle
    // picture.
    EXPECT_EQ(shown(*blue, ButtonState::Disabled), plain(ThemeAssets::POPUP_BLUE_BUTTON_DISABLED));
}

// The touch area is a fixed size that the UI scale does not multiply: the same two numbers have to
// hold at 1, 1.25 and 2.
TEST_F(ThemeTest, TheCloseButtonKeepsItsTouchAreaAtEveryScale) {
    for (double scale : {1.0, 1.25, 2.0}) {
        // The theme is a singleton, so it has to be dropped before initTheme can build one at the
        // next scale.
        VelloranTheme::resetForTests();
        initTheme(scale);
        // Both names have to lead to the same look.
        for (const char* name : {ButtonStyles::CLOSE, "CLOSE_BUTTON_STYLE"}) {
            auto close = styled({name});
            EXPECT_DOUBLE_EQ(close->minTouchWidth, 3 * AssetSizes::CLOSE_BUTTON_SIZE);
            EXPECT_DOUBLE_EQ(close->minTouchHeight, 92.1);
            EXPECT_EQ(shown(*close, ButtonState::Hover), plain(ThemeAssets::CLOSE_BUTTON_OVER));
            EXPECT_EQ(shown(*close, ButtonState::Down), plain(ThemeAssets::CLOSE_BUTTON_DOWN));
        }
    }
}

TEST_F(ThemeTest, DiamondsStarsTabsAndChecks) {
    VelloranTheme& t = initTheme(1);
    auto diamond = styled<ToggleButton>({ButtonStyles::DIAMOND});
    // Disabled is the one selected state here with its own picture; Up and Down both give DIAMOND.
    EXPECT_EQ(shown(*diamond, ButtonState::Disabled, true), plain(ThemeAssets::DIAMOND_DISABLED));
    EXPECT_EQ(shown(*diamond, ButtonState::Up, true), plain(ThemeAssets::DIAMOND));
    EXPECT_EQ(shown(*diamond, ButtonState::Down, true), plain(ThemeAssets::DIAMOND));
    // A star radio carries a name with no style: it gets no theme style at all.
    auto star = styled<pf::ui::Radio>({ButtonStyles::RATING_STAR});
    // With no selector at all, shown would return an empty optional, so the selector itself is
    // tested.
    EXPECT_FALSE(star->skinSelector());
    EXPECT_FALSE(star->labelFormats().defaultValue());

    // The bar has its tabs once it has data and has been validated, so the order of these calls
    // matters.
    auto bar = pf::ui::TabBar::create();
    bar->setDataProvider({"ONE", "TWO"});
    stage->addChild(bar);
    bar->validate();
    ASSERT_EQ(bar->tabs().size(), 2u);
    const auto& tab = bar->tabs()[0];
    EXPECT_EQ(shown(*tab, ButtonState::Up), nine(ThemeAssets::TAB_INACTIVE));
    EXPECT_EQ(shown(*tab, ButtonState::Up, true), nine(ThemeAssets::TAB_BLUE));
    EXPECT_EQ(tab->minWidth(), t.buttonMinWidth());
    EXPECT_EQ(tab->labelFormats().defaultValue(), t.getElementFormat("MEDIUM_26_WHITE"));

    auto check = styled<pf::ui::Check>();
    EXPECT_EQ(check->scaleX(), 0.5);
    EXPECT_TRUE(check->icons().defaultValue());
    EXPECT_TRUE(check->icons().defaultSelectedValue());
    EXPECT_EQ(check->labelFormats().defaultValue()->fontSize, 32);
    EXPECT_EQ(check->labelFormats().valueForState(ButtonState::Disabled),
              t.getElementFormat("BOLD_24_DARK_DISABLED"));
    // The big variant enlarges the parts by 1.5: the icon scale is 1.5 and the label size is 32 *
    // 1.5 = 48.
    auto big = styled<pf::ui::Check>({ButtonStyles::BIG_CHECK});
    EXPECT_EQ((*big->icons().defaultValue())->scaleX(), 1.5);
    EXPECT_EQ(big->labelFormats().defaultValue()->fontSize, 48);
}

// The pressed icon is a second picture at 98 percent of the idle scale, for example 0.5 * 0.98 =
// 0.49 for COLLECT. It needs a shift as well, or it would shrink towards its top left corner.
TEST_F(ThemeTest, CollectButtonsShowAPressedCopyOfTheirIcon) {
    initTheme(1);
    const struct {
        const char* name;
        double scale;
        bool disabledIcon;
    } cases[] = {{ButtonStyles::COLLECT, 0.5, true},
                 {ButtonStyles::COLLECT_FLOATING, 0.7, true},
                 {ButtonStyles::BUY, 0.5, false},
                 {ButtonStyles::ACCEPT, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = styled({c.name});
        const auto& icon = *button->icons().defaultValue();
        const auto& pressed = *button->icons().valueForState(ButtonState::Down);
        EXPECT_DOUBLE_EQ(icon->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(pressed->scaleX(), c.scale * 0.98);
        // A negative pivot moves the picture right by pivot times scale. One percent of its width
        // is about half of the two percent it lost, which keeps it near the centre of the idle
        // icon.
        EXPECT_NEAR(-pressed->pivotX() * pressed->scaleX(), pressed->width() * 0.01, 1e-9);
        // Where the style sets no disabled icon, the slot has to be empty and not hold a copy of
        // the idle one.
        EXPECT_EQ(button->icons().valueForState(ButtonState::Disabled).has_value(), c.disabledIcon);
        EXPECT_TRUE(button->useHandCursor);
    }
}

// A label the app puts on a button must not stand over a word painted into its skin: the skins of
// the buttons that get labels are plain, and a row across the middle of each shows one colour
// (their shading runs top to bottom). Only a face picture the style names (COLLECT's word, say)
// carries text.
TEST_F(ThemeTest, SkinsOfLabelledButtonsCarryNoWords) {
    initTheme(1);
    const char* skins[] = {
        ThemeAssets::GREEN_BUTTON,
        ThemeAssets::GREEN_BUTTON_DOWN,
        ThemeAssets::GREEN_BUTTON_OVER,
        ThemeAssets::GREEN_BUTTON_DISABLED,
        ThemeAssets::GREEN_BUTTON_SMALL,
        ThemeAssets::GREEN_BUTTON_SMALL_DOWN,
        ThemeAssets::GREEN_BUTTON_SMALL_OVER,
        ThemeAssets::GREEN_BUTTON_SMALL_DISABLED,
        ThemeAssets::POPUP_BLUE_BUTTON_IDLE,
        ThemeAssets::POPUP_BLUE_BUTTON_DOWN,
        ThemeAssets::POPUP_BLUE_BUTTON_OVER,
        ThemeAssets::POPUP_BLUE_BUTTON_DISABLED,
        ThemeAssets::POPUP_GREY_BUTTON_IDLE,
        ThemeAssets::POPUP_GREY_BUTTON_DOWN,
        ThemeAssets::POPUP_GREY_BUTTON_OVER,
        ThemeAssets::DIAMOND_AUTOPICK_BUTTON,
        ThemeAssets::DIAMOND_AUTOPICK_BUTTON_OVER,
        ThemeAssets::DIAMOND_AUTOPICK_BUTTON_DISABLED,
        ThemeAssets::FB_CONNECT_BUTTON_MAIN,
    };
    // One size for all skins keeps the sample points the same. The picture is stretched as a
    // whole, not sliced, so a painted word would be stretched across the row too.
    constexpr double kW = 300;
    constexpr double kH = 90;
    for (const char* skin : skins) {
        SCOPED_TRACE(skin);
        const auto picture = theme().textureCreator()->getTexture(skin);
        // A picture that is not found has to stop the test here, since the image below is made
        // from its texture.
        ASSERT_TRUE(picture && picture->texture());
        auto image =
            pf::display::Image::create(std::static_pointer_cast<pf::display::Texture>(picture->texture()));
        image->setPosition(10, 10);
        image->setWidth(kW);
        image->setHeight(kH);
        stage->addChild(image);
        // The stage has to be drawn before pixelAt has anything to read.
        frame();
        // The reference point is x = 10 + 60 = 70, y = 10 + 45 = 55.
        const Rgba first = pixelAt(10 + kW * 0.2, 10 + kH / 2);
        int differing = 0;
        // Samples run from x = 70 to x = 250. A fifth of the width is left out at each end, so the
        // borders and rounded corners do not count as differences.
        for (double x = 10 + kW * 0.2; x <= 10 + kW * 0.8; x += 1) {
            // The tolerance of 8 lets slight colour differences pass, while lettering in a
            // contrasting colour is counted.
            if (!pixelAt(x, 10 + kH / 2).near(first, 8)) ++differing;
        }
        EXPECT_EQ(differing, 0) << "the middle row is " << first << " but for " << differing << " points";
        // The next skin takes the same place, so this one has to go, or it would show through
        // transparent parts.
        image->removeFromParent();
        image->dispose();
    }
}

}  // namespace
}  // namespace velloran::test
