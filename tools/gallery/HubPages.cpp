// The pages of the game screen's bars: the top bar with its level bar at two screen sizes.
#include <memory>
#include <string>
#include <vector>

#include "asset/UIAssets.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/TopBar.h"
#include "games/common/MessageBar.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "player/Balance.h"
#include "tools/gallery/GalleryPages.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

struct Screen {
    int32_t width;
    int32_t height;
    double shown;  // how much of the screen's height the page shows, in pixels of that screen
    double zoom;   // the page draws the screen at this size
};

// The top strip of one screen: a dark game area clipped to the part shown, with a caption above.
std::shared_ptr<pf::display::Sprite> screenStrip(pf::display::Stage& stage, const Screen& screen, double x,
                                                 double y, const std::string& title) {
    auto heading = pf::text::TextField::create(
        title, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Normal}, 14,
                                       0xCCCCCC, 1.0});
    heading->setPosition(x, y - 20);
    stage.addChild(heading);
    auto strip = pf::display::Sprite::create();
    strip->setPosition(x, y);
    strip->setScale(screen.zoom);
    strip->addChild(pf::display::Quad::create(screen.width, screen.shown, 0x2B3A55));
    strip->setClipRect(pf::display::Rectangle{0, 0, static_cast<double>(screen.width), screen.shown});
    stage.addChild(strip);
    return strip;
}

// Sets the screen metrics for that screen, as the app does at start.
void measure(const Screen& screen) {
    SizeConfig::measureScreen(screen.width, screen.height, 132);
    SizeConfig::setStageSize(screen.width, screen.height);
}

// A guest at level 12, 62 % of the way to level 13, on the reference screen and on a 16:9 wide
// screen of the same height, and the level-up message over the bar on the reference screen. The
// theme's text sizes follow the one UI scale of the run, so both screens keep the short side 768.
void topBarPage(pf::display::Stage& stage, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) {
        SizeConfig::resetForTests();
        ClientConfig::resetForTests();
    }));
    caption(stage, "Top bar",
            "level bar (level 12 at 62 %) and connect button at two screen sizes; the level-up message");
    LoadedBundle ui = loadEmbedded(UIAssets::ASSET_NAME, UIAssets::UIAsset, keep);
    ClientConfig::guest = true;

    const Screen reference{1024, 768, 130, 1};
    const Screen wide{1366, 768, 130, 1};
    std::vector<std::shared_ptr<TopBar>> bars;
    auto addBar = [&](const Screen& screen, const std::shared_ptr<pf::display::Sprite>& strip) {
        auto bar = std::make_shared<TopBar>(ui.loader, SizeConfig::UI_SCALE_FACTOR, nullptr);
        bar->populate(nullptr);
        strip->addChild(bar);
        keep.push_back(bar);
        bars.push_back(bar);
        (void)screen;
        return bar;
    };

    measure(wide);
    addBar(wide, screenStrip(stage, wide, 40, 270,
                             "1366 x 768, a wide screen: the connect button keeps to the right edge"));
    measure(reference);
    addBar(reference, screenStrip(stage, reference, 40, 80, "1024 x 768, the reference screen"));
    auto withMessage =
        screenStrip(stage, reference, 40, 470, "1024 x 768, the level-up message over the bar");
    addBar(reference, withMessage);
    auto messageBar = MessageBar::create(SizeConfig::getLongSide());
    withMessage->addChild(messageBar);
    keep.push_back(messageBar);

    SlotSignals::updateNextLevelBonus.dispatch(11, 20000, 0.8, 0, 0, 0);
    advance(*clock, 1000);
    SlotSignals::levelUp.dispatch(12, 25000);
    SlotSignals::updateNextLevelBonus.dispatch(12, 25000, 0.62, 0, 0, 0);
    advance(*clock, 1600);

    // The balance display the hub's balance factory makes (the bottom bar shows it in the app).
    Balance::currentBalance()->set(1234567);
    auto balance = BalanceContainerFactory::getInstance().createBalanceContainerWithCurrentBalance();
    balance->setPosition(40, 680);
    stage.addChild(balance);
    keep.push_back(balance);
    auto note = pf::text::TextField::create(
        "balance display of the hub's factory",
        pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Normal}, 14,
                                0xCCCCCC, 1.0});
    note->setPosition(40, 660);
    stage.addChild(note);
}

}  // namespace

std::vector<GalleryPage> hubPages() {
    return {
        {"top_bar", "the top bar with the level bar at two screen sizes and the level-up message",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { topBarPage(stage, keep); }},
    };
}

const GalleryPageSet kHubPages{"HubPages", hubPages};

}  // namespace velloran::gallery
