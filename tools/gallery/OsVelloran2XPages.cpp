#include "GalleryPages.h"
#include "ReelArtPages.h"

#include <algorithm>
#include <string>

#include "asset/AssetBundle.h"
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
#include "games/common/paytable/DynamicPaytable.h"
#include "games/common/reels/IReels.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/osvelloran2x/Assets.h"
#include "games/osvelloran2x/Config.h"
#include "games/osvelloran2x/OldSchoolVelloran2X.h"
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

constexpr const char* kSymbolNames[] = {
    "2X wild",           "red seven",          "white seven",      "blue seven",
    "triple bar (blue)", "double bar (white)", "single bar (red)", "blank"};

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

// Every symbol of both symbol bundles, idle above and winning below, with its name.
void symbolSheet(pf::display::Stage& stage, double x0, double y0, Keep& keep) {
    auto p1 = loadEmbedded("reelSymbols1", EmbeddedAsset(osvelloran2x::Assets::ReelSymbolsAsset1), keep);
    auto p2 = loadEmbedded("reelSymbols2", EmbeddedAsset(osvelloran2x::Assets::ReelSymbolsAsset2), keep);
    const auto symbols = osvelloran2x::Config().symbols();
    constexpr double kScale = 0.5;
    constexpr int kColumns = 4;
    for (int32_t id = 0; id < 8; ++id) {
        const Symbol& symbol = *symbols->get(id);
        const auto& loader = symbol.bundleName == "reelSymbols1" ? p1.loader : p2.loader;
        const double x = x0 + (id % kColumns) * 225;
        const double y = y0 + (id / kColumns) * 134;
        auto cell = Sprite::create();
        cell->setPosition(x, y);
        cell->addChild(pf::display::Quad::create(218, 126, 0x2A2F3A));
        stage.addChild(cell);
        auto holder = Sprite::create();
        holder->setScale(kScale);
        holder->setPosition(2, 2);
        cell->addChild(holder);
        auto idle = loader->createGameSymbol(symbol.location, symbol.bundleName, holder);
        idle->add(0, 0, "normal");
        auto winning = loader->createGameSymbol(symbol.location, symbol.bundleName, holder);
        winning->add(224, 0, "normal");
        winning->play("win", 0);
        keep.push_back(idle);
        keep.push_back(winning);
        auto name = text(std::to_string(id) + "  " + kSymbolNames[id] + "   (idle | win)", 13, 0xDDDDDD);
        name->setPosition(4, 106);
        cell->addChild(name);
    }
}

// The title's reels view in a panel of the page: as built, or spun to a centre line of `line` (symbol
// ids per reel) and showing its win.
void reelsPanel(pf::display::Stage& stage, double x, double y, const std::string& caption,
                const std::vector<int32_t>& line, bool spin, Keep& keep, double after = 2.3) {
    OldSchoolEngineParts parts;  // silent, no banner: the page shows the reels alone
    auto engine = std::make_shared<OldSchoolVelloran2X>(parts);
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
    advanceClocks(after);
    engine->hide();
}

void titleReelsPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    services();
    GameState::resetForTests();
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e9);
    heading(stage, "OldSchoolVelloran2X",
            "its 8 symbols idle and winning (the bars count by colour), and its reels: at rest, a 2X win, "
            "the jackpot line and an anticipated third reel");
    symbolSheet(stage, 12, 50, keep);
    reelsPanel(stage, 930, 36, "at rest, as the game is built", {}, false, keep);
    reelsPanel(stage, 30, 350, "red seven, 2X, blue seven: 150 x 2 = 300 x the bet, lit frames", {1, 0, 3},
               true, keep);
    reelsPanel(stage, 800, 350, "2X, 2X, 2X: the 750 x jackpot line", {0, 0, 0}, true, keep);
    reelsPanel(stage, 800, 668, "single, double, triple bar: 30 x the bet", {6, 5, 4}, true, keep);
    // Last: it leaves its reels spinning, which no later spin could start beside.
    // Reels 1 and 2 stop at 1.1 and 1.45 s; reel 3 runs on to 2.2 s on an anticipated line.
    reelsPanel(stage, 30, 668, "red seven, white seven: reel 3 still spinning at 1.9 s (anticipation)",
               {1, 2, 7}, true, keep, 1.9);
    stage.setColor(0x14161B);
}

