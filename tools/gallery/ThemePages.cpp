/*
 * Builds three pages of a gallery that lay the theme's fonts, button looks and container controls
 * out at fixed places on a stage. The page functions begin with setUpTheme, because the theme
 * instance, its fonts and the named styles used further down depend on it. Controls are then
 * created, given a style name and content, and added to the stage; those whose size must be
 * matched to a cell go through fit, which validates before it measures. The keep list carries
 * shared objects past the return of the page function. themePages wraps the three functions in the
 * common page signature, and kThemePages passes that list on under a name.
 */
#include "ThemePages.h"

#include <algorithm>
#include <memory>
#include <string>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PickerList.h"
#include "platform/ui/PopUpContentManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScrollText.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ToggleButton.h"
#include "theme/ButtonStyles.h"
#include "theme/Fonts.h"
#include "theme/StyleNames.h"
#include "theme/ThemeAssets.h"
#include "theme/VelloranTheme.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;
using pf::display::Sprite;
using pf::ui::ButtonState;

// Takes its font directly from a FontDescription instead of a named theme style, so captions do
// not change with the styles they describe. The default colour is a light grey; callers pass
// another to set headings and side notes apart.
std::shared_ptr<pf::text::TextField> caption(const std::string& text, double size,
                                             uint32_t color = 0xDDDDDD) {
    return pf::text::TextField::create(
        text, pf::text::ElementFormat{pf::text::FontDescription{"Oswald"}, size, color, 1.0});
}

// The second text starts where the first one ends: 12 for the left margin, the measured width, and
// 12 more as a gap. A heading 200 wide puts the second text at x = 224. Its y of 16 against 6
// brings the smaller type down towards the heading's baseline.
void title(pf::display::Stage& stage, const std::string& heading, const std::string& sub) {
    auto top = caption(heading, 24, 0xFFD35A);
    top->setPosition(12, 6);
    stage.addChild(top);
    auto rest = caption(sub, 13, 0xAAAAAA);
    rest->setPosition(24 + top->width(), 16);
    stage.addChild(rest);
}

// Buttons whose state the page sets by hand.
template <class Base>
struct Posed : Base {
    // Without this-> the call would not compile: Base is a template parameter, so members
    // inherited from it are not found by an unqualified name.
    void pose(ButtonState state) { this->setState(state); }
};

// Draws `object` (validated) into a box, scaled down (never up) to fit, centred.
void fit(pf::display::DisplayObjectContainer& parent,
         const std::shared_ptr<pf::display::DisplayObject>& object, double x, double y, double w, double h) {
    // Size and layout have to be settled before getBounds below, or the scale would be worked out
    // from a size the control does not end up with. Objects that are not controls skip this step.
    if (auto* control = dynamic_cast<pf::ui::Control*>(object.get())) control->validate();
    auto holder = Sprite::create();
    holder->addChild(object);
    // Measured in the holder's own space, before the holder is scaled or moved, so the box is the
    // unscaled size. Its x and y may differ from 0 when the object draws away from its origin.
    const pf::display::Rectangle box = object->getBounds(holder.get());
    // The 1.0 in the list is what stops enlargement, and the inner max keeps an empty object from
    // dividing by zero. An object of 1000 x 500 in a box of 500 x 500 gives min(1, 0.5, 1) = 0.5.
    const double fitScale = std::min({1.0, w / std::max(1.0, box.width), h / std::max(1.0, box.height)});
    holder->setScale(fitScale);
    // Half of the space left over goes before the object, and the scaled box offset is taken off
    // so that the visible edge, not the origin, lands there. In the 1000 x 500 example the picture
    // becomes 500 x 250 and starts 0 from the left and 125 from the top.
    holder->setPosition(x + (w - box.width * fitScale) / 2 - box.x * fitScale,
                        y + (h - box.height * fitScale) / 2 - box.y * fitScale);
    parent.addChild(holder);
}

