/*
 * Sets up the look of the application once: init computes the scaled sizes, registers text styles
 * and picture slicing, installs the kit-wide defaults and then makes this theme the current one.
 * The order of its steps matters, since later ones read the scale, the texture creator and the
 * grids left by earlier ones. A single instance exists at a time; it is created on first access
 * and does nothing until init is called. Afterwards it answers lookups of fonts and formats, wraps
 * style functions so that they wait for an active application, and cleans the textures when they
 * have to be made again.
 */
#include "theme/VelloranTheme.h"

#include <cmath>
#include <stdexcept>

#include "asset/AssetBundleLoaders.h"
#include "asset/AssetFactory.h"
#include "asset/ScaledRectangle.h"
#include "asset/TextureCreator.h"
#include "common/DebugConsole.h"
#include "common/SignalingKitPopUpManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/Callout.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "theme/ButtonStyles.h"
#include "theme/FontStyles.h"
#include "theme/Fonts.h"
#include "theme/TextStyleName.h"
#include "theme/ThemeAssets.h"

namespace velloran {

namespace {

// Halves go up also below zero: 5.5 gives 6 and -2.5 gives -2, where std::round would give -3.
int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

// An empty or unknown alignment falls to left, which is what a style name without an alignment
// part ends up with.
pf::text::TextAlign parseAlign(const std::string& alignment) {
    if (alignment == "center") return pf::text::TextAlign::Center;
    if (alignment == "right") return pf::text::TextAlign::Right;
    return pf::text::TextAlign::Left;
}

// The theme's own text styles whose names follow the grammar exactly, in registration order.
constexpr const char* kRegularStyles[] = {
    "LIGHT_20_FIXED_BLACK_LEFT",        "LIGHT_22_FIXED_WHITE_CENTER",
    "LIGHT_23_FIXED_WHITE_LEFT",        "LIGHT_25_FIXED_WHITE_LEFT",
    "LIGHT_26_FIXED_WHITE_LEFT",        "LIGHT_26_FIXED_WHITE_RIGHT",
    "REGULAR_18_FIXED_LIGHT_LEFT",      "REGULAR_18_FIXED_DISABLED_LEFT",
    "REGULAR_24_FIXED_WHITE_LEFT",      "REGULAR_24_FIXED_LIGHT_LEFT",
    "REGULAR_24_FIXED_DARK_LEFT",       "REGULAR_24_FIXED_DISABLED_LEFT",
    "REGULAR_28_FIXED_DARK_LEFT",       "REGULAR_28_FIXED_LIGHT_LEFT",
    "REGULAR_28_FIXED_DISABLED_LEFT",   "REGULAR_38_FIXED_WHITE_CENTER",
    "REGULAR_60_FIXED_WHITE_LEFT",      "REGULAR_60_FIXED_WHITE_CENTER",
    "BOLD_13_FIXED_0xCCCCCC_CENTER",    "BOLD_14_FIXED_WHITE_LEFT",
    "BOLD_14_FIXED_WHITE_CENTER",       "BOLD_16_FIXED_WHITE_LEFT",
    "BOLD_16_FIXED_GREY_2_RIGHT",       "BOLD_17_FIXED_0xCCCCCC_CENTER",
    "BOLD_18_FIXED_WHITE_LEFT",         "BOLD_18_FIXED_WHITE_CENTER",
    "BOLD_18_FIXED_GREY_2_LEFT",        "BOLD_18_FIXED_DARK_YELLOW_LEFT",
    "BOLD_20_FIXED_WHITE_LEFT",         "BOLD_20_FIXED_BLACK_LEFT",
    "BOLD_24_FIXED_WHITE_CENTER",       "BOLD_24_FIXED_LIGHT_LEFT",
    "BOLD_24_FIXED_LIGHT_CENTER",       "BOLD_24_FIXED_DISABLED_LEFT",
    "BOLD_24_FIXED_RED_LEFT",           "BOLD_28_FIXED_DARK_LEFT",
    "BOLD_28_FIXED_DARK_DISABLED_LEFT", "BOLD_30_FIXED_DISABLED_LEFT",
    "BOLD_32_FIXED_WHITE_LEFT",         "BOLD_32_FIXED_YELLOW_LEFT",
    "BOLD_32_FIXED_DARK_YELLOW_LEFT",   "BOLD_32_FIXED_0xD9FF8C_CENTER",
    "BOLD_32_FIXED_0xFFF2C2_CENTER",    "BOLD_36_FIXED_LIGHT_LEFT",
    "BOLD_42_FIXED_DARK_GREY_LEFT",     "BOLD_42_FIXED_0x9966FF_LEFT",
    "BOLD_45_FIXED_WHITE_LEFT",         "BOLD_45_FIXED_YELLOW_CENTER",
    "BOLD_48_FIXED_WHITE_LEFT",         "BOLD_60_FIXED_YELLOW_LEFT",
    "BOLD_112_FIXED_WHITE_LEFT",        "ALT_REGULAR_30_FIXED_BLACK_LEFT",
    "ALT_REGULAR_32_FIXED_YELLOW_LEFT", "ALT_REGULAR_38_FIXED_DISABLED_LEFT",
    "HEAVY_16_FIXED_0xE9F3C6_CENTER",   "HEAVY_20_FIXED_ALMOST_BLACK_CENTER",
    "HEAVY_20_FIXED_WHITE_CENTER",      "HEAVY_24_FIXED_WHITE_LEFT",
    "HEAVY_27_FIXED_BLACK_LEFT",        "HEAVY_27_FIXED_WHITE_CENTER",
    "HEAVY_36_FIXED_0x373737_LEFT",     "HEAVY_48_FIXED_WHITE_CENTER",
    "DIGITAL_20_FIXED_RED_LEFT",        "DIGITAL_20_FIXED_0x390101_LEFT",
    "DIGITAL_32_FIXED_RED_LEFT",        "DIGITAL_32_FIXED_0x390101_LEFT",
    "DIGITAL_38_FIXED_RED_LEFT",
};

// The theme's own text styles whose names do not say all of their values.
struct TextStyleRow {
    // The text fields point to literals, so the table can be constexpr and needs no set-up at run
    // time.
    const char* name;
    const char* kind;
    double size;
    uint32_t colour;
    const char* align;
};
// Some of these names would not parse, such as MEDIUM_18_GREY, as GREY alone is no palette word.
// Others would parse to something else: MEDIUM_24_WHITE names no alignment and would come out
// left, while its row says centre.
constexpr TextStyleRow kIrregularStyles[] = {
    {"MEDIUM_18_WHITE", Fonts::MEDIUM, 18, 0xFFFFFF, "center"},
    {"MEDIUM_18_GREY", Fonts::MEDIUM, 18, 0xCCCCCC, "center"},
    {"MEDIUM_18_DARK_GREY", Fonts::MEDIUM, 18, 0x333333, "center"},
    {"MEDIUM_24_WHITE", Fonts::MEDIUM, 24, 0xFFFFFF, "center"},
    {"MEDIUM_26_WHITE", Fonts::MEDIUM, 26, 0xFFFFFF, "center"},
    {"MEDIUM_32_WHITE", Fonts::MEDIUM, 32, 0xFFFFFF, "center"},
    {"MEDIUM_32_BLACK", Fonts::MEDIUM, 32, 0x000000, "center"},
    {"MEDIUM_32_DARK_GREY", Fonts::MEDIUM, 32, 0x333333, "center"},
    {"MEDIUM_48_BLACK", Fonts::MEDIUM, 48, 0x000000, "center"},
    {"BOLD_24_DARK", Fonts::BOLD, 24, 0x1A1816, "left"},
    {"BOLD_24_DARK_DISABLED", Fonts::BOLD, 24, 0x383430, "left"},
    {"BOLD_30_WHITE", Fonts::BOLD, 30, 0xFFFFFF, "left"},
    {"BOLD_30_0xB3C4CC", Fonts::BOLD, 30, 0xB3C4CC, "left"},
    {"BOLD_32_0xE0F6FF", Fonts::BOLD, 32, 0xE0F6FF, "center"},
    // Right-aligned once the second list has registered it again.
    {"BOLD_42_DARK_GREY", Fonts::BOLD, 42, 0x333333, "center"},
    {"ALT_REGULAR_38_FIXED_WHITE_LEFT", Fonts::ALT_REGULAR, 38, 0xFFFFFF, "center"},
    {"HEAVY_42_WHITE", Fonts::HEAVY, 42, 0xFFFFFF, "center"},
    {"HEAVY_48_0xFFAE04", Fonts::HEAVY, 48, 0xFFAE04, "center"},
    {"DIGITAL_38_FIXED_0x39010_LEFT", Fonts::DIGITAL, 38, 0x390101, "left"},
    {"DIGITAL_48_RED", Fonts::DIGITAL, 48, 0xF80212, "left"},
    {"DIGITAL_48_DARK_RED", Fonts::DIGITAL, 48, 0x250602, "left"},
};

}  // namespace

// A shared flag is tested rather than instance_, which is still empty while instancePtr is
// constructing the object. The flag also catches a theme built directly next to the shared one.
VelloranTheme::VelloranTheme() {
    if (constructed_) {
        throw std::logic_error(SINGLETON_ERROR);
    }
    constructed_ = true;
}

VelloranTheme::~VelloranTheme() {
    // Revoked first, so that styling still waiting for the application to become active finds the
    // token dead and does not use this theme.
    guard_.revoke();
    constructed_ = false;
}

// The reference is good until resetForTests drops the instance, so do not keep it beyond that.
VelloranTheme& VelloranTheme::getInstance() {
    return *instancePtr();
}

// Creates the theme without initialising it; init needs the bundle loaders and is a separate call.
std::shared_ptr<VelloranTheme> VelloranTheme::instancePtr() {
    if (!instance_) {
        instance_ = std::make_shared<VelloranTheme>();
    }
    return instance_;
}

void VelloranTheme::resetForTests() {
    // Takes the theme out of the kit before it is released, and leaves a different current theme
    // alone.
    if (instance_ && pf::ui::StyleNameTheme::current() == instance_.get()) {
        pf::ui::StyleNameTheme::setCurrent(nullptr);
    }
    instance_.reset();
    // The grids are static and outlive the instance, so the scaled values of the last init have to
    // be undone by hand.
    BUTTON_SCALE9_GRID = BUTTON_SCALE9_GRID_1;
    COLORED_BUTTON_GRID = COLORED_BUTTON_GRID_1;
    SMALL_BUTTON_GRID = SMALL_BUTTON_GRID_1;
    pf::ui::Alert::setAlertFactory(nullptr);
    pf::ui::Callout::stagePadding = 0;
    alertButtonFactory = nullptr;
}

// Call it on the shared instance. Step 13 asks instancePtr for the theme, and for a separately
// built one that would try to construct a second and throw.
void VelloranTheme::init(const AssetBundleLoaders& bundleLoaders) {
    if (initialized_) {
        return;
    }
    // Set before the work starts, so a call made from within one of the steps returns at once.
    // Later calls are ignored even when they bring other loaders.
    initialized_ = true;
    // 1. Every alert's buttons come from the theme's alert button factory.
    pf::ui::Alert::setAlertFactory([] {
        auto alert = pf::ui::Alert::create();
        alert->buttonGroupFactory = [] {
            auto group = pf::ui::ButtonGroup::create();
            group->buttonFactory = [] {
                // The static factory is read when a button is made, not here, so one assigned
                // later still counts. While it is empty, alerts get the kit's plain button.
                return alertButtonFactory ? alertButtonFactory() : pf::ui::Button::create();
            };
            return group;
        };
        return alert;
    });
    // 2. Pop-ups go through the signalling manager (unless the shell installed it already).
    if (dynamic_cast<SignalingKitPopUpManager*>(&pf::ui::PopUpManager::getInstance()) == nullptr) {
        // The result is stored, so popUpManager_ stays unset when the shell's manager is already
        // in place.
        popUpManager_ = SignalingKitPopUpManager::install();
    }
    // 3.
    scale_ = SizeConfig::UI_SCALE_FACTOR;
    // 4. Making the texture creator subscribes it to context re-creation, before the theme.
    assetFactory_ = AssetFactory::create(bundleLoaders.getTheme(), ThemeAssets::THEME_ASSET_NAME, 1);
    // Taken from the factory so that both work on one texture cache. It must be set before the
    // slicing step and before ButtonStyles, whose constructor takes it over.
    textureCreator_ = assetFactory_->textureCreator();
    // 5. Scaled from the scale-1 grids, so that a second theme (tests) does not scale twice.
    BUTTON_SCALE9_GRID = ScaledRectangle(BUTTON_SCALE9_GRID_1.x, BUTTON_SCALE9_GRID_1.y,
                                         BUTTON_SCALE9_GRID_1.width, BUTTON_SCALE9_GRID_1.height, scale_);
    // Like the other two, this grid must be final before registerSlicing, which passes it to the
    // texture creator.
    COLORED_BUTTON_GRID = ScaledRectangle(COLORED_BUTTON_GRID_1.x, COLORED_BUTTON_GRID_1.y,
                                          COLORED_BUTTON_GRID_1.width, COLORED_BUTTON_GRID_1.height, scale_);
    SMALL_BUTTON_GRID = ScaledRectangle(SMALL_BUTTON_GRID_1.x, SMALL_BUTTON_GRID_1.y,
                                        SMALL_BUTTON_GRID_1.width, SMALL_BUTTON_GRID_1.height, scale_);
    // 6-8.
    computeDimensions();
    // Has to exist before initFonts, which calls its init as the last step.
    fontStyles_ = std::make_unique<FontStyles>(*this);
    initFonts();
    // 9-10.
    registerSlicing();
    // Constructing it registers nothing; it just picks up the factory and the creator, which is
    // why it comes after step 4.
    buttonStyles_ = std::make_unique<ButtonStyles>(*this);
    // 11-12.
    setKitGlobals();
    // Running without a stage is allowed: the background colour and the context listener below are
    // then skipped.
    if (pf::display::Stage* stage = pf::display::Stage::current()) {
        stage->setColor(PRIMARY_BACKGROUND_COLOR);
    }
    // 13. Controls are styled by this theme from here on.
    pf::ui::StyleNameTheme::setCurrent(instancePtr());
    // Comes late because the styles rely on the fonts, the slicing and the ButtonStyles object
    // made above.
    initStyleProviders();
    // 14-15.
    if (pf::display::Stage* stage = pf::display::Stage::current()) {
        // Added after the texture creator has subscribed in step 4, so the creator's own handler
        // runs ahead of this one.
        connections_ += stage->onContextCreated.add([this] { onContextCreated(); });
    }
    connections_ += SlotSignals::themeAssetsOverride.add([this] { onThemeAssetsOverride(); });
    // 16.
    UpstartSignals::themeLoaded.dispatch();
}

// Needs scale_ and must run before setKitGlobals, which uses the small gutter. At scale 0.5 the
// grid is 44, the gutter 11, the small gutter 5.5 rounded to 6 and the pop-up width 276.
void VelloranTheme::computeDimensions() {
    const double s = scale_;
    gridSize_ = roundHalfUp(88 * s);
    gutterSize_ = roundHalfUp(22 * s);
    smallGutterSize_ = roundHalfUp(11 * s);
    extraSmallGutterSize_ = roundHalfUp(2 * s);
    controlSize_ = roundHalfUp(58 * s);
    popUpFillSize_ = roundHalfUp(552 * s);
    // Cut off instead of rounded, unlike the sizes above: at scale 0.333 the product 66.6 gives
    // 66, not 67.
    buttonMinWidth_ = static_cast<int>(std::trunc(200 * s));
}

// Whole sizes come out for fractional scales too: 13 at scale 0.5 is 6.5 and becomes 7.
int VelloranTheme::getScaledFontSize(double size) const {
    return roundHalfUp(size * scale_);
}

// Binds the font kinds first and then registers three lists: the styles read from their names, the
// irregular rows and those of FontStyles. Where a name occurs twice the later list wins, so the
// order must stay.
void VelloranTheme::initFonts() {
    // The device's sans-serif face: the text engine's first registered font stands for it.
    const pf::text::FontDescription sans{"_sans"};
    scrollTextFormat_ = {sans, static_cast<double>(getScaledFontSize(24)), LIGHT_TEXT_COLOR, 1.0};
    scrollTextDisabledFormat_ = {sans, static_cast<double>(getScaledFontSize(24)), DISABLED_TEXT_COLOR, 1.0};

    using pf::text::FontWeight;
    // Must be filled before the first createFontStyle below, which copies the font out of this
    // map. Medium, heavy and light are font families of their own with normal weight, not weights
    // of the regular family.
    fonts_ = {
        {Fonts::REGULAR, {"Oswald", FontWeight::Normal}},
        {Fonts::MEDIUM, {"Oswald Medium", FontWeight::Normal}},
        {Fonts::BOLD, {"Oswald", FontWeight::Bold}},
        {Fonts::HEAVY, {"Oswald Heavy", FontWeight::Normal}},
        {Fonts::LIGHT, {"Oswald Light", FontWeight::Normal}},
        {Fonts::ALT_REGULAR, {"Francois One", FontWeight::Normal}},
        {Fonts::ALT_BOLD, {"Bebas Neue", FontWeight::Bold}},
        {Fonts::DIGITAL, {"Let's go Digital", FontWeight::Normal}},
        {Fonts::ROBOTO_BOLD, {"Roboto Bold", FontWeight::Normal}},
        {Fonts::ROBOTO_BLACK, {"Roboto Black", FontWeight::Bold}},
    };

    for (const char* name : kRegularStyles) {
        const std::optional<TextStyleName> parts = TextStyleName::parse(name);
        // A mistyped name in the table stops the start-up here instead of leaving a style quietly
        // unregistered.
        if (!parts) {
            throw std::logic_error(std::string("text style name out of the grammar: ") + name);
        }
        createFontStyle(name, parts->kind, getScaledFontSize(parts->size), parts->colour, parts->alignment);
    }
    for (const TextStyleRow& row : kIrregularStyles) {
        createFontStyle(row.name, row.kind, getScaledFontSize(row.size), row.colour, row.align);
    }
    // Kept last: it turns BOLD_42_DARK_GREY, for one, from centred to right-aligned.
    fontStyles_->init();
}

// Tells whether a name has been registered through createFontStyle, whichever list it came from.
bool VelloranTheme::hasTextFormat(const std::string& styleName) {
    return elementFormats_.count(styleName) != 0;
}

// Records a style twice: as a function that sets up labels carrying the name, and as a format for
// code that asks for it by name. The size is taken as final, so callers apply getScaledFontSize
// first.
void VelloranTheme::createFontStyle(const std::string& styleName, const std::string& fontKind, double size,
                                    double colour, const std::string& alignment, double alpha, double scale) {
    // -1 stands for no further scaling. Another factor multiplies the size without rounding: 25
    // with 0.5 gives 12.5.
    if (scale != -1) {
        size *= scale;
    }
    pf::text::ElementFormat format;
    // An unknown kind is not an error: the format keeps its default font description.
    if (const auto font = fonts_.find(fontKind); font != fonts_.end()) {
        format.fontDescription = font->second;
    }
    format.fontSize = size;
    // Goes through a signed 64-bit integer because converting a negative double straight to an
    // unsigned type is undefined. The mask keeps the low 24 bits, so 0xFFCCCCCC becomes 0xCCCCCC
    // and -1 becomes 0xFFFFFF.
    format.color = static_cast<uint32_t>(static_cast<int64_t>(colour)) & 0xFFFFFF;
    format.alpha = alpha;
    const pf::text::TextAlign align = parseAlign(alignment);
    // The format and the alignment are copied into the function, so it does not depend on the maps
    // or on this call's arguments afterwards.
    getStyleProviderForKind("Label").setFunctionForStyleName(
        styleName, pf::ui::styleFunction<pf::ui::Label>([format, align](pf::ui::Label& label) {
            label.setElementFormat(format);
            label.setTextAlign(align);
        }));
    // Assignment replaces an earlier entry, in step with the label function above. The alignment
    // is not part of the format and is known to the label function alone.
    elementFormats_[styleName] = format;
}

// Returns a copy, so a caller may change it without touching the registered style.
std::optional<pf::text::ElementFormat> VelloranTheme::getElementFormat(const std::string& styleName) const {
    const auto found = elementFormats_.find(styleName);
    if (found == elementFormats_.end()) return std::nullopt;
    return found->second;
}

// Looks in the map filled by initFonts and gives nullopt before that or for an unknown kind.
std::optional<pf::text::FontDescription> VelloranTheme::fontFor(const std::string& fontKind) const {
    const auto found = fonts_.find(fontKind);
    if (found == fonts_.end()) return std::nullopt;
    return found->second;
}

// Tells the texture creator which parts of a picture may stretch. It runs after the static grids
// are scaled, and the names have to be the ones later used to fetch the pictures.
void VelloranTheme::registerSlicing() {
    TextureCreator& creator = *textureCreator_;
    const auto nine = [&](const char* name, const pf::display::Rectangle& grid) {
        creator.createScale9TexturesData(name, grid);
    };
    for (const char* name : {ThemeAssets::DEFAULT_BUTTON, ThemeAssets::DEFAULT_BUTTON_DOWN,
                             ThemeAssets::DEFAULT_BUTTON_DISABLED}) {
        nine(name, BUTTON_SCALE9_GRID);
    }
    // The pressed and selected pictures use the grid of their idle one, so the borders stay put
    // when the state changes.
    for (const char* name :
         {ThemeAssets::SPIN_BUTTON_UP, ThemeAssets::SPIN_BUTTON_DOWN, ThemeAssets::SPIN_BUTTON_SELECTED,
          ThemeAssets::OFFER_BUTTON, ThemeAssets::OFFER_BUTTON_DOWN, ThemeAssets::WHITE_BUTTON,
          ThemeAssets::WHITE_BUTTON_DOWN, ThemeAssets::GOLD_BUTTON, ThemeAssets::GOLD_BUTTON_DOWN}) {
        nine(name, COLORED_BUTTON_GRID);
    }
    for (const char* name : {ThemeAssets::INVISIBLE_BUTTON, ThemeAssets::SMALL_BUTTON}) {
        nine(name, SMALL_BUTTON_GRID);
    }
    const double s = scale_;
    // The rectangle is the stretchable middle: it starts at 3, 3 and is 154 by 38 before scaling,
    // and what lies around it keeps its size.
    nine(ThemeAssets::PICKER_ITEM, ScaledRectangle(3, 3, 154, 38, s));
    nine(ThemeAssets::TAB_INACTIVE, ScaledRectangle(12, 12, 23, 27, s));
    nine(ThemeAssets::TAB_BLUE, ScaledRectangle(12, 12, 23, 27, s));
    nine(ThemeAssets::TAB_DIALOG_BASE, ScaledRectangle(51, 63, 14, 69, s));
    nine(ThemeAssets::TAB_DIALOG_INNER, ScaledRectangle(24, 5, 14, 16, s));
    nine(ThemeAssets::DIALOG_BASE, ScaledRectangle(64, 64, 128, 128, s));
    nine(ThemeAssets::ALERT, ScaledRectangle(64, 64, 128, 128, s));
    // Three-slice regions are in bundle units; the set scales them by the loader's texture scale.
    creator.createScale3TexturesData(ThemeAssets::GREEN_ROUND_BUTTON, 77, 73);
    // The same regions as the idle picture, so the ends of the button do not shift when it is
    // pressed.
    creator.createScale3TexturesData(ThemeAssets::GREEN_ROUND_BUTTON_DOWN, 77, 73);
    creator.createScale3TexturesData(ThemeAssets::BLUE_ROUND_BUTTON, 68, 92);
    creator.createScale3TexturesData(ThemeAssets::BLUE_ROUND_BUTTON_DOWN, 68, 92);
    creator.createScale3TexturesData(ThemeAssets::FB_CONNECT_BUTTON, 169, 4);
    // Unlike the round buttons, the pressed picture has regions of its own here, so do not merge
    // it with the line above.
    creator.createScale3TexturesData(ThemeAssets::FB_CONNECT_BUTTON_DOWN, 168, 2);
    creator.createScale3TexturesData(ThemeAssets::FB_CONNECT_BUTTON_MAIN, 174, 13);
}

// Uses smallGutterSize_, so computeDimensions must have run; before that the padding would not be
// the scaled one.
void VelloranTheme::setKitGlobals() {
    // The kit's text renderer and editor are already the platform text engine's; what is left to set
    // is the modal overlay and the callout's padding.
    pf::ui::PopUpManager::setDefaultOverlayFactory([] {
        // A new quad is made on each call, so overlays of stacked pop-ups do not share a display
        // object. Nothing is captured, which lets the factory outlive the theme.
        auto overlay = pf::display::Quad::create(100, 100, MODAL_OVERLAY_COLOR);
        overlay->setAlpha(MODAL_OVERLAY_ALPHA);
        return overlay;
    });
    pf::ui::Callout::stagePadding = smallGutterSize_;
}

// Wraps a style function so that it runs at once while the application is active and is put off
// otherwise. The wrapper may be called for many controls, so `fn` is copied into each postponed
// call rather than moved.
pf::ui::StyleFunction VelloranTheme::applyStyle(pf::ui::StyleFunction fn) const {
    return [fn = std::move(fn), theme = guard_.token()](pf::ui::Control& control) {
        // A disposed control is skipped at once, whether the application is active or not.
        if (control.disposed()) return;
        pf::runtime::Runtime& runtime = pf::runtime::Runtime::instance();
        if (runtime.isActive()) {
            fn(control);
            return;
        }
        // Held weakly: a control disposed or gone before the app is active again is not styled.
        std::weak_ptr<pf::display::DisplayObject> weak = control.weak_from_this();
        // Expired at this point means that no shared pointer owns the control. It could not be
        // checked later, so it is not queued.
        if (weak.expired()) return;
        runtime.runWhenActive([weak, fn, theme] {
            const auto object = weak.lock();
            // Things may have changed during the wait, so the theme, the object and its disposal
            // are tested again. The theme comes into it because `fn` may use it.
            if (!theme.alive() || !object || object->disposed()) return;
            // The cast is sound because the weak pointer was taken from a Control.
            fn(static_cast<pf::ui::Control&>(*object));
        });
    };
}

void VelloranTheme::onContextCreated() {
    // The texture creator has cleaned already (it listens from its construction, before the theme).
    DebugConsole::getInstance().debug("Recreating textures");
    // Cleaned before the signal goes out, so that listeners fetching pictures in response do not
    // get the old ones.
    textureCreator_->clean();
    SlotSignals::themeRecreatedTextures.dispatch();
}

// Follows the same order as onContextCreated, clean and then announce, but is started by a signal
// rather than by the stage, so it works without a stage as well.
void VelloranTheme::onThemeAssetsOverride() {
    DebugConsole::getInstance().debug("Overriding textures");
    textureCreator_->clean();
    SlotSignals::themeRecreatedTextures.dispatch();
}

// Called once from init, after this theme has become the current one.
void VelloranTheme::initStyleProviders() {
    initButtonStyles();
    initContainerStyles();
}

}  // namespace velloran
