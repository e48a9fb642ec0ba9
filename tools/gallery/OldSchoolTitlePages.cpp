// The pages of the built-in titles Prism and EmberRush: each title's symbols idle and winning, its
// reels at rest and showing wins, its top banner at rest and playing, and its pay table at two bets.
// The pages build the titles as the game loader does (their own Config, the engine's own reels
// view and top banner) over the generated bundles.

#include "ReelArtPages.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "asset/GameSymbol.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "games/common/GameState.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/IReels.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/emberrush/Assets.h"
#include "games/emberrush/Config.h"
#include "games/emberrush/EmberRush.h"
#include "games/prism/Assets.h"
#include "games/prism/Config.h"
#include "games/prism/Prism.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "player/Balance.h"
#include "theme/VelloranTheme.h"

namespace velloran::gallery {

namespace {

using pf::display::Sprite;
using Keep = std::vector<std::shared_ptr<void>>;

constexpr int kGameWidth = 1280;
constexpr int kGameHeight = 720;

// What a page needs to know of a title.
struct Title {
    const char* name;  // as the page heading shows it
    const char* gameId;
    const char* symbolBundle;
    std::function<std::shared_ptr<ISlotMachineConfig>()> config;
    std::function<std::shared_ptr<OldSchoolEngine>(OldSchoolEngineParts)> engine;
    std::vector<const char*> symbolNames;  // by position in the symbol map's keys
};

Title prismTitle() {
    return {.name = "Prism",
            .gameId = "prism",
            .symbolBundle = prism::Assets::ReelSymbolsAsset,
            .config = [] { return std::make_shared<prism::Config>(); },
            .engine = [](OldSchoolEngineParts parts) { return std::make_shared<Prism>(std::move(parts)); },
            .symbolNames = {"seven", "triple bar", "double bar", "single bar", "cherry", "blank", "2X wild",
                            "4X wild"}};
}

Title emberRushTitle() {
    return {
        .name = "EmberRush",
        .gameId = "ember_rush",
        .symbolBundle = emberrush::Assets::ReelSymbolsAsset,
        .config = [] { return std::make_shared<emberrush::Config>(); },
        .engine = [](OldSchoolEngineParts parts) { return std::make_shared<EmberRush>(std::move(parts)); },
        .symbolNames = {"burning seven (wild)", "seven", "triple bar", "double bar", "single bar", "blank"}};
}

std::shared_ptr<pf::text::TextField> text(const std::string& value, double size, uint32_t colour,
                                          bool bold = false) {
    return pf::text::TextField::create(
        value,
        pf::text::ElementFormat{pf::text::FontDescription{"Oswald", bold ? pf::text::FontWeight::Bold
                                                                         : pf::text::FontWeight::Normal},
                                size, colour, 1});
}

void heading(pf::display::Stage& stage, const std::string& title, const std::string& note) {
    auto top = text(title, 24, 0xFFD35A, true);
    top->setPosition(12, 6);
    stage.addChild(top);
    auto sub = text(note, 13, 0xAAAAAA);
    sub->setPosition(28 + top->width(), 16);
    stage.addChild(sub);
}

void services() {
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
}

// Every symbol of the title, idle on the left and winning on the right, with its id and name.
void symbolSheet(pf::display::Stage& stage, const Title& title, double x0, double y0, Keep& keep) {
    auto bundle = loadEmbedded("reelSymbols", EmbeddedAsset(title.symbolBundle), keep);
    const auto symbols = title.config()->symbols();
    const auto& ids = *symbols->keys();
    constexpr double kScale = 0.5;
    constexpr int kColumns = 4;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Symbol& symbol = *symbols->get(ids[i]);
        const double x = x0 + static_cast<double>(i % kColumns) * 235;
        const double y = y0 + static_cast<double>(i / kColumns) * 125;
        auto cell = Sprite::create();
        cell->setPosition(x, y);
        cell->addChild(pf::display::Quad::create(228, 110, 0x2A2F3A));
        stage.addChild(cell);
        auto holder = Sprite::create();
        holder->setScale(kScale);
        holder->setPosition(2, 2);
        cell->addChild(holder);
        auto idle = bundle.loader->createGameSymbol(symbol.location, symbol.bundleName, holder);
        idle->add(0, 0, "normal");
        auto winning = bundle.loader->createGameSymbol(symbol.location, symbol.bundleName, holder);
        winning->add(224, 0, "normal");
        winning->play("win", 0);
        keep.push_back(idle);
        keep.push_back(winning);
        auto name =
            text(std::to_string(ids[i]) + "  " + title.symbolNames[i] + "   (idle | win)", 13, 0xDDDDDD);
        name->setPosition(4, 90);
        cell->addChild(name);
    }
}

// The title's reels view in a panel: as built, or spun to a centre line of `line` (symbol ids per
// reel) and showing its win.
void reelsPanel(pf::display::Stage& stage, const Title& title, double x, double y, const std::string& caption,
                const std::vector<int32_t>& line, bool spin, Keep& keep) {
    OldSchoolEngineParts parts;  // silent, no banner: the page shows the reels alone
    auto engine = title.engine(parts);
    auto box = Sprite::create();
    box->setPosition(x, y);
    stage.addChild(box);
    engine->init(Sprite::create(), nullptr);
    box->addChild(engine);
    advanceClocks(0.3);
    const auto view = std::dynamic_pointer_cast<pf::display::DisplayObject>(engine->reelsView());
    view->setPosition(0, 0);
    view->setScale(0.95);
    auto label = text(caption, 15, 0xDDDDDD);
    label->setPosition(0, 288);
    box->addChild(label);
    keep.push_back(std::shared_ptr<void>(nullptr, [engine](void*) { engine->destroy(); }));
    const auto strips = engine->getReelLayouts();
    for (std::size_t r = 0; r < line.size(); ++r) {
        const auto at = std::find(strips[r].begin(), strips[r].end(), line[r]);
        engine->overrideReelStop(static_cast<int32_t>(r), static_cast<double>(at - strips[r].begin()));
    }
    if (!spin) {
        return;  // as built, on stop 0 of every reel
    }
    engine->show();
    SlotSignals::spinButtonPressed.dispatch();
    advanceClocks(3.2);  // past the longest (anticipated) spin
    engine->hide();
}

struct Panel {
    const char* caption;
    std::vector<int32_t> line;  // empty: at rest
};

void reelsPage(pf::display::Stage& stage, const Title& title, const std::vector<Panel>& panels, Keep& keep) {
    services();
    GameState::resetForTests();
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e9);
    heading(stage, title.name, "its symbols idle and winning, and its reels at rest and showing wins");
    symbolSheet(stage, title, 12, 50, keep);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        reelsPanel(stage, title, 30 + static_cast<double>(i % 2) * 770,
                   310 + static_cast<double>(i / 2) * 340, panels[i].caption, panels[i].line,
                   !panels[i].line.empty(), keep);
    }
    stage.setColor(0x14161B);
}

