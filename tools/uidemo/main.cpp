// uidemo: one screen with every control of the UI kit in every state, styled by the demo theme:
// buttons and toggles up, hover, down and disabled (toggles on both sides), checks and radios, a tab
// bar, a button group, labels and the three layouts, a list with a selection, a grouped list with
// headers, footers and a selection, drawers with their drawer open over the content, a picker list
// and its open callout, a panel with a header, scroll text and an alert. Drawn offscreen and written
// as PNG.
//
//   uidemo [--out FILE.png]

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/Drawers.h"
#include "platform/ui/GroupedList.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/List.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PickerList.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScrollText.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/ToggleGroup.h"
#include "tools/uidemo/DemoTheme.h"

namespace {

using namespace pf::ui;
using pf::display::Quad;

// Buttons whose state the screen sets directly, so that all states show at once.
template <class Base>
struct Posed : Base {
    // Makes setState callable from outside the control. The call needs this-> because Base is a
    // template parameter: without it the compiler would not look for setState in the base class.
    void pose(ButtonState state) { this->setState(state); }
};

// With heading set, the style name is added before the label is returned, so it is already there
// when the label joins a parent.
std::shared_ptr<Label> caption(const std::string& text, bool heading = false) {
    auto l = Label::create();
    if (heading) l->styleNameList().add(Label::kAlternateStyleNameHeading);
    l->setText(text);
    return l;
}

// The layout object is configured first and then handed to the group, so each call gets its own
// layout and a gap given here affects no other row.
std::shared_ptr<LayoutGroup> row(double gap = 10) {
    auto layout = std::make_shared<HorizontalLayout>();
    layout->gap = gap;
    layout->verticalAlign = VerticalAlign::Middle;
    return LayoutGroup::create(layout);
}

std::shared_ptr<LayoutGroup> column(double gap = 8) {
    auto layout = std::make_shared<VerticalLayout>();
    layout->gap = gap;
    return LayoutGroup::create(layout);
}

// Builds a B wrapped in Posed, so that pose can be called on it, and returns it in the requested
// state. The selected argument has an effect only when B is ToggleButton or derives from it.
template <class B>
std::shared_ptr<Posed<B>> posed(const std::string& label, ButtonState state, bool selected = false) {
    auto b = std::make_shared<Posed<B>>();
    b->setLabel(label);
    // The branch is dropped at compile time for a plain Button, so B needs setIsSelected only when
    // it is a toggle.
    if constexpr (std::is_base_of_v<ToggleButton, B>) b->setIsSelected(selected);
    // Disabled goes through the enabled flag rather than pose, so that the control really is
    // disabled and not just drawn that way. The other three states leave the control enabled.
    if (state == ButtonState::Disabled) {
        b->setIsEnabled(false);
    } else {
        b->pose(state);
    }
    return b;
}

// One row of the state table: a caption, then one control for each of the four states, labelled
// with the name of its state. For plain buttons (toggle false) selected is ignored.
std::shared_ptr<LayoutGroup> stateRow(const std::string& title, bool toggle, bool selected) {
    auto r = row();
    auto c = caption(title);
    // A fixed caption width makes the first control start at the same x in each row, so the states
    // line up in columns however long the title is.
    c->setWidth(120);
    r->addChild(c);
    for (ButtonState s : {ButtonState::Up, ButtonState::Hover, ButtonState::Down, ButtonState::Disabled}) {
        const std::string name(toString(s));
        if (toggle) {
            r->addChild(posed<ToggleButton>(name, s, selected));
        } else {
            r->addChild(posed<Button>(name, s));
        }
    }
    return r;
}

// Puts a title above a group that uses the given layout. Only the width is fixed here; the height
// is left to the layout and the children.
std::shared_ptr<LayoutGroup> layoutSample(std::shared_ptr<Layout> layout, double width, const char* title) {
    auto group = LayoutGroup::create(std::move(layout));
    group->setWidth(width);
    group->setBackgroundSkin(Quad::create(10, 10, 0x1A1816));
    const uint32_t colours[] = {0xF80212, 0xFEC62E, 0x2EB84A, 0x2F6FBF, 0xB04FCF, 0xE5E5E5};
    // Uneven sizes make alignment visible. Widths run 20, 26, 32, 20, 26, 32 (156 in all) and
    // heights alternate 14 and 19 (99 in all).
    for (int i = 0; i < 6; ++i) group->addChild(Quad::create(20 + 6 * (i % 3), 14 + 5 * (i % 2), colours[i]));
    auto c = column(4);
    c->addChild(caption(title));
    c->addChild(group);
    return c;
}

}  // namespace