void fontsPage(pf::display::Stage& stage, Keep& keep) {
    setUpTheme(keep);
    VelloranTheme& theme = VelloranTheme::getInstance();
    title(stage, "Theme fonts and text styles",
          "the ten font kinds at 36, then a sample of the registered styles");
    // Running top edge of the next row, shared by both parts of the page: ten font rows of 46 take
    // it from 52 to 512, and the gap of 10 below starts the styles at 522.
    double y = 52;
    for (const char* kind :
         {Fonts::REGULAR, Fonts::MEDIUM, Fonts::BOLD, Fonts::HEAVY, Fonts::LIGHT, Fonts::ALT_REGULAR,
          Fonts::ALT_BOLD, Fonts::DIGITAL, Fonts::ROBOTO_BOLD, Fonts::ROBOTO_BLACK}) {
        // The result is dereferenced without a test, so a kind added to the list above needs a
        // font in the theme.
        const auto font = theme.fontFor(kind);
        auto name = caption(std::string(kind) + "  (" + font->fontName +
                                (font->fontWeight == pf::text::FontWeight::Bold ? ", bold)" : ")"),
                            14, 0xAAAAAA);
        name->setPosition(12, y + 12);
        stage.addChild(name);
        // The font description is copied from the theme and only size and colour are chosen here,
        // which makes the ten samples comparable at one size.
        auto sample = pf::text::TextField::create("Spin to win 1,234,567 coins!",
                                                  pf::text::ElementFormat{*font, 36, 0xFFFFFF, 1.0});
        sample->setPosition(300, y);
        stage.addChild(sample);
        y += 46;
    }
    // A sample of the styles, each label on a backdrop that keeps dark and light colours readable.
    const char* styles[] = {"LIGHT_22_FIXED_WHITE_CENTER",
                            "REGULAR_24_FIXED_LIGHT_LEFT",
                            "REGULAR_28_FIXED_DARK_LEFT",
                            "BOLD_24_DARK",
                            "BOLD_32_FIXED_YELLOW_LEFT",
                            "BOLD_42_DARK_GREY",
                            "BOLD_32_0xE0F6FF",
                            "MEDIUM_26_WHITE",
                            "HEAVY_36_FIXED_0x373737_LEFT",
                            "HEAVY_48_0xFFAE04",
                            "ALT_REGULAR_32_FIXED_YELLOW_LEFT",
                            "ALT_BOLD_24_F7EEF1",
                            "DIGITAL_38_FIXED_RED_LEFT",
                            "DIGITAL_32_RED",
                            "BOLD_24_FIXED_RED_LEFT",
                            "LIGHT_24_0x8BEA00"};
    y += 10;
    int i = 0;
    for (const char* style : styles) {
        // The remainder picks the column and the integer division picks the row, so the styles
        // read left to right in pairs. Style 5 lands at x = 802 and y = 522 + 2 * 56 = 634. The
        // sixteen styles fill eight rows, the last one ending at 964.
        const double x = 12 + (i % 2) * 790;
        const double rowY = y + (i / 2) * 56;
        const auto format = theme.getElementFormat(style);
        // Adds up the three colour channels, 0 to 765, and calls the text dark below 200. The grey
        // 0x373737 sums to 165 and gets the light backdrop; 0xE0F6FF sums to 725 and gets the dark
        // one. A style with no format counts as light text.
        const bool dark = format && (((format->color >> 16) & 0xFF) + ((format->color >> 8) & 0xFF) +
                                     (format->color & 0xFF)) < 200;
        // Added before the label, since later children draw over earlier ones.
        stage.addChild([&] {
            auto back = pf::display::Quad::create(770, 50, dark ? 0xD8D0C8 : 0x2A2E38);
            back->setPosition(x, rowY);
            return back;
        }());
        auto label = pf::ui::Label::create();
        label->setStyleName(style);
        label->setText(std::string(style));
        label->setWidth(760);
        label->setPosition(x + 5, rowY + 4);
        stage.addChild(label);
        ++i;
    }
}

