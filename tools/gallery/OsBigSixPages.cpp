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
#include "games/osbigsix/Assets.h"
#include "games/osbigsix/Config.h"
#include "games/osbigsix/OldSchoolBigSix.h"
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

constexpr const char* kSymbolNames[] = {"6X wild", "orange seven", "three bar",
                                        "two bar", "one bar",      "blank"};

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

// Every symbol of the symbol bundle, idle and winning, with its name.
void symbolSheet(pf::display::Stage& stage, double x0, double y0, Keep& keep) {
    auto bundle = loadEmbedded("reelSymbols", EmbeddedAsset(osbigsix::Assets::ReelSymbolsAsset), keep);
    const auto symbols = osbigsix::Config().symbols();
    constexpr double kScale = 0.5;
    constexpr int kColumns = 6;
    for (int32_t id = 0; id < 6; ++id) {
        const Symbol& symbol = *symbols->get(id);
        const double x = x0 + (id % kColumns) * 225;
        const double y = y0 + (id / kColumns) * 125;
        auto cell = Sprite::create();
        cell->setPosition(x, y);
        cell->addChild(pf::display::Quad::create(218, 110, 0x2A2F3A));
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
        auto name = text(std::to_string(id) + "  " + kSymbolNames[id] + "   (idle | win)", 13, 0xDDDDDD);
        name->setPosition(4, 90);
        cell->addChild(name);
    }
}

// The title's reels view in a panel of the page: as built, or spun to a centre line of `line` (symbol
// ids per reel) and showing its win.
void reelsPanel(pf::display::Stage& stage, double x, double y, const std::string& caption,
                const std::vector<int32_t>& line, bool spin, Keep& keep, double after = 2.3) {
    OldSchoolEngineParts parts;  // silent, no banner: the page shows the reels alone
    auto engine = std::make_shared<OldSchoolBigSix>(parts);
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
    heading(stage, "OldSchoolBigSix",
            "its 6 symbols idle and winning, and its reels: at rest, a 6X win, the jackpot line and three "
            "blanks announcing the respin");
    symbolSheet(stage, 12, 50, keep);
    reelsPanel(stage, 30, 190, "at rest, as the game is built", {}, false, keep);
    reelsPanel(stage, 800, 190, "seven, 6X, seven: 40 x 6 = 240 x the bet, lit frames and win lights",
               {1, 0, 1}, true, keep);
    reelsPanel(stage, 30, 530, "6X, 6X, 6X: the 2000 x jackpot line", {0, 0, 0}, true, keep);
    // The reels stop at 1.7 s; the respin is announced 0.35 s later and starts 1.2 s after that.
    reelsPanel(stage, 800, 530, "blank, blank, blank: no pay, all reels shaken, the free respin due",
               {5, 5, 5}, true, keep, 2.2);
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
    auto config = std::make_shared<osbigsix::Config>();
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
    heading(stage, "OldSchoolBigSix top banner",
            "background tiles, top-bar tiles, the brightness clip, the logo and both jackpot lights");
    const double scale = 0.6;
    auto rest = bannerArea(stage, 20, 50, scale, "just built", keep);
    auto welcome = bannerArea(stage, 40 + kGameWidth * scale, 50, scale, "\"welcome\" 0.6 s in", keep);
    auto win = bannerArea(stage, 20, 80 + kGameHeight * scale, scale, "\"winMedium\" band 0.4 s in", keep);
    auto respin = bannerArea(stage, 40 + kGameWidth * scale, 80 + kGameHeight * scale, scale,
                             "\"respin\" while a respin is due, 0.1 s in", keep);
    advanceClocks(0.3);
    welcome->play("welcome", 0);
    advanceClocks(0.2);
    Symbol seven(170, 204, "s", "reelSymbols1", 2);
    ReelCell cells[3] = {{.row = 2, .col = 0, .symbol = &seven},
                         {.row = 2, .col = 1, .symbol = &seven},
                         {.row = 2, .col = 2, .symbol = &seven}};
    ReelCell* line[3] = {&cells[0], &cells[1], &cells[2]};
    win->playWinAction(WinAction(10, true, 100, false, "winMedium", 2.5, 2.7, "winMedium"), ReelLine(line),
                       {0, 1, 2});
    advanceClocks(0.3);
    respin->play("respin", 0);
    advanceClocks(0.1);
    (void)rest;
}

void titlePaytablePage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    services();
    setUpTheme(keep);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          std::shared_ptr<ITheme>(std::shared_ptr<ITheme>{}, &VelloranTheme::getInstance()),
                          nullptr);
    heading(stage, "OldSchoolBigSix pay table",
            "fitted to a 780 x 660 game area, priced at a bet of 100 (left) and 2,500 (right)");
    auto config = std::make_shared<osbigsix::Config>();
    keep.push_back(config);
    paytablesAtTwoBets(stage, "osbigsix", config, 100, 2500, keep);
}

std::vector<GalleryPage> osBigSixPages() {
    return {{"osbigsix_reels", "OldSchoolBigSix's symbols and reels at rest, winning and before a respin",
             titleReelsPage},
            {"osbigsix_top_banner", "OldSchoolBigSix's top banner at rest, playing and announcing a respin",
             titleTopBannerPage},
            {"osbigsix_paytable", "OldSchoolBigSix's pay table priced at two bets", titlePaytablePage}};
}

}  // namespace

const GalleryPageSet kOsBigSixPages{"OsBigSixPages", osBigSixPages};

}  // namespace velloran::gallery