// Sets up context, fonts, theme and stage in that order, builds the screen, renders it and saves
// it. Returns 0 on success or --help, 2 for bad arguments and 1 when the context, the fonts or the
// PNG fail.
int main(int argc, char** argv) {
    static constexpr const char* kUsage = "usage: uidemo [--out FILE.png]\n";
    std::string out = "uidemo.png";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The value is taken as it stands, so "--out --help" names a file "--help". An --out at
        // the end with no value falls through to the usage error, and when the option is repeated
        // the last one wins.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    auto context = pf::gfx::GraphicsContext::create({1024, 768, "uidemo", true, false});
    if (!context) {
        std::fprintf(stderr, "uidemo: no graphics context: %s\n", context.error().c_str());
        return 1;
    }
    // gl owns the context until main returns. It is declared before the renderer and the controls,
    // and locals are destroyed in reverse order, so those go while the context still exists.
    auto gl = std::move(*context);
    pf::gfx::Renderer renderer;
    if (auto st = pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR); !st) {
        std::fprintf(stderr, "uidemo: fonts: %s\n", st.error().c_str());
        return 1;
    }
    // Must come after the context, which the theme needs, and before the first control is made, so
    // that the whole screen is built with this theme current.
    StyleNameTheme::setCurrent(uidemo::makeDemoTheme());
    auto stage = std::make_shared<pf::display::Stage>(1024, 768, 0x000000);
    stage->setDrawableSize(gl->drawableWidth(), gl->drawableHeight());
    // The manager gets a raw pointer while this function keeps ownership of the stage, hence the
    // reset before the stage is disposed at the end.
    PopUpManager::getInstance().setRoot(stage.get());

    // Left column: buttons, toggles, checks, radios, tabs, button group, labels, layouts.
    auto left = column(10);
    left->setPosition(16, 12);
    left->addChild(caption("Buttons and toggles", true));
    left->addChild(stateRow("Button", false, false));
    left->addChild(stateRow("Toggle", true, false));
    left->addChild(stateRow("Toggle selected", true, true));

    left->addChild(caption("Checks and radios", true));
    auto checks = row(16);
    // Each tuple is label, selected, enabled: "Disabled on" is {true, false}, a checked box that
    // can't be used.
    for (auto [label, sel, on] :
         std::vector<std::tuple<const char*, bool, bool>>{{"Enable sound", true, true},
                                                          {"Enable music", false, true},
                                                          {"Disabled on", true, false},
                                                          {"Disabled off", false, false}}) {
        auto c = Check::create();
        c->setLabel(label);
        c->setIsSelected(sel);
        c->setIsEnabled(on);
        checks->addChild(c);
    }
    left->addChild(checks);
    auto radios = row(16);
    // The row draws the radios and the group ties their selection together, so each radio is added
    // to both.
    auto group = std::make_shared<ToggleGroup>();
    for (const char* label : {"Low", "Medium", "High"}) {
        auto r = Radio::create();
        r->setLabel(label);
        radios->addChild(r);
        group->addItem(r);
    }
    // Set once the items are in, as the index refers to them: 1 is "Medium".
    group->setSelectedIndex(1);
    left->addChild(radios);

    left->addChild(caption("Tab bar and button group", true));
    auto tabs = TabBar::create();
    tabs->setDataProvider({"Profile", "Tournaments", "Settings"});
    tabs->setSelectedIndex(1);
    tabs->setWidth(480);
    left->addChild(tabs);
    auto buttons = ButtonGroup::create();
    buttons->setDataProvider({{"CANCEL", {}, true}, {"LATER", {}, false}, {"YES", {}, true}});
    buttons->setWidth(480);
    left->addChild(buttons);

    left->addChild(caption("Labels", true));
    auto labels = row(12);
    for (auto align : {pf::text::TextAlign::Left, pf::text::TextAlign::Center, pf::text::TextAlign::Right}) {
        auto l = Label::create();
        l->setText(align == pf::text::TextAlign::Left     ? "left"
                   : align == pf::text::TextAlign::Center ? "center"
                                                          : "right");
        l->setTextAlign(align);
        // The width is wider than the words, which leaves spare room; in a label as narrow as its
        // text the three alignments would look the same.
        l->setWidth(100);
        labels->addChild(l);
    }
    auto wrapped = Label::create();
    wrapped->setText("A label that wraps its words within 150 points.");
    wrapped->setWordWrap(true);
    wrapped->setWidth(150);
    labels->addChild(wrapped);
    auto disabledLabel = Label::create();
    disabledLabel->setText("disabled");
    disabledLabel->setIsEnabled(false);
    labels->addChild(disabledLabel);
    left->addChild(labels);

    left->addChild(caption("Layouts", true));
    auto layouts = row(16);
    // The children take 156 plus five gaps of 6, which is 186; with 6 of padding at either end
    // that makes 198 of the 200 available, so centring shifts them by only 1. Bottom alignment
    // shows in the differing heights.
    auto h = std::make_shared<HorizontalLayout>();
    h->setPadding(6);
    h->gap = 6;
    h->horizontalAlign = HorizontalAlign::Center;
    h->verticalAlign = VerticalAlign::Bottom;
    layouts->addChild(layoutSample(h, 200, "horizontal, centre, bottom"));
    auto v = std::make_shared<VerticalLayout>();
    v->setPadding(6);
    // A negative gap makes neighbours overlap: the first child spans 6 to 20, so the second starts
    // at 16.
    v->gap = -4;
    v->horizontalAlign = HorizontalAlign::Right;
    layouts->addChild(layoutSample(v, 90, "vertical, gap -4"));
    // Inside the padding 98 of the 110 remain. Three children need 20 + 6 + 26 + 6 + 32 = 90 and a
    // fourth would not fit, so the six wrap into two lines of three.
    auto f = std::make_shared<FlowLayout>();
    f->setPadding(6);
    f->gap = 6;
    f->verticalGap = 6;
    f->horizontalAlign = HorizontalAlign::Center;
    layouts->addChild(layoutSample(f, 110, "flow, centred"));
    left->addChild(layouts);
    stage->addChild(left);

    // Middle: a grouped list, and drawers below the layouts.
    auto grouped = GroupedList::create();
    grouped->setDataProvider(std::make_shared<GroupedListCollection>(std::vector<GroupedListCollection::Item>{
        {{"header", "Sound"}, {"footer", "Applies at once"}, {"children", {"Music", "Effects", "Voice"}}},
        {{"header", "Account"}, {"footer", "Signed in"}, {"children", {"Profile", "Logout"}}},
    }));
    // Group index, then item index within that group, both from zero: this selects "Effects" under
    // "Sound".
    grouped->setSelectedLocation(0, 1);
    grouped->setWidth(150);
    // Starting at y 505, the list can reach 755 at most and so stays within the 768 high stage.
    grouped->setMaxHeight(250);
    grouped->setPosition(470, 505);
    stage->addChild(grouped);

    auto screen = LayoutGroup::create();
    screen->setSize(430, 96);
    screen->setBackgroundSkin(Quad::create(10, 10, 0x2F5F8F));
    auto screenText = caption("Drawers: the screen under an open drawer");
    // Starts to the right of the 130 wide menu, so the text stays readable with the left drawer
    // open.
    screenText->setPosition(150, 38);
    screen->addChild(screenText);
    auto menu = column(6);
    menu->setWidth(130);
    menu->setBackgroundSkin(Quad::create(10, 10, 0x1A1816));
    for (const char* label : {"Lobby", "Store"}) {
        auto entry = Button::create();
        entry->setLabel(label);
        menu->addChild(entry);
    }
    auto drawers = Drawers::create();
    drawers->setContent(screen);
    drawers->setLeftDrawer(menu);
    drawers->setPosition(16, 664);
    stage->addChild(drawers);
    drawers->openLeftDrawer();

    // Right column: panel, list, picker, scroll text.
    auto panel = Panel::create();
    panel->setTitle("Panel with a header");
    auto close = Button::create();
    close->setLabel("X");
    close->setMinWidth(34);
    // The lambda captures the shared pointer by value, so the button stays alive until the panel
    // asks for its header, and would be the same one if it asked again.
    panel->headerFactory = [close] {
        auto header = Header::create();
        header->setRightItems({close});
        return header;
    };
    panel->setWidth(360);
    auto panelText = Label::create();
    panelText->setText("Content of the panel, laid out by its vertical layout.");
    panelText->setWordWrap(true);
    panelText->setWidth(320);
    panel->addChild(panelText);
    auto list = List::create();
    list->setDataProvider(std::make_shared<ListCollection>(
        std::vector<ListCollection::Item>{"100", "200", "500 (selected)", "1,000"}));
    list->setSelectedIndex(2);
    list->setWidth(336);
    panel->addChild(list);
    panel->setPosition(640, 12);
    stage->addChild(panel);

    auto picker = PickerList::create();
    picker->setDataProvider(std::make_shared<ListCollection>(std::vector<ListCollection::Item>{
        {{"name", "None"}}, {{"name", "Cherry"}}, {{"name", "Bell"}}, {{"name", "Seven"}}}));
    // The items are records rather than plain strings, so the picker must be told which field to
    // show.
    picker->setLabelField("name");
    picker->setPrompt("Pick a symbol");
    auto callout = std::make_shared<CalloutPopUpContentManager>();
    callout->isModal = false;  // keep the screen under it undimmed
    picker->setPopUpContentManager(callout);
    picker->list()->setHeight(140);
    picker->setPosition(640, 560);
    stage->addChild(picker);
    auto closedPicker = PickerList::create();
    // Takes the items of the first picker but has its own selection: index 3 is "Seven".
    closedPicker->setDataProvider(picker->dataProvider());
    closedPicker->setLabelField("name");
    closedPicker->setSelectedIndex(3);
    closedPicker->setPosition(820, 560);
    stage->addChild(closedPicker);

    auto scrollText = ScrollText::create();
    scrollText->setText(
        "Scroll text: the debug console shows its lines here.\nLine two\nLine three\nLine four\n"
        "Line five\nLine six");
    scrollText->setSize(360, 90);
    scrollText->setPosition(640, 660);
    stage->addChild(scrollText);

    // Draw once so that sizes are known, then open the pop-ups over the screen.
    stage->render(renderer);
    picker->openList();
    Alert::show("Click YES to logout or CANCEL to continue playing", "Do you want to logout?",
                {{"CANCEL", {}}, {"YES", {}}}, false, false)
        ->setPosition(660, 268);
    // The pop-ups were opened after the first render, so time is stepped by 1/60 s and the stage
    // drawn again, twice, to bring them up to date before the picture is taken.
    for (int i = 0; i < 2; ++i) {
        stage->advanceTime(1.0 / 60);
        stage->render(renderer);
    }
    gl->swap();
    // After a swap the content of the back buffer can't be relied on, so the scene is drawn once
    // more before it is saved.
    stage->render(renderer);
    if (auto st = gl->savePng(out); !st) {
        std::fprintf(stderr, "uidemo: %s\n", st.error().c_str());
        return 1;
    }
    std::printf("uidemo: wrote %s\n", out.c_str());
    // Order matters: the pop-up manager lets go of the stage before it is disposed, and the
    // theme's global reference is dropped while gl is still alive, not at static destruction after
    // main.
    PopUpManager::resetForTests();
    stage->dispose();
    StyleNameTheme::setCurrent(nullptr);
    return 0;
}
