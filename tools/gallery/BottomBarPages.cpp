// The pages of the bottom bar: the bar on a 1024 x 768 screen (auto-spin running, a sale on the
// offer), on a wide 1136 x 640 one (idle, free spins), and the bet list open over it.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "asset/AssetBundleLoader.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/BalanceUpdateCause.h"
#include "common/BetLevelConfig.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/bottombar/BottomBar.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "store/Coin.h"
#include "tests/support/NullMain.h"
#include "tools/gallery/GalleryPages.h"
#include "ui/ThemedLabel.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// A promotion event with the sale on.
class GallerySale : public IEventHandler {
public:
    // Answers from the event's own feature list, so setUp switches the sale on by filling that
    // list and nothing else.
    bool isFeatureActive(const std::string& feature) const override { return sale->hasFeature(feature); }
    std::shared_ptr<PlayerEvent> event() const override { return sale; }
    // Created with the handler, so event() has an object to return from the start; callers share
    // this one and see later changes to it.
    std::shared_ptr<PlayerEvent> sale = std::make_shared<PlayerEvent>();
};

// Places the text at (x, y) and hands it to the stage alone; unlike the bars, it isn't added to
// keep.
void label(pf::display::Stage& stage, const std::string& text, double x, double y, double size,
           uint32_t colour) {
    auto field = pf::text::TextField::create(
        text, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Bold}, size,
                                      colour, 1.0});
    field->setPosition(x, y);
    stage.addChild(field);
}

// The bar of a screen of that size, standing at (x, y) of the page on a dark strip as wide as the
// screen's long side, with its caption above.
std::shared_ptr<BottomBar> barOf(pf::display::Stage& stage, Keep& keep, double x, double y,
                                 const std::shared_ptr<AssetBundleLoader>& loader, const std::string& title) {
    // One instance serves the bars of all pages and lives until the program ends, so a bar in keep
    // can go on using it after this function returns.
    static test::NullMain main;
    // Reads the UI scale, so setUp must have measured the screen before this. The bar is also
    // created ahead of the strip, whose height comes from it.
    auto bar = std::make_shared<BottomBar>(main, loader, SizeConfig::UI_SCALE_FACTOR,
                                           UIAssetsFactory::getInstance());
    // Added before the bar so that it lies behind it.
    stage.addChild(pf::display::Quad::create(SizeConfig::getLongSide(), bar->barHeight(), 0x2A2F3A));
    // The strip is the child added last, hence index numChildren() - 1; adding anything between
    // these two lines would move the wrong object.
    stage.getChildAt(stage.numChildren() - 1)->setPosition(x, y);
    bar->setPosition(x, y);
    stage.addChild(bar);
    label(stage, title, x, y - 26, 16, 0xAAAAAA);
    keep.push_back(bar);
    return bar;
}

// What a page still needs after setUp: the clock to advance and the loader for its bar.
struct Set {
    std::shared_ptr<pf::core::ManualClock> clock;
    std::shared_ptr<AssetBundleLoader> loader;
};

// The UI at the UI scale of a screen of that size, with eight bet amounts on 1,000 and a sale that
// ends two hours after the page's clock starts.
Set setUp(pf::display::Stage& stage, Keep& keep, int32_t width, int32_t height) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    // Comes before the UI is set up and before barOf reads the scale, which belongs to the screen
    // being imitated and not to the gallery's stage.
    SizeConfig::measureScreen(width, height, 132);
    setUpUi(stage, keep, clock);
    LoadedBundle ui = loadEmbedded(UIAssets::ASSET_NAME, UIAssets::UIAsset, keep);
    BetLevelConfig::setBetLevels({100, 200, 500, 1000, 2500, 5000, 10000, 25000});
    // An index from 0, not an amount: entry 3 of the list above is 1000.
    BetLevelConfig::setBetLevel(3);
    auto promotion = std::make_shared<GallerySale>();
    promotion->sale->features = {"sale"};
    // One millisecond short of two hours, 7,199,999 ms, so the time left is 1:59:59.999 at the
    // start and its hour part is already 1.
    promotion->sale->endTime = static_cast<double>(clock->wallMs()) + 2 * 3600 * 1000 - 1;
    // Installed only after the features and the end time are filled in, so nothing can read a
    // half-made sale.
    IEventHandler::install(promotion);
    // The handler, bet levels and screen measures are process-wide. Undoing them when keep lets go
    // of this entry stops a 1136 x 640 page from leaving its scale to the next one.
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [](void*) {
                    IEventHandler::install(nullptr);
                    BetLevelConfig::resetForTests();
                    SizeConfig::resetForTests();
                }));
    return {clock, ui.loader};
}