// One row of the buttons page. The name serves both as the row's caption and as the style name,
// except that a name starting with "(" is a caption alone and leaves the control with its default
// look.
struct Look {
    std::string name;
    int kind;  // 0 button, 1 toggle, 2 check
    // The look shows a face picture of its own (COLLECT's word, the close cross), so the app gives
    // these buttons no label; every other look is shown with one.
    bool faceOnly = false;
    // The size the app gives the button, for looks whose style sets no padding or size of its own.
    double width = 0;
    // Applied together with width, and only when width is above 0; a height given on its own has
    // no effect.
    double height = 0;
};

void buttonsPage(pf::display::Stage& stage, Keep& keep) {
    setUpTheme(keep);
    title(stage, "Theme buttons, toggles, tabs and check boxes",
          "each named look in its up, down, hover and disabled states; toggles also selected and "
          "selected-disabled");
    // The order here is the order on the page, filled down the left half first. These thirty looks
    // exactly fill two halves of fifteen; a thirty-first would start a third block at x = 1600,
    // for which no column headings are drawn.
    const std::vector<Look> looks = {
        {"(default)", 0},
        {VelloranTheme::THEME_STYLE_NAME_ALERT_BUTTON_GROUP_BUTTON, 0},
        {StyleNames::GO_BACK_BUTTON_STYLE, 0},
        {StyleNames::OFFER_BUTTON_STYLE, 0},
        {StyleNames::WHITE_BUTTON_STYLE, 0},
        {StyleNames::GOLD_BUTTON_STYLE, 0},
        {StyleNames::GREEN_BUTTON_STYLE, 0},
        {StyleNames::BLUE_ROUND_BUTTON_STYLE, 0},
        {StyleNames::HIGHLIGHTED_WHITE_BUTTON_STYLE, 0},
        {StyleNames::INVISIBLE_BUTTON, 0, false, 200, 70},
        {StyleNames::SMALL_BUTTON_STYLE, 0},
        {StyleNames::FB_CONNECT_BUTTON, 0},
        {StyleNames::FB_CONNECT_BUTTON_MAIN, 0},
        {pf::ui::ButtonGroup::kDefaultChildStyleNameButton, 0},
        {StyleNames::PICKER_LIST_BUTTON, 0},
        {ButtonStyles::CLOSE, 0, true},
        {ButtonStyles::POPUP_BLUE, 0},
        {ButtonStyles::POPUP_GREY, 0},
        {ButtonStyles::COLLECT, 0, true},
        {ButtonStyles::DIAMOND_AUTOPICK, 0},
        {ButtonStyles::COLLECT_FLOATING, 0, true},
        {ButtonStyles::BUY, 0, true},
        {ButtonStyles::ACCEPT, 0, true},
        {ButtonStyles::GREEN, 0},
        {"(default toggle)", 1},
        {StyleNames::SPIN_BUTTON_STYLE, 1},
        {pf::ui::TabBar::kDefaultChildStyleNameTab, 1},
        {ButtonStyles::DIAMOND, 1},
        {"(default check)", 2},
        {ButtonStyles::BIG_CHECK, 2},
    };
    const char* columns[] = {"up", "down", "hover", "disabled", "selected", "sel. disabled"};
    const int perColumn = 15;
    const double rowH = 61;
    const double nameW = 190;
    const double cellW = 98;
    // The halves are 796 apart, and one half needs 190 + 6 * 98 = 778, so the blocks do not touch.
    // Headings are drawn for all six columns even where a half's plain buttons use four.
    for (int half = 0; half < 2; ++half) {
        const double x0 = 8 + half * 796;
        for (int c = 0; c < 6; ++c) {
            auto head = caption(columns[c], 13, 0xAAAAAA);
            head->setPosition(x0 + nameW + c * cellW + 30, 40);
            stage.addChild(head);
        }
    }
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const Look& look = looks[i];
        // The division is done on integers before the cast, so it yields a whole half number. Look
        // 17 gives half 1 and row 2, that is x0 = 804 and y0 = 182.
        const double x0 = 8 + static_cast<double>(i / perColumn) * 796;
        const double y0 = 60 + static_cast<double>(i % perColumn) * rowH;
        auto name = caption(look.name, 12, 0xE0E0E0);
        name->setPosition(x0, y0 + 22);
        stage.addChild(name);
        // Plain buttons cannot be selected, so they stop after the disabled column.
        const int states = look.kind == 0 ? 4 : 6;
        for (int c = 0; c < states; ++c) {
            std::shared_ptr<pf::ui::Button> button;
            // Generic over the control type because pose exists in Posed, not in pf::ui::Button.
            // Style, label and size go in before initializeNow, and the state after it, so that
            // the posed state is set on an already initialized control. Column 0 and column 4 get
            // no state call and show the resting look. The last step stores the control under its
            // common base for fit.
            const auto pose = [&](auto& posed) {
                if (look.name[0] != '(') posed->setStyleName(look.name);
                if (!look.faceOnly) posed->setLabel(look.kind == 2 ? "Sound" : "PLAY");
                if (look.width > 0) posed->setSize(look.width, look.height);
                posed->initializeNow();
                if (c == 3 || c == 5) posed->setIsEnabled(false);
                if (c == 1) posed->pose(ButtonState::Down);
                if (c == 2) posed->pose(ButtonState::Hover);
                button = posed;
            };
            if (look.kind == 0) {
                auto posed = std::make_shared<Posed<pf::ui::Button>>();
                pose(posed);
            } else if (look.kind == 1) {
                auto posed = std::make_shared<Posed<pf::ui::ToggleButton>>();
                // Columns 4 and 5 are the selected ones; column 5 is also disabled inside pose.
                posed->setIsSelected(c >= 4);
                pose(posed);
            } else {
                auto posed = std::make_shared<Posed<pf::ui::Check>>();
                posed->setIsSelected(c >= 4);
                pose(posed);
            }
            auto cell = Sprite::create();
            cell->setPosition(x0 + nameW + c * cellW, y0);
            // Check labels stand on the page itself: a light backdrop keeps their dark text readable.
            cell->addChild(
                pf::display::Quad::create(cellW - 4, rowH - 4, look.kind == 2 ? 0xB8B4AE : 0x2A2E38));
            // The backdrop is 4 smaller than the cell and the button box 8 smaller with an inset
            // of 2, which leaves a margin of 2 round the button inside the backdrop.
            fit(*cell, button, 2, 2, cellW - 8, rowH - 8);
            stage.addChild(cell);
        }
    }
}

