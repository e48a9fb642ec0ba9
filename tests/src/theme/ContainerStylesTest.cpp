/*
 * Checks the look the theme gives to alerts, panels, lists, picker lists and scrolling text. Each
 * test starts the theme at a chosen scale, puts a control on the stage and validates it or runs a
 * frame, because headers, item renderers and pop-up contents are read after that step. Background
 * colours are read through quadOf, and the skins of inner buttons and items through the fixture's
 * shown. Several cases pair a default style with a named one to show that the named style takes
 * its place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "asset/ImageAsset.h"
#include "asset/Scale9Asset.h"
#include "platform/display/Quad.h"
#include "platform/ui/Alert.h"
#include "platform/ui/List.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PickerList.h"
#include "platform/ui/PopUpContentManager.h"
#include "platform/ui/ScrollText.h"
#include "tests/src/theme/ThemeTestSupport.h"

namespace velloran::test {
namespace {

using pf::ui::ButtonState;
using pf::ui::ScrollBarDisplayMode;

// Gives null for an empty pointer and for an object that is not a Quad. The result is a borrowed
// pointer, good for as long as the control that holds the object keeps it, so it is used at once
// and not stored.
const pf::display::Quad* quadOf(const std::shared_ptr<pf::display::DisplayObject>& object) {
    return dynamic_cast<const pf::display::Quad*>(object.get());
}

// The alert's parts are styled through names: the theme gives the buttons of its group a style
// name of its own, and the blue look follows from that name, not from the default button style.
TEST_F(ThemeTest, AnAlertIsFramedScaledAndItsButtonsTakeTheAlertButtonLook) {
    VelloranTheme& t = initTheme(1);
    auto alert = pf::ui::Alert::show("Something went wrong", "Error", {{"OK", {}}, {"CANCEL", {}}});
    // Header and button group are looked at after a frame, when the alert has been laid out.
    frame();
    EXPECT_EQ(alert->scaleX(), 1.33);
    EXPECT_TRUE(std::dynamic_pointer_cast<Scale9Asset>(alert->backgroundSkin()));
    EXPECT_EQ(alert->scrollBarDisplayMode, ScrollBarDisplayMode::None);
    EXPECT_EQ(alert->messageRenderer().elementFormat(), t.getElementFormat("MEDIUM_32_WHITE"));
    EXPECT_TRUE(alert->messageRenderer().wordWrap());
    ASSERT_TRUE(alert->header());
    EXPECT_EQ(alert->header()->paddingTop, 76);
    EXPECT_EQ(alert->header()->titleRenderer().elementFormat(), t.getElementFormat("HEAVY_48_0xFFAE04"));
    ASSERT_TRUE(alert->buttonGroup());
    EXPECT_FALSE(alert->buttonGroup()->distributeButtonSizes);
    EXPECT_EQ(alert->buttonGroup()->gap, 16);
    ASSERT_EQ(alert->buttonGroup()->buttons().size(), 2u);
    for (const auto& button : alert->buttonGroup()->buttons()) {
        EXPECT_TRUE(
            button->styleNameList().contains(VelloranTheme::THEME_STYLE_NAME_ALERT_BUTTON_GROUP_BUTTON));
        EXPECT_EQ(shown(*button, ButtonState::Up), three(ThemeAssets::BLUE_ROUND_BUTTON));
        EXPECT_EQ(shown(*button, ButtonState::Down), three(ThemeAssets::BLUE_ROUND_BUTTON_DOWN));
        EXPECT_EQ(button->labelFormats().defaultValue(), t.getElementFormat("BOLD_32_0xE0F6FF"));
    }
    // The modal overlay is the theme's.
    const auto overlay = pf::ui::PopUpManager::getInstance().overlayOf(alert.get());
    // The overlay is fetched by the alert it belongs to. This check is fatal because the next line
    // dereferences the quad.
    ASSERT_TRUE(quadOf(overlay));
    EXPECT_EQ(quadOf(overlay)->color(), 0x29241Eu);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.8);
}

// A frame style multiplies the scale the panel already has and does not overwrite it: a
// BASE_DIALOG that starts at 2 ends at 2 * 1.33 = 2.66, while one that starts at 1 would end at
// 1.33.
TEST_F(ThemeTest, PanelsTakeTheirNamedFramesAndScales) {
    initTheme(1.5);
    // Name and scale are set before validate, because the style reads both when it runs. An empty
    // name leaves the panel to the default style.
    const auto panel = [this](const std::string& name, double scaleBefore) {
        auto p = pf::ui::Panel::create();
        if (!name.empty()) p->setStyleName(name);
        p->setScale(scaleBefore);
        stage->addChild(p);
        p->validate();
        return p;
    };
    auto plainPanel = panel("", 1);
    // 714 * 1.5 = 1071. The limit is multiplied by the UI scale, unlike the factor 1.33 further
    // down.
    EXPECT_DOUBLE_EQ(plainPanel->maxWidth(), 714 * 1.5);
    EXPECT_EQ(quadOf(plainPanel->backgroundSkin())->color(), 0xFFFFFFu);
    EXPECT_EQ(plainPanel->scrollBarDisplayMode, ScrollBarDisplayMode::None);
    ASSERT_TRUE(plainPanel->header());
    EXPECT_EQ(plainPanel->header()->paddingLeft, 24 * 1.5);
    EXPECT_EQ(plainPanel->header()->paddingBottom, 0);

    auto base = panel("BASE_DIALOG", 2);
    EXPECT_DOUBLE_EQ(base->scaleX(), 2.66);
    EXPECT_TRUE(std::dynamic_pointer_cast<Scale9Asset>(base->backgroundSkin()));
    EXPECT_DOUBLE_EQ(base->paddingLeft(), 45);

    // A named panel style replaces the default: no scroller settings, no maximum width.
    auto tabDialog = panel("TAB_DIALOG", 1);
    // Infinity is the maximum width of a panel on which no limit was set.
    EXPECT_TRUE(std::isinf(tabDialog->maxWidth()));
    // The dialog hands its header a style name of its own, which is why the left padding is 0 and
    // not the 24 * 1.5 = 36 of the default header.
    EXPECT_TRUE(tabDialog->header()->styleNameList().contains("TAB_DIALOG_HEADER"));
    EXPECT_EQ(tabDialog->header()->paddingLeft, 0);

    auto popup = panel("POPUP", 1);
    EXPECT_DOUBLE_EQ(popup->scaleX(), 1.33);
    EXPECT_EQ(popup->header()->gap, 15 * 1.5);

    auto big = panel("BIG_DIALOG", 1);
    // The kit stretches the background over the panel, which is at least as large as it was given.
    EXPECT_DOUBLE_EQ(big->minWidth(), 1050);
    EXPECT_DOUBLE_EQ(big->minHeight(), 675);
    // The background exists but is fully transparent.
    EXPECT_DOUBLE_EQ(big->backgroundSkin()->alpha(), 0);
    EXPECT_DOUBLE_EQ(big->scaleX(), 1.33);
}

// The minimum heights are 450 and 400 times the scale, and the scale is picked so that neither
// product is whole: 450 * 1.3335 = 600.075 and 400 * 1.3335 = 533.4. The fraction has to be gone
// from both.
TEST_F(ThemeTest, AWidePanelCutsItsHeightToAWholeNumber) {
    initTheme(1.3335);
    auto big = pf::ui::Panel::create();
    big->setStyleName("BIG_DIALOG");
    stage->addChild(big);
    big->validate();
    EXPECT_DOUBLE_EQ(big->minHeight(), 600);  // 600.075
    auto dialog = pf::ui::Panel::create();
    dialog->setStyleName("DIALOG");
    stage->addChild(dialog);
    dialog->validate();
    EXPECT_DOUBLE_EQ(dialog->minHeight(), 533);  // 533.4
}

TEST_F(ThemeTest, ListsAndTheirItems) {
    VelloranTheme& t = initTheme(1);
    auto list = pf::ui::List::create();
    list->setDataProvider(
        std::make_shared<pf::ui::ListCollection>(std::vector<pf::ui::ListCollection::Item>{"A", "B"}));
    stage->addChild(list);
    // Item renderers are made for the two entries during validation.
    list->validate();
    EXPECT_EQ(quadOf(list->backgroundSkin())->color(), 0x383430u);
    EXPECT_EQ(list->minWidth(), t.gridSize());
    EXPECT_EQ(list->scrollBarDisplayMode, ScrollBarDisplayMode::None);
    ASSERT_EQ(list->itemRenderers().size(), 2u);
    auto& item = *list->itemRenderers()[0];
    EXPECT_EQ(shown(item, ButtonState::Down), nine(ThemeAssets::PICKER_ITEM));
    EXPECT_EQ(item.labelFormats().defaultValue(), t.getElementFormat("REGULAR_28_FIXED_LIGHT_LEFT"));
    EXPECT_EQ(item.minAccessoryGap, t.gutterSize());
    EXPECT_TRUE(std::isinf(item.accessoryGap));
    // The factory is called below, and calling an empty function object would throw.
    ASSERT_TRUE(item.iconLoaderFactory);
    // The loader it makes has to carry the UI scale, which is 1 here.
    EXPECT_EQ(item.iconLoaderFactory()->textureScale, 1);

    auto betLevels = pf::ui::List::create();
    betLevels->setStyleName("BET_LEVEL_LIST");
    stage->addChild(betLevels);
    betLevels->validate();
    // The named list style sets no background, so the dark quad of the default list must not turn
    // up here.
    EXPECT_FALSE(betLevels->backgroundSkin());
    EXPECT_EQ(betLevels->scrollBarDisplayMode, ScrollBarDisplayMode::None);
}

// A picker with no name is the bet chooser, opened from code; the named PICKER_LIST keeps a
// visible button and opens in a callout.
TEST_F(ThemeTest, TheBetChooserAndTheDeveloperPickers) {
    VelloranTheme& t = initTheme(1);
    const auto picker = [this](const std::string& name) {
        auto p = pf::ui::PickerList::create();
        if (!name.empty()) p->setStyleName(name);
        p->setDataProvider(std::make_shared<pf::ui::ListCollection>(
            std::vector<pf::ui::ListCollection::Item>{"100", "200", "500"}));
        stage->addChild(p);
        p->validate();
        return p;
    };
    auto bets = picker("");
    // The button stays in the control but is hidden, so the test opens the list by calling
    // openList.
    EXPECT_FALSE(bets->button()->visible());
    EXPECT_DOUBLE_EQ(bets->list()->explicitWidth(), SizeConfig::STAGE_WIDTH);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<pf::ui::VerticalCenteredPopUpContentManager>(bets->popUpContentManager()));
    // Index 1 is chosen before opening, so that exactly one of the three items is a selected one
    // when the loop looks at them.
    bets->setSelectedIndex(1);
    bets->openList();
    // The renderers of the opened list are there after a frame.
    frame();
    ASSERT_EQ(bets->list()->itemRenderers().size(), 3u);
    for (const auto& item : bets->list()->itemRenderers()) {
        // The item's own selected flag goes into the lookup, so the selected skin of item 1 is
        // checked as well as the plain skin of the other two.
        EXPECT_EQ(shown(*item, ButtonState::Up, item->isSelected()), nine(ThemeAssets::PICKER_ITEM));
        EXPECT_EQ(item->labelFormats().defaultValue(),
                  t.getElementFormat("ALT_REGULAR_32_FIXED_YELLOW_LEFT"));
        const auto icon = item->currentIcon();
        // Unselected items must have an icon as well.
        ASSERT_TRUE(icon);
        // Only the selected item shows the picker icon; the others an invisible stand-in.
        EXPECT_EQ(std::dynamic_pointer_cast<ImageAsset>(icon) != nullptr, item->index() == 1)
            << item->index();
    }
    // Closed before the second picker opens, so that one pop-up is up at a time.
    bets->closeList();

    auto dev = picker("PICKER_LIST");
    EXPECT_TRUE(std::dynamic_pointer_cast<pf::ui::CalloutPopUpContentManager>(dev->popUpContentManager()));
    EXPECT_TRUE(dev->button()->visible());
    EXPECT_EQ(shown(*dev->button(), ButtonState::Up), nine(ThemeAssets::SMALL_BUTTON));
    EXPECT_EQ(dev->list()->maxHeight(), 400);
    EXPECT_EQ(dev->list()->verticalScrollPolicy, pf::ui::ScrollPolicy::On);
    dev->openList();
    frame();
    ASSERT_EQ(dev->list()->itemRenderers().size(), 3u);
    auto& item = *dev->list()->itemRenderers()[0];
    // These items have text formats and no skin, so selection shows in the text: grey by default,
    // white when selected.
    EXPECT_FALSE(item.skinSelector());
    EXPECT_EQ(item.labelFormats().defaultValue(), t.getElementFormat("BOLD_32_GREY"));
    EXPECT_EQ(item.labelFormats().defaultSelectedValue(), t.getElementFormat("BOLD_32_WHITE"));
    dev->closeList();
}

// The font size follows the UI scale. So does the padding: at 1.25 the gutters are 28 and 14,
// which makes 28 on the left and 28 + 14 = 42 on the right.
TEST_F(ThemeTest, ScrollTextUsesTheThemeFormatsAndShowsNoScrollBar) {
    VelloranTheme& t = initTheme(1.25);
    auto text = pf::ui::ScrollText::create();
    text->setText("line one\nline two");
    stage->addChild(text);
    text->validate();
    // Fatal on failure, since the format is dereferenced next.
    ASSERT_TRUE(text->textFormat());
    EXPECT_EQ(text->textFormat()->fontSize, 30);
    EXPECT_EQ(text->textFormat()->color, 0xE5E5E5u);
    EXPECT_EQ(t.scrollTextDisabledFormat().color, 0x8A8A8Au);
    EXPECT_EQ(text->scrollBarDisplayMode, ScrollBarDisplayMode::None);
    EXPECT_EQ(text->paddingLeft(), t.gutterSize());
    EXPECT_EQ(text->paddingRight(), t.gutterSize() + t.smallGutterSize());
}

}  // namespace
}  // namespace velloran::test