// Call this after barOf: the offer travels by signal, and a bar created later would miss it. The
// coin is complete before the dispatch and stays in keep for as long as the page does.
void showOffer(Keep& keep) {
    auto coin = std::make_shared<Coin>();
    coin->value = 1250000;
    coin->specialOffer = true;
    coin->available = true;
    coin->formattedPrice = "$4.99";
    SlotSignals::updateSpecialOffer.dispatch(coin);
    keep.push_back(coin);
}

// The bar's state is produced by sending the signals it would get in play, not by setting it
// directly. They follow barOf for the same reason as the offer, and the clock moves last.
void referencePage(pf::display::Stage& stage, Keep& keep) {
    const Set set = setUp(stage, keep, 1024, 768);
    label(stage, "Bottom bar", 20, 6, 24, 0xFFD35A);
    barOf(stage, keep, 20, 80, set.loader,
          "1024 x 768 (s = 1): auto-spin running, a spin under way, a sale on the offer, 12,500 won");
    SlotSignals::autoSpinStarted.dispatch();
    SlotSignals::preSpin.dispatch();
    SlotSignals::updateBalance.dispatch(1234567, BalanceUpdateCause::INIT);
    SlotSignals::showWinnings.dispatch(12500, 0.5);
    showOffer(keep);
    advance(*set.clock, 1100);
}

void widePage(pf::display::Stage& stage, Keep& keep) {
    // The caption's scale of 0.83 matches 640 / 768; the width alone, 1136 / 1024, would give
    // 1.11.
    const Set set = setUp(stage, keep, 1136, 640);
    label(stage, "Bottom bar, wide screen", 20, 6, 24, 0xFFD35A);
    barOf(
        stage, keep, 20, 80, set.loader,
        "1136 x 640 (s = 0.83): idle with 12 free spins on the bet; COLLECT BONUS blinking (a bonus is due)");
    SlotSignals::updateBalance.dispatch(98765, BalanceUpdateCause::INIT);
    SlotSignals::showFreespins.dispatch(pf::json::Value{{"value", 12}}, true);
    SlotSignals::hourlyBonusUpdated.dispatch(500, 0);
    showOffer(keep);
    // The blinking follows the clock, so the moment chosen here decides which phase of it is
    // drawn.
    advance(*set.clock, 1600);
}

void betsPage(pf::display::Stage& stage, Keep& keep) {
    const Set set = setUp(stage, keep, 1024, 768);
    // setUp measured a 1024 x 768 screen, but the list spreads over the gallery's real stage, so
    // that size is passed on separately, cut to whole pixels.
    SizeConfig::setStageSize(static_cast<int32_t>(stage.stageWidth()),
                             static_cast<int32_t>(stage.stageHeight()));
    label(stage, "Bet list", 20, 6, 24, 0xFFD35A);
    // At 800, not the 80 of the other pages, the bar leaves the page above it free for the list.
    auto bar = barOf(stage, keep, 20, 800, set.loader, "the BET field touched: the list over the screen");
    SlotSignals::updateBalance.dispatch(1234567, BalanceUpdateCause::INIT);
    // Opened by a direct call; no touch is dispatched, whatever the caption describes.
    bar->betLevelList()->openList();
    bar->betLevelList()->validate();
    advance(*set.clock, 300);
}

}  // namespace

// Each page calls setUp again, so screen size, bets and sale are set afresh and the order of the
// entries doesn't matter to them.
std::vector<GalleryPage> bottomBarPages() {
    return {
        {"bottom_bar", "the bottom bar at 1024 x 768, auto-spinning, with a sale on the offer",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { referencePage(stage, keep); }},
        {"bottom_bar_wide", "the bottom bar at 1136 x 640, idle with free spins and a bonus due",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { widePage(stage, keep); }},
        {"bottom_bar_bets", "the bottom bar's bet list, open",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { betsPage(stage, keep); }},
    };
}

const GalleryPageSet kBottomBarPages{"BottomBarPages", bottomBarPages};

}  // namespace velloran::gallery
