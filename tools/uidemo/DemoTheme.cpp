/*
 * Builds the look of the UI demo in code, with no image files: small bordered frames are painted
 * into pixel buffers and stretched as nine-slice skins. makeDemoTheme() registers style functions
 * under a control kind, some also under a style name, and returns the theme holding them. The
 * functions share one palette of textures through a captured shared_ptr, but build skin selectors,
 * icons and backgrounds anew for each control they style. The call also changes two settings
 * outside the theme, the callout padding and the pop-up overlay, so it affects more than the
 * object it returns.
 */
#include "tools/uidemo/DemoTheme.h"

#include <cstdint>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Texture.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/Callout.h"
#include "platform/ui/Drawers.h"
#include "platform/ui/GroupedList.h"
#include "platform/ui/Header.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PickerList.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScrollText.h"
#include "platform/ui/SkinSelector.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ToggleButton.h"

namespace uidemo {

using namespace pf::ui;
using pf::display::Scale9Textures;
using pf::display::Texture;
using pf::text::ElementFormat;
using pf::text::FontDescription;

namespace {

// A 24 x 24 frame: a 3-pixel border of `edge` around `fill`, corners cut for a rounded look.
std::shared_ptr<Scale9Textures> frame(uint32_t fill, uint32_t edge) {
    const int n = 24;
    std::vector<uint8_t> px(static_cast<std::size_t>(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Distance to the nearer side edge, so both halves mirror each other: x = 0 and x = 23
            // both give 0. With dy it lets one test cover all four sides.
            const int dx = std::min(x, n - 1 - x);
            const int dy = std::min(y, n - 1 - y);
            // Holds for three pixels at each corner, those with distances (0, 0), (1, 0) and (0,
            // 1). They become transparent, which makes the round look.
            const bool corner = dx + dy < 2;
            const uint32_t c = (dx < 3 || dy < 3) ? edge : fill;
            uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = corner ? 0 : 255;
        }
    }
    // The slices are 6 + 12 + 6 = 24 px. The fixed 6 px corners contain the 3 px border and the
    // cut pixels whole, so stretching the middle distorts neither.
    return std::make_shared<Scale9Textures>(Texture::fromPixels(n, n, px),
                                            pf::display::Rectangle{6, 6, 12, 12});
}

ElementFormat font(double size, uint32_t color, bool bold = false) {
    return ElementFormat{
        FontDescription{"Oswald", bold ? pf::text::FontWeight::Bold : pf::text::FontWeight::Normal}, size,
        color, 1.0};
}

// The member initializers paint and create a new texture for each entry whenever a Palette is
// constructed. For that reason makeDemoTheme() makes one and shares it.
struct Palette {
    std::shared_ptr<Scale9Textures> up = frame(0x2E8B3A, 0x1C5C25);
    std::shared_ptr<Scale9Textures> hover = frame(0x5CC46A, 0x1C5C25);
    std::shared_ptr<Scale9Textures> down = frame(0x14501E, 0x0A2A10);
    std::shared_ptr<Scale9Textures> disabled = frame(0x6A6A6A, 0x444444);
    std::shared_ptr<Scale9Textures> selected = frame(0xE08A1E, 0x8A4E08);
    std::shared_ptr<Scale9Textures> selectedDown = frame(0x9A5A0A, 0x5A3404);
    std::shared_ptr<Scale9Textures> selectedHover = frame(0xF5B050, 0x8A4E08);
    std::shared_ptr<Scale9Textures> selectedDisabled = frame(0x8A7A66, 0x55493A);
    std::shared_ptr<Scale9Textures> panel = frame(0x2A2622, 0xB08D57);
    std::shared_ptr<Scale9Textures> item = frame(0x383430, 0x2A2622);
    std::shared_ptr<Scale9Textures> itemSelected = frame(0x2F5F8F, 0x1A3A5A);
    std::shared_ptr<Scale9Textures> tab = frame(0x1A1816, 0x555049);
    std::shared_ptr<Scale9Textures> tabSelected = frame(0x2F6FBF, 0x1A3A7A);
};

// Up has no entry of its own and takes the default value. The trailing true files a skin under the
// selected form of a state, so a toggle has four skins for each of its two forms. Plain buttons
// leave that half unset.
std::shared_ptr<StateSkinSelector> stateSkins(const Palette& p, bool toggle) {
    auto s = std::make_shared<StateSkinSelector>();
    s->setDefaultValue(p.up);
    s->setValueForState(p.hover, ButtonState::Hover);
    s->setValueForState(p.down, ButtonState::Down);
    s->setValueForState(p.disabled, ButtonState::Disabled);
    if (toggle) {
        s->setDefaultSelectedValue(p.selected);
        s->setValueForState(p.selectedHover, ButtonState::Hover, true);
        s->setValueForState(p.selectedDown, ButtonState::Down, true);
        s->setValueForState(p.selectedDisabled, ButtonState::Disabled, true);
    }
    return s;
}

// Takes a Button reference, so the toggle style can use it too. Callers set anything that differs
// afterwards, or these values would overwrite it.
void baseButton(Button& b) {
    b.setDefaultLabelFormat(font(18, 0xFFFFFF, true));
    b.setDisabledLabelFormat(font(18, 0xBBBBBB, true));
    b.paddingTop = b.paddingBottom = 6;
    b.paddingLeft = b.paddingRight = 14;
    b.gap = 6;
    b.setMinWidth(84);
    b.setMinHeight(34);
    b.scaleWhenDown = 0.94;
}

// Returns a new quad each time. A display object has one parent at a time, so an icon can't be
// shared between controls the way a texture can.
std::shared_ptr<pf::display::DisplayObject> box(uint32_t fill, double size = 18) {
    return pf::display::Quad::create(size, size, fill);
}

}  // namespace

std::shared_ptr<StyleNameTheme> makeDemoTheme() {
    auto theme = std::make_shared<StyleNameTheme>();
    // The lambdas below capture this pointer by value, so the textures live as long as any style
    // function that uses them, well after this function has returned.
    auto palette = std::make_shared<Palette>();

    theme->getStyleProviderForKind("Button").setDefaultStyleFunction(
        styleFunction<Button>([palette](Button& b) {
            b.setSkinSelector(stateSkins(*palette, false));
            baseButton(b);
        }));
    auto toggleStyle = styleFunction<ToggleButton>([palette](ToggleButton& t) {
        t.setSkinSelector(stateSkins(*palette, true));
        baseButton(t);
        // Comes after baseButton() to refine it: dark text on the orange skin, for a selected
        // toggle in the Up state only. The other states keep the white or grey formats set there.
        t.setLabelFormatForState(font(18, 0x222222, true), ButtonState::Up, true);
    });
    theme->getStyleProviderForKind("ToggleButton").setDefaultStyleFunction(toggleStyle);
    theme->getStyleProviderForKind("ToggleButton")
        .setFunctionForStyleName(TabBar::kDefaultChildStyleNameTab,
                                 styleFunction<ToggleButton>([palette](ToggleButton& t) {
                                     // Tabs get a selector with just a normal and a selected skin.
                                     // As baseButton() isn't called here, they have neither its
                                     // minimum width nor its shrinking when pressed.
                                     auto s = std::make_shared<StateSkinSelector>();
                                     s->setDefaultValue(palette->tab);
                                     s->setDefaultSelectedValue(palette->tabSelected);
                                     t.setSkinSelector(s);
                                     t.setDefaultLabelFormat(font(17, 0xCCCCCC));
                                     t.setDefaultSelectedLabelFormat(font(17, 0xFFFFFF, true));
                                     t.setMinHeight(34);
                                     t.setPadding(6);
                                 }));

    // Makes a style function for a given icon size, so Check and Radio differ only in that number,
    // 18 against 14. The inner lambda must copy iconSize, because it runs long after this call has
    // ended.
    auto checkStyle = [](double iconSize) {
        return styleFunction<ToggleButton>([iconSize](ToggleButton& c) {
            c.setDefaultIcon(box(0xDDDDDD, iconSize));
            c.setDefaultSelectedIcon(box(0x2EB84A, iconSize));
            c.setDisabledIcon(box(0x777777, iconSize));
            // The trailing true again means selected: a disabled box that is ticked stays a dull
            // green instead of the plain grey, so its value can still be read.
            c.setIconForState(box(0x4A7A55, iconSize), ButtonState::Disabled, true);
            c.setIconForState(box(0xFFFFFF, iconSize), ButtonState::Hover);
            c.setDefaultLabelFormat(font(17, 0xDDCED3));
            c.setDisabledLabelFormat(font(17, 0x8A8A8A));
            c.gap = 8;
            c.setMinHeight(24);
        });
    };
    theme->getStyleProviderForKind("Check").setDefaultStyleFunction(checkStyle(18));
    theme->getStyleProviderForKind("Radio").setDefaultStyleFunction(checkStyle(14));

    theme->getStyleProviderForKind("Label").setDefaultStyleFunction(styleFunction<Label>([](Label& l) {
        l.setElementFormat(font(16, 0xE5E5E5));
        l.setDisabledElementFormat(font(16, 0x8A8A8A));
    }));
    theme->getStyleProviderForKind("Label").setFunctionForStyleName(
        Label::kAlternateStyleNameHeading,
        styleFunction<Label>([](Label& l) { l.setElementFormat(font(20, 0xFEC62E, true)); }));

    theme->getStyleProviderForKind("Panel").setDefaultStyleFunction(
        styleFunction<Panel>([palette](Panel& panel) {
            // The image is created inside the style function, so each panel owns its background
            // while the texture behind it is shared. Created outside, one image would be passed
            // from panel to panel.
            panel.setBackgroundSkin(pf::display::Scale9Image::create(palette->panel));
            panel.setPaddingLeft(12);
            panel.setPaddingRight(12);
            panel.setPaddingBottom(12);
        }));
    theme->getStyleProviderForKind("Alert").setDefaultStyleFunction(styleFunction<Alert>([palette](Alert& a) {
        a.setBackgroundSkin(pf::display::Scale9Image::create(palette->panel));
        a.setMaxWidth(320);
        a.setPaddingLeft(16);
        a.setPaddingRight(16);
    }));
    // One function registered under two style names, so the title bars of panels and alerts can't
    // drift apart.
    auto headerStyle = styleFunction<Header>([](Header& h) {
        h.setTitleFormat(font(20, 0xFFAE04, true));
        h.setPadding(10);
    });
    theme->getStyleProviderForKind("Header").setFunctionForStyleName(Panel::kDefaultChildStyleNameHeader,
                                                                     headerStyle);
    theme->getStyleProviderForKind("Header").setFunctionForStyleName(Alert::kDefaultChildStyleNameHeader,
                                                                     headerStyle);
    theme->getStyleProviderForKind("TextRenderer")
        .setFunctionForStyleName(Alert::kDefaultChildStyleNameMessage,
                                 styleFunction<TextRenderer>([](TextRenderer& t) {
                                     t.setElementFormat(font(16, 0xFFFFFF));
                                     t.setTextAlign(pf::text::TextAlign::Center);
                                 }));
    theme->getStyleProviderForKind("ButtonGroup")
        .setFunctionForStyleName(Alert::kDefaultChildStyleNameButtonGroup,
                                 styleFunction<ButtonGroup>([](ButtonGroup& g) {
                                     g.gap = 10;
                                     g.setPadding(12);
                                     g.horizontalAlign = HorizontalAlign::Center;
                                     // Turns off the sharing out of width among an alert's
                                     // buttons; they sit centred, 10 px apart.
                                     g.distributeButtonSizes = false;
                                 }));
    theme->getStyleProviderForKind("ButtonGroup")
        .setDefaultStyleFunction(styleFunction<ButtonGroup>([](ButtonGroup& g) { g.gap = 8; }));

    theme->getStyleProviderForKind("List").setDefaultStyleFunction(styleFunction<List>([](List& l) {
        l.setBackgroundSkin(pf::display::Quad::create(10, 10, 0x383430));
        l.scrollBarDisplayMode = ScrollBarDisplayMode::None;
    }));
    theme->getStyleProviderForKind("ListItemRenderer")
        .setDefaultStyleFunction(styleFunction<ListItemRenderer>([palette](ListItemRenderer& r) {
            auto s = std::make_shared<StateSkinSelector>();
            s->setDefaultValue(palette->item);
            s->setDefaultSelectedValue(palette->itemSelected);
            // Only the hover state gets an entry, borrowed from the button palette. The other
            // states fall back to the normal or selected skin above.
            s->setValueForState(palette->hover, ButtonState::Hover);
            r.setSkinSelector(s);
            r.setDefaultLabelFormat(font(16, 0xE5E5E5));
            r.setDefaultSelectedLabelFormat(font(16, 0xFFFFFF, true));
            r.setPadding(8);
            r.setMinHeight(32);
            r.setMinWidth(120);
        }));
    theme->getStyleProviderForKind("GroupedList")
        .setDefaultStyleFunction(styleFunction<GroupedList>([](GroupedList& l) {
            l.setBackgroundSkin(pf::display::Quad::create(10, 10, 0x383430));
            l.scrollBarDisplayMode = ScrollBarDisplayMode::None;
        }));
    // The kind is a string and the control type a template argument, so the compiler can't check
    // that they belong together. Here the kind is specific to grouped lists while the function
    // takes the general ListItemRenderer; a change to either must keep the pair matching.
    theme->getStyleProviderForKind("GroupedListItemRenderer")
        .setDefaultStyleFunction(styleFunction<ListItemRenderer>([palette](ListItemRenderer& r) {
            auto s = std::make_shared<StateSkinSelector>();
            s->setDefaultValue(palette->item);
            s->setDefaultSelectedValue(palette->itemSelected);
            r.setSkinSelector(s);
            r.setDefaultLabelFormat(font(15, 0xE5E5E5));
            r.setDefaultSelectedLabelFormat(font(15, 0xFFFFFF, true));
            r.paddingLeft = 14;
            r.paddingRight = 8;
            r.gap = 6;
            r.setMinHeight(28);
        }));
    // Must be a reference: both functions below have to be registered with the theme's own
    // provider, and a copy would take them with it when it went out of scope.
    auto& groupParts = theme->getStyleProviderForKind("GroupedListHeaderOrFooterRenderer");
    groupParts.setDefaultStyleFunction(styleFunction<GroupedListHeaderOrFooterRenderer>([](auto& h) {
        h.setBackgroundSkin(pf::display::Quad::create(1, 1, 0x2E2A26));
        h.setContentLabelFormat(font(15, 0xFEC62E, true));
        h.paddingTop = h.paddingBottom = 4;
        h.paddingLeft = 10;
        h.paddingRight = 8;
    }));
    groupParts.setFunctionForStyleName(GroupedList::kDefaultChildStyleNameFooterRenderer,
                                       styleFunction<GroupedListHeaderOrFooterRenderer>([](auto& f) {
                                           f.setBackgroundSkin(pf::display::Quad::create(1, 1, 0x2E2A26));
                                           f.setContentLabelFormat(font(13, 0xBABABA));
                                           f.horizontalAlign = HorizontalAlign::Center;
                                           f.setPadding(4);
                                       }));
    theme->getStyleProviderForKind("Drawers").setDefaultStyleFunction(styleFunction<Drawers>([](Drawers& d) {
        auto overlay = pf::display::Quad::create(10, 10, 0x29241E);
        // The alpha belongs to the quad, so the drawer overlay dims with the same colour as the
        // pop-up overlay below, but at 0.4 instead of 0.8.
        overlay->setAlpha(0.4);
        d.setOverlaySkin(overlay);
    }));
    theme->getStyleProviderForKind("Callout").setDefaultStyleFunction(
        styleFunction<Callout>([palette](Callout& c) {
            c.setBackgroundSkin(pf::display::Scale9Image::create(palette->panel));
            c.setPadding(6);
        }));
    theme->getStyleProviderForKind("ScrollText")
        .setDefaultStyleFunction(styleFunction<ScrollText>([](ScrollText& t) {
            t.setTextFormat(font(15, 0xE5E5E5));
            t.setPadding(8);
            t.setBackgroundSkin(pf::display::Quad::create(10, 10, 0x1A1816));
        }));
    // A static member, so it applies to every callout in the process, whether or not the returned
    // theme is in use.
    Callout::stagePadding = 8;
    // Registers a factory, not a finished quad, so each call yields an overlay of its own. The
    // lambda captures nothing and so doesn't depend on the theme or palette staying alive.
    PopUpManager::setDefaultOverlayFactory([] {
        auto quad = pf::display::Quad::create(100, 100, 0x29241E);
        quad->setAlpha(0.8);
        return quad;
    });
    return theme;
}

}  // namespace uidemo
