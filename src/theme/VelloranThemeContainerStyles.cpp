// The theme's styles of alerts, button groups, drawers, labels, lists and their renderers, panels and
// their headers, picker lists, scroll containers and scroll text.

#include <algorithm>
#include <cmath>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/Scale9Asset.h"
#include "common/SizeConfig.h"
#include "platform/display/Quad.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/Drawers.h"
#include "platform/ui/GroupedList.h"
#include "platform/ui/GroupedListHeaderOrFooterRenderer.h"
#include "platform/ui/Header.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PickerList.h"
#include "platform/ui/PopUpContentManager.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/ScrollText.h"
#include "theme/FontStyles.h"
#include "theme/StyleNames.h"
#include "theme/ThemeAssets.h"
#include "theme/VLStateSkinSelector.h"
#include "theme/VelloranTheme.h"

namespace velloran {

using namespace pf::ui;

namespace {

// Registers styling callbacks for container controls, one per control type or per type and style
// name. initContainerStyles does all the registering; the panel helpers and setBackground hold the
// steps that several callbacks share, and local lambdas generate families of similar styles. The
// callbacks capture the theme by pointer, so they may run only while it lives. Most lengths are
// design units multiplied by the scale or sizes kept in the theme. A background set through
// setBackground can raise a control's minimum size but never lower it, so a later skin inherits
// the minimum left by an earlier one.
std::shared_ptr<pf::display::Quad> fill(double width, double height, uint32_t colour, double alpha = 1) {
    auto quad = pf::display::Quad::create(width, height, colour);
    quad->setAlpha(alpha);
    return quad;
}

// Both uses pair this colour with alpha 0, so it is never seen; only the quad's size matters.
constexpr uint32_t kTransparent = 0xFF00FF;

// Sets a container's background and makes the container at least as large as the background was
// given, since the kit stretches the background to the container without measuring it.
void setBackground(LayoutGroup& container, std::shared_ptr<pf::display::DisplayObject> skin) {
    // The larger value wins: a panel given a minimum width of 704 by an earlier background keeps
    // it when a skin 600 wide follows, and goes to 800 with a skin 800 wide. The skin must not be
    // null, because it is read here.
    container.setMinWidth(std::max(container.minWidth(), skin->width()));
    container.setMinHeight(std::max(container.minHeight(), skin->height()));
    // The move comes last because the two lines above still read the skin's size.
    container.setBackgroundSkin(std::move(skin));
}

}  // namespace

// Shared by panels, lists, scroll containers and scroll text. It changes only how the bars are
// displayed, so a style that needs a scroll policy sets that itself, as the PICKER_LIST style
// does.
void VelloranTheme::setScrollerStyles(ScrollContainer& scroller) const {
    scroller.scrollBarDisplayMode = ScrollBarDisplayMode::None;
}

// Makes a new loader per call and reads scale_ at that moment, so a loader carries the scale in
// force when it was made.
std::shared_ptr<ImageLoader> VelloranTheme::imageLoaderFactory() const {
    auto loader = ImageLoader::create();
    loader->textureScale = scale_;
    return loader;
}

// Base look for plain panels, alerts and the framed dialogs. The white quad sets a minimum of 704
// by 423 scaled units, and the maximum width of 714 leaves ten units of play. Callers that want a
// picture call setBackground afterwards: the white fill is replaced, but its minimum size stays.
void VelloranTheme::setPanelStyles(Panel& panel) const {
    const double s = scale_;
    setScrollerStyles(panel);
    setBackground(panel, fill(704 * s, 423 * s, 0xFFFFFF));
    panel.setMaxWidth(714 * s);
    panel.setPaddingLeft(30 * s);
    panel.setPaddingRight(30 * s);
}

// Look for the dialogs without a picture: the background is fully transparent and serves to set
// the minimum size. Minimum and maximum width are both 700 scaled units, which pins the width
// unless the panel already had a larger minimum.
void VelloranTheme::applyPanelStyle(Panel& panel, double height) const {
    const double s = scale_;
    setScrollerStyles(panel);
    // The height is cut to a whole number: 450 units at a scale of 0.75 give 337.5, which becomes
    // 337.
    setBackground(panel, fill(700 * s, std::trunc(height), 0x000000, 0));
    panel.setMaxWidth(700 * s);
    panel.setPaddingLeft(15 * s);
    panel.setPaddingRight(15 * s);
    // The factor multiplies the scale the panel already has, so 1 becomes 1.33 and 0.5 becomes
    // 0.665. Each further application multiplies again.
    panel.setScale(panel.scaleX() * 1.33);
}

void VelloranTheme::initContainerStyles() {
    // Callbacks that capture s keep the value copied here, while those that go through
    // setPanelStyles, applyPanelStyle or imageLoaderFactory read scale_ when they run. Both agree
    // only if scale_ has its final value before this method is called and does not change later.
    const double s = scale_;
    // Passed on as the loader factory for icons, accessories and header content, so that their
    // textures all get the theme's scale.
    const auto loaders = [this] { return imageLoaderFactory(); };

    // Alerts.
    setDefaultStyle<Alert>("Alert", [this](Alert& alert) {
        // The order matters: setPanelStyles installs the white quad, and the alert picture then
        // takes its place. Reversed, the alert would end up plain white.
        setPanelStyles(alert);
        setBackground(alert, assetFactory_->getScale9Asset(ThemeAssets::ALERT));
        // An absolute scale, unlike the dialogs below that multiply the scale they find; styling
        // an alert again leaves it at 1.33.
        alert.setScale(1.33);
    });
    setNamedStyle<ButtonGroup>("ButtonGroup", Alert::kDefaultChildStyleNameButtonGroup,
                               [s](ButtonGroup& group) {
                                   group.direction = Direction::Horizontal;
                                   group.horizontalAlign = HorizontalAlign::Center;
                                   group.verticalAlign = VerticalAlign::Justify;
                                   group.distributeButtonSizes = false;
                                   group.gap = 16 * s;
                                   group.setPadding(31 * s);
                                   // The buttons get their look through this style name; nothing
                                   // about the single button is set here.
                                   group.customButtonStyleName = THEME_STYLE_NAME_ALERT_BUTTON_GROUP_BUTTON;
                                   // The values above are plain assignments, so the layout is
                                   // marked stale by hand once they are all in place. The other
                                   // styles that assign gaps or paddings directly end the same
                                   // way.
                                   group.invalidateLayout();
                               });
    setNamedStyle<Header>("Header", Alert::kDefaultChildStyleNameHeader, [this, s](Header& header) {
        header.paddingTop = 76 * s;
        header.paddingBottom = 5 * s;
        header.setTitleFormat(getElementFormat(StyleNames::HEAVY_48_0xFFAE04));
        header.invalidateLayout();
    });
    setNamedStyle<TextRenderer>("TextRenderer", Alert::kDefaultChildStyleNameMessage,
                                [this](TextRenderer& text) {
                                    // setPanelStyles caps the alert's width, so a long message has
                                    // to run over several lines.
                                    text.setWordWrap(true);
                                    text.setElementFormat(getElementFormat(StyleNames::MEDIUM_32_WHITE));
                                    text.setTextAlign(pf::text::TextAlign::Center);
                                });

    // Button groups and drawers.
    setDefaultStyle<ButtonGroup>("ButtonGroup", [this](ButtonGroup& group) {
        // The theme's own sizes are read when the callback runs, not copied at registration as s
        // is.
        group.setMinWidth(popUpFillSize_);
        group.gap = smallGutterSize_;
        group.invalidateLayout();
    });
    setDefaultStyle<Drawers>("Drawers", [](Drawers& drawers) {
        // The skin does not go through setBackground, so the 10 by 10 quad does not raise the
        // minimum size of the drawers.
        drawers.setOverlaySkin(fill(10, 10, DRAWER_OVERLAY_COLOR, DRAWER_OVERLAY_ALPHA));
    });

    // Labels.
    const auto labelStyle = [this](const char* normal, const char* disabled, bool centred) {
        // Returns a styling callback for one pair of formats. The two names are kept as pointers
        // and not copied, so they must point to text that lives as long as the callback, as
        // constants do.
        return [this, normal, disabled, centred](Label& label) {
            label.setElementFormat(getElementFormat(normal));
            label.setDisabledElementFormat(getElementFormat(disabled));
            // Only the heading style asks for centring. With false the alignment is left as it
            // was, not reset to left.
            if (centred) label.setTextAlign(pf::text::TextAlign::Center);
        };
    };
    setDefaultStyle<Label>("Label", labelStyle(StyleNames::REGULAR_24_FIXED_LIGHT_LEFT,
                                               StyleNames::REGULAR_24_FIXED_DISABLED_LEFT, false));
    setNamedStyle<Label>("Label", Label::kAlternateStyleNameHeading,
                         labelStyle(StyleNames::REGULAR_28_FIXED_LIGHT_LEFT,
                                    StyleNames::REGULAR_28_FIXED_DISABLED_LEFT, true));
    setNamedStyle<Label>("Label", Label::kAlternateStyleNameDetail,
                         labelStyle(StyleNames::REGULAR_18_FIXED_LIGHT_LEFT,
                                    StyleNames::REGULAR_18_FIXED_DISABLED_LEFT, false));

    // Lists and their items.
    const auto listStyle = [this](ScrollContainer& list) {
        // Takes the base class ScrollContainer so that List and GroupedList can share one
        // callback. The background quad also gives the list a minimum size of one grid cell each
        // way.
        setScrollerStyles(list);
        setBackground(list, fill(gridSize_, gridSize_, LIST_BACKGROUND_COLOR));
    };
    setDefaultStyle<List>("List", listStyle);
    // Sets no background and no minimum size, in contrast to listStyle. The default PickerList
    // style below asks for this name for its pop-up list.
    setNamedStyle<List>("List", StyleNames::BET_LEVEL_LIST, [this](List& list) { setScrollerStyles(list); });

    // Base look for the items of plain and grouped lists. insetItem runs it first and then
    // overrides parts of it, so a change here also reaches inset items, except where insetItem
    // sets the same property.
    const auto itemRendererStyles = [this, loaders](ListItemRenderer& item) {
        // Each item gets its own selector, so changing one item's skins cannot affect another.
        auto skins = std::make_shared<VLStateSkinSelector>();
        skins->setDefaultSkin(nineSkin(ThemeAssets::PICKER_ITEM));
        item.setSkinSelector(skins);
        setLabel(item, StyleNames::REGULAR_28_FIXED_LIGHT_LEFT);
        item.horizontalAlign = HorizontalAlign::Left;
        item.paddingTop = item.paddingBottom = smallGutterSize_;
        item.paddingLeft = item.paddingRight = gutterSize_;
        item.gap = item.minGap = gutterSize_;
        item.iconPosition = RelativePosition::Left;
        // Infinity is not a distance to be laid out literally; the finite minAccessoryGap on the
        // next line supplies the lower bound of one gutter.
        item.accessoryGap = std::numeric_limits<double>::infinity();
        item.minAccessoryGap = gutterSize_;
        item.setMinWidth(gridSize_);
        item.setMinHeight(gridSize_);
        // The touch area gets the same minimum as the visible item, one grid cell each way.
        item.minTouchWidth = item.minTouchHeight = gridSize_;
        item.iconLoaderFactory = loaders;
        item.accessoryLoaderFactory = loaders;
        item.invalidateLayout();
    };
    setDefaultStyle<ListItemRenderer>("ListItemRenderer", itemRendererStyles);
    // The same C++ class is registered under a second kind; the string, not the template type,
    // tells grouped list items from plain ones.
    setDefaultStyle<ListItemRenderer>("GroupedListItemRenderer", itemRendererStyles);
    // Look of the choices in a default picker list. It does not run itemRendererStyles, so
    // paddings, gaps and loader factories are not set here.
    setNamedStyle<ListItemRenderer>(
        "ListItemRenderer", THEME_STYLE_NAME_PICKER_LIST_ITEM_RENDERER, [this, s](ListItemRenderer& item) {
            auto skins = std::make_shared<VLStateSkinSelector>();
            skins->setDefaultSkin(nineSkin(ThemeAssets::PICKER_ITEM));
            item.setSkinSelector(skins);
            item.setMinHeight(150 * s);
            item.setMinWidth(300 * s);
            auto icon = assetFactory_->getImageAsset(ThemeAssets::PICKER_ICON);
            icon->setScale(s);
            // An invisible stand-in of the same size keeps the label in place when unselected.
            item.setDefaultIcon(fill(icon->width(), icon->height(), kTransparent, 0));
            item.setDefaultSelectedIcon(icon);
            setLabel(item, StyleNames::ALT_REGULAR_32_FIXED_YELLOW_LEFT);
        });
    setNamedStyle<ListItemRenderer>("ListItemRenderer", StyleNames::PICKER_LIST_ITEM,
                                    [this, s](ListItemRenderer& item) {
                                        setLabel(item, FontStyles::BOLD_32_GREY);
                                        // The lookup can come back empty, and this setter takes
                                        // the format itself. Without the check an absent format
                                        // would be dereferenced; with it, the selected label keeps
                                        // the format it had.
                                        if (auto selected = getElementFormat(FontStyles::BOLD_32_WHITE)) {
                                            item.setDefaultSelectedLabelFormat(*selected);
                                        }
                                        item.gap = 5 * s;
                                        item.invalidateLayout();
                                    });

    // Grouped lists.
    setDefaultStyle<GroupedList>("GroupedList", listStyle);
    setNamedStyle<GroupedList>(
        "GroupedList", GroupedList::kAlternateStyleNameInsetGroupedList, [this](GroupedList& list) {
            // The names given here must match the ones registered further down through
            // headerOrFooter and insetItem. First, last, single and middle items have separate
            // names but share one callback, so they look alike until one of them is registered
            // differently.
            list.customItemRendererStyleName = GroupedList::kAlternateChildStyleNameInsetItemRenderer;
            list.customFirstItemRendererStyleName =
                GroupedList::kAlternateChildStyleNameInsetFirstItemRenderer;
            list.customLastItemRendererStyleName = GroupedList::kAlternateChildStyleNameInsetLastItemRenderer;
            list.customSingleItemRendererStyleName =
                GroupedList::kAlternateChildStyleNameInsetSingleItemRenderer;
            list.customHeaderRendererStyleName = GroupedList::kAlternateChildStyleNameInsetHeaderRenderer;
            list.customFooterRendererStyleName = GroupedList::kAlternateChildStyleNameInsetFooterRenderer;
            // Each list gets its own layout object. The gap of 0 makes the rows touch, and the
            // padding keeps the whole block one small gutter away from the list's edges.
            auto layout = std::make_shared<VerticalLayout>();
            layout->setPadding(smallGutterSize_);
            layout->gap = 0;
            layout->horizontalAlign = HorizontalAlign::Justify;
            layout->verticalAlign = VerticalAlign::Top;
            list.setLayout(layout);
        });
    // One body for four styles. The footer flag chooses centred regular text over left-aligned
    // bold text; the inset flag chooses an invisible background and adds a minimum size.
    const auto headerOrFooter = [this, loaders](GroupedListHeaderOrFooterRenderer& renderer, bool footer,
                                                bool inset) {
        // Set directly and not through setBackground, so the 1 by 1 quad has no influence on the
        // renderer's minimum size.
        renderer.setBackgroundSkin(inset ? fill(1, 1, kTransparent, 0)
                                         : fill(1, 1, GROUPED_LIST_HEADER_BACKGROUND_COLOR));
        renderer.horizontalAlign = footer ? HorizontalAlign::Center : HorizontalAlign::Left;
        renderer.setContentLabelFormat(getElementFormat(footer ? StyleNames::REGULAR_24_FIXED_LIGHT_LEFT
                                                               : StyleNames::BOLD_24_FIXED_LIGHT_LEFT));
        renderer.setDisabledContentLabelFormat(getElementFormat(
            footer ? StyleNames::REGULAR_24_FIXED_DISABLED_LEFT : StyleNames::BOLD_24_FIXED_DISABLED_LEFT));
        renderer.paddingTop = renderer.paddingBottom = smallGutterSize_;
        // With a gutter of 20 and a small gutter of 10 the text starts 30 from the left, while the
        // right side keeps 20. Inset items use the same left padding, so their content lines up
        // with the header's.
        renderer.paddingLeft = smallGutterSize_ + gutterSize_;
        renderer.paddingRight = gutterSize_;
        renderer.contentLoaderFactory = loaders;
        if (inset) {
            renderer.setMinWidth(controlSize_);
            renderer.setMinHeight(controlSize_);
        }
        renderer.invalidateLayout();
    };
    const char* kind = "GroupedListHeaderOrFooterRenderer";
    using Renderer = GroupedListHeaderOrFooterRenderer;
    // The default covers headers; plain footers are told apart by their style name below. The
    // wrappers copy headerOrFooter, since a reference to this local would dangle once the method
    // returns.
    setDefaultStyle<Renderer>(kind, [headerOrFooter](Renderer& r) { headerOrFooter(r, false, false); });
    setNamedStyle<Renderer>(kind, GroupedList::kDefaultChildStyleNameFooterRenderer,
                            [headerOrFooter](Renderer& r) { headerOrFooter(r, true, false); });
    setNamedStyle<Renderer>(kind, GroupedList::kAlternateChildStyleNameInsetHeaderRenderer,
                            [headerOrFooter](Renderer& r) { headerOrFooter(r, false, true); });
    setNamedStyle<Renderer>(kind, GroupedList::kAlternateChildStyleNameInsetFooterRenderer,
                            [headerOrFooter](Renderer& r) { headerOrFooter(r, true, true); });
    // Runs the common item style first, then replaces its skin selector and left padding and adds
    // formats for the pressed, selected and disabled states.
    const auto insetItem = [this, itemRendererStyles, s](ListItemRenderer& item) {
        itemRendererStyles(item);
        auto skins = std::make_shared<VLStateSkinSelector>();
        skins->setDefaultSkin(nineSkin(ThemeAssets::PICKER_ITEM));
        // Unlike the selector made by itemRendererStyles, which this one replaces, it carries a
        // fixed size of one grid cell and a texture scale.
        skins->width = skins->height = gridSize_;
        skins->textureScale = s;
        item.setSkinSelector(skins);
        setLabel(item, StyleNames::REGULAR_28_FIXED_LIGHT_LEFT);
        // Pressed and selected items share the dark format; if the lookup is empty, both keep what
        // they had.
        if (auto dark = getElementFormat(StyleNames::REGULAR_28_FIXED_DARK_LEFT)) {
            item.setDownLabelFormat(*dark);
            item.setDefaultSelectedLabelFormat(*dark);
        }
        setDisabledLabels(item, StyleNames::REGULAR_28_FIXED_DISABLED_LEFT);
        item.horizontalAlign = HorizontalAlign::Left;
        item.paddingLeft = gutterSize_ + smallGutterSize_;
        // itemRendererStyles has already marked the layout stale, but the left padding was changed
        // after that.
        item.invalidateLayout();
    };
    // These are the four item names that the inset grouped list style assigns above. A new item
    // name there needs an entry here as well. The loop holds pointers to the strings, so none is
    // copied.
    for (const std::string* name : {&GroupedList::kAlternateChildStyleNameInsetItemRenderer,
                                    &GroupedList::kAlternateChildStyleNameInsetFirstItemRenderer,
                                    &GroupedList::kAlternateChildStyleNameInsetLastItemRenderer,
                                    &GroupedList::kAlternateChildStyleNameInsetSingleItemRenderer}) {
        setNamedStyle<ListItemRenderer>("GroupedListItemRenderer", *name, insetItem);
    }

    // Panels and their headers.
    setDefaultStyle<Panel>("Panel", [this](Panel& panel) { setPanelStyles(panel); });
    // Makes header callbacks from numbers that are already scaled; they are copied in, so each
    // style keeps the values computed at registration.
    const auto headerStyle = [](double padding, double bottom, double gap, bool flat) {
        return [padding, bottom, gap, flat](Header& header) {
            header.setPadding(padding);
            // Has to follow setPadding, which would otherwise overwrite it: the default panel
            // header gets 24 scaled units of padding but 0 at the bottom.
            header.paddingBottom = bottom;
            header.gap = gap;
            // Flat headers get an explicit height of 0 and no gap at the title. Of the styles made
            // here only POPUP_HEADER is not flat and leaves both untouched.
            if (flat) {
                header.titleGap = 0;
                header.setHeight(0);
            }
            header.invalidateLayout();
        };
    };
    setNamedStyle<Header>("Header", Panel::kDefaultChildStyleNameHeader, headerStyle(24 * s, 0, 0, true));
    setNamedStyle<Panel>("Panel", StyleNames::TAB_DIALOG, [this](Panel& panel) {
        // setPanelStyles is not called, so this style sets no width limit and no side padding; the
        // picture alone supplies the minimum size.
        setBackground(panel, assetFactory_->getScale9Asset(ThemeAssets::TAB_DIALOG_BASE));
        panel.customHeaderStyleName = StyleNames::TAB_DIALOG_HEADER;
    });
    setNamedStyle<Header>("Header", StyleNames::TAB_DIALOG_HEADER, headerStyle(0, 0, 0, true));
    // Sets no background and no size, only the header's style name and the enlargement.
    setNamedStyle<Panel>("Panel", StyleNames::POPUP, [](Panel& panel) {
        panel.customHeaderStyleName = StyleNames::POPUP_HEADER;
        panel.setScale(panel.scaleX() * 1.33);
    });
    setNamedStyle<Header>("Header", StyleNames::POPUP_HEADER, headerStyle(17 * s, 17 * s, 15 * s, false));
    // Common form of the dialogs with a picture. As with alerts, setPanelStyles must come before
    // the picture, or its white quad would cover the choice.
    const auto framed = [this](const char* picture) {
        return [this, picture](Panel& panel) {
            setPanelStyles(panel);
            setBackground(panel, assetFactory_->getScale9Asset(picture));
            panel.setScale(panel.scaleX() * 1.33);
        };
    };
    setNamedStyle<Panel>("Panel", StyleNames::BASE_DIALOG, framed(ThemeAssets::DIALOG_BASE));
    setNamedStyle<Panel>("Panel", StyleNames::BASE_DIALOG_NO_CLOSE_BUTTON, framed(ThemeAssets::ALERT));
    // The two dialog styles differ only in their minimum height, 450 against 400 scaled units.
    setNamedStyle<Panel>("Panel", StyleNames::BIG_DIALOG,
                         [this, s](Panel& panel) { applyPanelStyle(panel, 450 * s); });
    setNamedStyle<Panel>("Panel", StyleNames::DIALOG,
                         [this, s](Panel& panel) { applyPanelStyle(panel, 400 * s); });
    // The negative padding equals in size the side padding that applyPanelStyle gives a panel, so
    // inside such a panel the two cancel at the sides.
    setNamedStyle<Header>("Header", StyleNames::DIALOG_HEADER, headerStyle(-15 * s, -15 * s, 0, true));

    // Picker lists.
    setDefaultStyle<PickerList>("PickerList", [this, s](PickerList& picker) {
        auto popUps = std::make_shared<VerticalCenteredPopUpContentManager>();
        popUps->setMargin(gutterSize_);
        picker.setPopUpContentManager(popUps);
        // The choices flow in centred rows. At their minimum width of 300 and a gap of 25 scaled
        // units, two need 625 and three need 950, so the list width set below decides how many
        // share a row.
        auto layout = std::make_shared<FlowLayout>();
        layout->horizontalAlign = HorizontalAlign::Center;
        layout->verticalAlign = VerticalAlign::Middle;
        layout->gap = 25 * s;
        picker.list()->setLayout(layout);
        // Selects the list style without a background that is registered above, so the choices
        // stand on no panel colour of their own.
        picker.setCustomListStyleName(StyleNames::BET_LEVEL_LIST);
        picker.list()->customItemRendererStyleName = THEME_STYLE_NAME_PICKER_LIST_ITEM_RENDERER;
        picker.list()->setWidth(SizeConfig::STAGE_WIDTH);
    });
    // Compact variant that opens upwards as a callout. Its list is limited to 400 scaled units in
    // height, so vertical scrolling is switched on to reach the rest.
    setNamedStyle<PickerList>("PickerList", StyleNames::PICKER_LIST, [s](PickerList& picker) {
        auto popUps = std::make_shared<CalloutPopUpContentManager>();
        popUps->direction = CalloutDirection::Up;
        picker.setPopUpContentManager(popUps);
        picker.list()->verticalScrollPolicy = ScrollPolicy::On;
        picker.list()->setMaxHeight(400 * s);
        picker.list()->customItemRendererStyleName = StyleNames::PICKER_LIST_ITEM;
        picker.setCustomButtonStyleName(StyleNames::PICKER_LIST_BUTTON);
    });

    // Scrolling containers and scroll text.
    setDefaultStyle<ScrollContainer>("ScrollContainer", [this](ScrollContainer& c) { setScrollerStyles(c); });
    setNamedStyle<ScrollContainer>("ScrollContainer", THEME_STYLE_NAME_TOOLBAR_SCROLL_CONTAINER,
                                   [this](ScrollContainer& container) {
                                       setScrollerStyles(container);
                                       // A layout that the container already has is kept; the
                                       // horizontal one is only a fallback.
                                       if (!container.layout()) {
                                           auto layout = std::make_shared<HorizontalLayout>();
                                           layout->setPadding(smallGutterSize_);
                                           layout->gap = smallGutterSize_;
                                           container.setLayout(layout);
                                       }
                                       container.setMinWidth(gridSize_);
                                       container.setMinHeight(gridSize_);
                                   });
    setDefaultStyle<ScrollText>("ScrollText", [this](ScrollText& text) {
        setScrollerStyles(text);
        text.setTextFormat(scrollTextFormat_);
        text.setDisabledTextFormat(scrollTextDisabledFormat_);
        text.setPadding(gutterSize_);
        // Must come after setPadding, which covers the right side too. With a gutter of 20 and a
        // small gutter of 10, the right padding ends at 30.
        text.setPaddingRight(gutterSize_ + smallGutterSize_);
    });
}

}  // namespace velloran