std::shared_ptr<DynamicTopBanner> bannerArea(pf::display::Stage& stage, const Title& title, double x,
                                             double y, double scale, const std::string& caption, Keep& keep) {
    auto frame = Sprite::create();
    frame->setPosition(x, y);
    stage.addChild(frame);
    auto area = Sprite::create();
    area->setScale(scale);
    area->setClipRect(pf::display::Rectangle{0, 0, kGameWidth, kGameHeight});
    frame->addChild(area);
    const auto config = title.config();
    area->addChild(pf::display::Quad::create(kGameWidth, kGameHeight, config->backgroundColor()));
    auto background = Sprite::create();
    area->addChild(background);
    auto reels = pf::display::Quad::create(kGameWidth * 0.6, kGameHeight * 0.55, 0x101418);
    reels->setPosition(kGameWidth * 0.2, kGameHeight * 0.25);
    area->addChild(reels);
    auto hub = std::make_shared<SlotMachineSignals>();
    auto banner = std::make_shared<DynamicTopBanner>(config, background, *hub, 1.0);
    area->addChild(banner);
    auto note = text(caption, 14, 0xDDDDDD);
    note->setPosition(0, kGameHeight * scale + 6);
    frame->addChild(note);
    keep.push_back(config);
    keep.push_back(hub);
    keep.push_back(banner);
    keep.push_back(std::shared_ptr<void>(nullptr, [banner](void*) { banner->destroy(); }));
    return banner;
}