constexpr int kGameWidth = 1280;
constexpr int kGameHeight = 720;

std::shared_ptr<DynamicTopBanner> bannerArea(pf::display::Stage& stage, double x, double y, double scale,
                                             const std::string& caption, Keep& keep) {
    auto frame = Sprite::create();
    frame->setPosition(x, y);
    stage.addChild(frame);
    auto area = Sprite::create();
    area->setScale(scale);
    area->setClipRect(pf::display::Rectangle{0, 0, kGameWidth, kGameHeight});
    frame->addChild(area);
    auto background = Sprite::create();
    area->addChild(background);
    auto reels = pf::display::Quad::create(kGameWidth * 0.6, kGameHeight * 0.55, 0x101418);
    reels->setPosition(kGameWidth * 0.2, kGameHeight * 0.25);
    area->addChild(reels);
    auto config = std::make_shared<osvelloran2x::Config>();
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

void titleTopBannerPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    services();
    SizeConfig::measureScreen(kGameWidth, kGameHeight, 132);
    SizeConfig::setStageSize(kGameWidth, kGameHeight);
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { SizeConfig::resetForTests(); }));
    heading(stage, "OldSchoolVelloran2X top banner",
            "a blue quad behind top-bar tiles, the brightness clip, both flags, both jackpot lights and the "
            "logo");
    const double scale = 0.6;
    auto rest = bannerArea(stage, 20, 50, scale, "just built", keep);
    auto welcome = bannerArea(stage, 40 + kGameWidth * scale, 50, scale, "\"welcome\" 0.6 s in", keep);
    auto win = bannerArea(stage, 20, 80 + kGameHeight * scale, scale, "\"winMediumBig\" band 0.4 s in", keep);
    auto jackpot = bannerArea(stage, 40 + kGameWidth * scale, 80 + kGameHeight * scale, scale,
                              "\"jackpot\" band 0.1 s in", keep);
    advanceClocks(0.3);
    welcome->play("welcome", 0);
    advanceClocks(0.2);
    Symbol seven(200, 172, "s", "reelSymbols1", 2);
    ReelCell cells[3] = {{.row = 2, .col = 0, .symbol = &seven},
                         {.row = 2, .col = 1, .symbol = &seven},
                         {.row = 2, .col = 2, .symbol = &seven}};
    ReelCell* line[3] = {&cells[0], &cells[1], &cells[2]};
    win->playWinAction(WinAction(60, true, 100, false, "winMediumBig", 1.875, 2.5, "winMediumBig"),
                       ReelLine(line), {0, 1, 2});
    advanceClocks(0.3);
    jackpot->playWinAction(WinAction(750, true, 1e308, true, "jackpot", 12, 0, "jackpot"), ReelLine(line),
                           {0, 1, 2});
    advanceClocks(0.1);
    (void)rest;
}

void titlePaytablePage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    services();
    setUpTheme(keep);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          std::shared_ptr<ITheme>(std::shared_ptr<ITheme>{}, &VelloranTheme::getInstance()),
                          nullptr);
    heading(stage, "OldSchoolVelloran2X pay table",
            "fitted to a 780 x 660 game area, priced at a bet of 100 (left) and 2,500 (right)");
    auto config = std::make_shared<osvelloran2x::Config>();
    keep.push_back(config);
    paytablesAtTwoBets(stage, "os_velloran_2x", config, 100, 2500, keep);
}

std::vector<GalleryPage> osVelloran2XPages() {
    return {
        {"osvelloran2x_reels", "OldSchoolVelloran2X's symbols and reels at rest, winning and anticipating",
         titleReelsPage},
        {"osvelloran2x_top_banner", "OldSchoolVelloran2X's top banner at rest and playing",
         titleTopBannerPage},
        {"osvelloran2x_paytable", "OldSchoolVelloran2X's pay table priced at two bets", titlePaytablePage}};
}

}  // namespace

const GalleryPageSet kOsVelloran2XPages{"OsVelloran2XPages", osVelloran2XPages};

}  // namespace velloran::gallery