void containersPage(pf::display::Stage& stage, Keep& keep) {
    setUpTheme(keep);
    title(stage, "Theme containers",
          "an alert, a dialog panel, a list, the bet chooser's items, a picker and scroll text");
    // An alert, as the error funnel shows one; taken off the pop-ups so that it can be fitted.
    auto alert = pf::ui::Alert::show("The connection to the server was lost. Please try again.",
                                     "CONNECTION LOST", {{"RETRY", {}}, {"CANCEL", {}}}, false, false);
    // The local shared pointer keeps the alert alive once the manager lets go of it, and fit then
    // gives it a new parent.
    pf::ui::PopUpManager::getInstance().removePopUp(alert.get());
    fit(stage, alert, 12, 50, 770, 470);

    auto panel = pf::ui::Panel::create();
    panel->setStyleName(StyleNames::BASE_DIALOG);
    panel->setTitle("BASE_DIALOG");
    auto column = std::make_shared<pf::ui::VerticalLayout>();
    // Leaves room above the body text, which the layout would otherwise start higher up in the
    // panel.
    column->paddingTop = 80;
    panel->setLayout(column);
    auto body = pf::ui::Label::create();
    body->setStyleName("MEDIUM_32_WHITE");
    body->setText("A dialog frame with its text");
    panel->addChild(body);
    fit(stage, panel, 800, 50, 790, 470);

    auto list = pf::ui::List::create();
    list->setDataProvider(std::make_shared<pf::ui::ListCollection>(
        std::vector<pf::ui::ListCollection::Item>{"First item", "Second item", "Third item"}));
    list->setSize(300, 270);
    // Indexes count from 0, so the second item is the one shown selected.
    list->setSelectedIndex(1);
    list->setPosition(20, 560);
    stage.addChild(list);

    // The bet chooser's pop-up list as it shows: flow layout, picker items, the selected one marked.
    auto bets = pf::ui::List::create();
    bets->setStyleName(StyleNames::BET_LEVEL_LIST);
    // The items take their look from a style name set on the list, separately from the list's own
    // style name above.
    bets->customItemRendererStyleName = VelloranTheme::THEME_STYLE_NAME_PICKER_LIST_ITEM_RENDERER;
    auto flow = std::make_shared<pf::ui::FlowLayout>();
    flow->horizontalAlign = pf::ui::HorizontalAlign::Center;
    flow->gap = 25;
    flow->verticalGap = 10;
    bets->setLayout(flow);
    bets->setDataProvider(std::make_shared<pf::ui::ListCollection>(
        std::vector<pf::ui::ListCollection::Item>{"100", "200", "500", "1,000"}));
    bets->setSelectedIndex(2);
    // Only the width is fixed, so that is what the flow layout has to break its rows against; the
    // height is left to the list.
    bets->setWidth(700);
    bets->setPosition(330, 560);
    stage.addChild(bets);

    auto text = pf::ui::ScrollText::create();
    text->setText(
        "DebugConsole created\nthemeLoaded dispatched\nRecreating textures\nOverriding textures\n"
        "scroll text in the theme's sans-serif face");
    text->setSize(540, 200);
    text->setPosition(1050, 560);
    stage.addChild(text);

    // A developer picker, opened above its button (not modal, so that the page stays undimmed).
    auto picker = pf::ui::PickerList::create();
    picker->setStyleName(StyleNames::PICKER_LIST);
    picker->setDataProvider(std::make_shared<pf::ui::ListCollection>(
        std::vector<pf::ui::ListCollection::Item>{"reel stop 1", "reel stop 2", "reel stop 3"}));
    picker->setSelectedIndex(0);
    picker->setPosition(1250, 930);
    stage.addChild(picker);
    // Comes before the pop-up manager is looked up and the list is opened, so both steps work on a
    // picker whose pending changes have been applied.
    picker->validate();
    // The modal flag belongs to the callout kind of manager. With another kind the cast gives null
    // and the picker opens with that manager's own behaviour. The flag has to be cleared before
    // openList to count for this opening.
    if (auto* callout =
            dynamic_cast<pf::ui::CalloutPopUpContentManager*>(picker->popUpContentManager().get())) {
        callout->isModal = false;
    }
    picker->openList();
    keep.push_back(alert);
}

}  // namespace

// These three pages read no files by path, so the lambdas take the paths to match the page
// signature and drop them.
std::vector<GalleryPage> themePages() {
    return {
        {"theme_fonts", "the theme's font kinds and a sample of its text styles",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { fontsPage(stage, keep); }},
        {"theme_buttons", "every named button, toggle, tab and check box look in its states",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { buttonsPage(stage, keep); }},
        {"theme_containers", "an alert, a panel, a list, a picker and scroll text in the theme's styles",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { containersPage(stage, keep); }},
    };
}

// Receives the function itself, not a finished list of pages.
const GalleryPageSet kThemePages{"ThemePages", themePages};

}  // namespace velloran::gallery