// The banner just built, in "welcome", in a band's win (with the symbol of `index` on the line) and
// in the jackpot band.
void topBannerPage(pf::display::Stage& stage, const Title& title, const std::string& note,
                   const WinAction& band, const WinAction& jackpot, int32_t index, Keep& keep) {
    services();
    SizeConfig::measureScreen(kGameWidth, kGameHeight, 132);
    SizeConfig::setStageSize(kGameWidth, kGameHeight);
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { SizeConfig::resetForTests(); }));
    heading(stage, std::string(title.name) + " top banner", note);
    const double scale = 0.6;
    auto rest = bannerArea(stage, title, 20, 50, scale, "just built", keep);
    auto welcome = bannerArea(stage, title, 40 + kGameWidth * scale, 50, scale, "\"welcome\" 1.3 s in", keep);
    auto win = bannerArea(stage, title, 20, 80 + kGameHeight * scale, scale,
                          "\"" + band.action() + "\" band 0.35 s in", keep);
    auto top = bannerArea(stage, title, 40 + kGameWidth * scale, 80 + kGameHeight * scale, scale,
                          "\"" + jackpot.action() + "\" band 0.3 s in", keep);
    advanceClocks(0.3);
    welcome->play("welcome", 0);
    advanceClocks(1.0);
    Symbol symbol(170, 204, "s", "reelSymbols", index);
    ReelCell cells[3] = {{.row = 1, .col = 0, .symbol = &symbol},
                         {.row = 1, .col = 1, .symbol = &symbol},
                         {.row = 1, .col = 2, .symbol = &symbol}};
    ReelCell* line[3] = {&cells[0], &cells[1], &cells[2]};
    win->playWinAction(band, ReelLine(line), {0, 1, 2});
    top->playWinAction(jackpot, ReelLine(line), {0, 1, 2});
    advanceClocks(0.3);
    (void)rest;
}

void paytablePage(pf::display::Stage& stage, const Title& title, double bigBet, Keep& keep) {
    services();
    setUpTheme(keep);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          std::shared_ptr<ITheme>(std::shared_ptr<ITheme>{}, &VelloranTheme::getInstance()),
                          nullptr);
    heading(stage, std::string(title.name) + " pay table",
            "fitted to a 780 x 660 game area, priced at a bet of 100 (left) and " +
                std::to_string(int(bigBet)) + " (right)");
    auto config = title.config();
    keep.push_back(config);
    paytablesAtTwoBets(stage, title.gameId, config, 100, bigBet, keep);
}

std::vector<GalleryPage> oldSchoolTitlePages() {
    return {
        {"prism_reels", "Prism's symbols and reels at rest and winning",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             reelsPage(stage, prismTitle(),
                       {{"at rest, as the game is built", {}},
                        {"seven, 4X, seven: 50 x 4 = 200 x the bet", {1, 400, 1}},
                        {"4X, 4X, 4X: the 2,000 x jackpot line", {400, 400, 400}},
                        {"2X, cherry, blank: two cherries x 2 = 8", {200, 5, 6}}},
                       keep);
         }},
        {"prism_top_banner", "Prism's top banner at rest and playing",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             topBannerPage(stage, prismTitle(),
                           "gradient, tiles, the logo with its code-driven lights, the jackpot lights, the "
                           "brightness flash and the stars",
                           WinAction(18, true, 50, true, "winBig", 1.875, 2.5, "win3"),
                           WinAction(2000, true, 1e308, true, "jackpot", 9, 0, ""), 8, keep);
         }},
        {"prism_paytable", "Prism's pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablePage(stage, prismTitle(), 2500, keep);
         }},
        {"ember_rush_reels", "EmberRush's symbols and reels at rest and winning",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             reelsPage(stage, emberRushTitle(),
                       {{"at rest, as the game is built (32-pixel blanks between the symbols)", {}},
                        {"burning seven, seven, burning seven: 50 x the bet", {0, 1, 0}},
                        {"three burning sevens: the 150 x jackpot line", {0, 0, 0}},
                        {"burning, burning, single bar: 5 x the bet", {0, 0, 4}}},
                       keep);
         }},
        {"ember_rush_top_banner", "EmberRush's top banner at rest and playing",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             topBannerPage(stage, emberRushTitle(), "gradient, the logo and both jackpot lights: no tiles",
                           WinAction(50, true, 150, false, "winBig", 1.9, 3.3, "winBig"),
                           WinAction(150, true, 1e308, true, "jackpot", 22, 0, "jackpot"), 1, keep);
         }},
        {"ember_rush_paytable", "EmberRush's pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablePage(stage, emberRushTitle(), 2500, keep);
         }},
    };
}

const GalleryPageSet kOldSchoolTitlePages{"OldSchoolTitlePages", oldSchoolTitlePages};

}  // namespace

}  // namespace velloran::gallery
