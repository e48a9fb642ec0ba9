/*
 * Supplies the shared parts of the gallery pages of the old-school titles: a symbol sheet with
 * reels panels, a grid of four top banners, and a pay table page. The page structs passed in carry
 * each title's texts, data and the functions that make its config or engine, so nothing here is
 * tied to one title. Each page function first sets up the services and the global state its views
 * read, then builds the views and advances the shared clocks where animation has to move. Objects
 * that must outlive the call go into the keep list, some with an entry that calls destroy() on
 * release.
 */
#include "OldSchoolTitlePageParts.h"

#include <algorithm>

#include "ReelArtPages.h"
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
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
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

// Every symbol of the title in the sheet's cells from (x0, y0), idle on the left and winning on the
// right, with its id and name.
void drawSymbolSheet(pf::display::Stage& stage, const SymbolSheet& sheet, const TitleConfigMaker& config,
                     double x0, double y0, Keep& keep) {
    // Loaded in the sheet's order, so that bundles[b] and sheet.bundles[b] are the same bundle;
    // the search below relies on it.
    std::vector<LoadedBundle> bundles;
    for (const auto& [key, asset] : sheet.bundles) {
        bundles.push_back(loadEmbedded(key, EmbeddedAsset(asset), keep));
    }
    const auto symbols = config()->symbols();
    const auto& ids = *symbols->keys();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Symbol& symbol = *symbols->get(ids[i]);
        // A symbol whose bundle name matches none of the sheet's keys is drawn with the last
        // loader. The sheet therefore needs at least one bundle, as back() on an empty vector is
        // undefined.
        auto loader = bundles.back().loader;
        for (std::size_t b = 0; b < bundles.size(); ++b) {
            if (symbol.bundleName == sheet.bundles[b].first) {
                loader = bundles[b].loader;
                break;
            }
        }
        // Remainder and division are whole-number operations done before the cast: with 3 columns,
        // symbol 5 lands in column 2 of row 1. The column count must not be zero.
        const double x = x0 + static_cast<double>(i % sheet.columns) * sheet.pitchX;
        const double y = y0 + static_cast<double>(i / sheet.columns) * sheet.pitchY;
        auto cell = Sprite::create();
        cell->setPosition(x, y);
        cell->addChild(pf::display::Quad::create(sheet.cellWidth, sheet.cellHeight, 0x2A2F3A));
        stage.addChild(cell);
        auto holder = Sprite::create();
        holder->setScale(0.5);
        holder->setPosition(2, 2);
        cell->addChild(holder);
        auto idle = loader->createGameSymbol(symbol.location, symbol.bundleName, holder);
        idle->add(0, 0, "normal");
        auto winning = loader->createGameSymbol(symbol.location, symbol.bundleName, holder);
        // Both copies share the holder, whose scale of 0.5 turns the offset of 224 into 112 pixels
        // on the page.
        winning->add(224, 0, "normal");
        winning->play("win", 0);
        keep.push_back(idle);
        keep.push_back(winning);
        // The names are matched to the symbols by position, so the sheet must list at least as
        // many names as there are ids, in the same order.
        auto name =
            titlePageText(std::to_string(ids[i]) + "  " + sheet.names[i] + "   (idle | win)", 13, 0xDDDDDD);
        name->setPosition(4, sheet.nameY);
        cell->addChild(name);
    }
}

// The engine's reels view in a panel: as built, or spun to the panel's centre line and showing its
// win after `spinFor` seconds.
void drawReelsPanel(pf::display::Stage& stage, const std::shared_ptr<OldSchoolEngine>& engine,
                    const ReelsPanel& panel, Keep& keep) {
    auto box = Sprite::create();
    box->setPosition(panel.x, panel.y);
    stage.addChild(box);
    engine->init(Sprite::create(), nullptr);
    box->addChild(engine);
    advanceClocks(0.3);
    // The reels view comes as an interface without placing methods, so it is cast to its display
    // side. Moving it to the box's corner undoes the position the engine's own layout gave it.
    const auto view = std::dynamic_pointer_cast<pf::display::DisplayObject>(engine->reelsView());
    view->setPosition(0, 0);
    view->setScale(0.95);
    auto label = titlePageText(panel.caption, 15, 0xDDDDDD);
    label->setPosition(0, 288);
    box->addChild(label);
    keep.push_back(std::shared_ptr<void>(nullptr, [engine](void*) { engine->destroy(); }));
    const auto strips = engine->getReelLayouts();
    for (std::size_t r = 0; r < panel.line.size(); ++r) {
        // Takes the first place on the strip that holds the wanted symbol: on a strip 4, 7, 2, 7
        // the symbol 7 gives stop 1. The symbol has to be on that strip, since a failed search
        // yields the strip's length, one past the last stop.
        const auto at = std::find(strips[r].begin(), strips[r].end(), panel.line[r]);
        engine->overrideReelStop(static_cast<int32_t>(r), static_cast<double>(at - strips[r].begin()));
    }
    // An empty line also means that the loop above has overridden no stop.
    if (panel.line.empty()) {
        return;  // as built, on stop 0 of every reel
    }
    // The overrides are set by now, and the engine is shown before the signal that starts the
    // spin. The signal is shared by all engines, so this one is hidden before the next panel sends
    // it again.
    engine->show();
    SlotSignals::spinButtonPressed.dispatch();
    advanceClocks(panel.spinFor);
    engine->hide();
}

// One banner of the title over a stand-in reel area scaled into a frame at (x, y), captioned under it.
std::shared_ptr<DynamicTopBanner> drawBannerArea(pf::display::Stage& stage, const BannerGridPage& page,
                                                 double x, double y, double scale, const std::string& caption,
                                                 Keep& keep) {
    auto frame = Sprite::create();
    frame->setPosition(x, y);
    stage.addChild(frame);
    auto area = Sprite::create();
    area->setScale(scale);
    area->setClipRect(pf::display::Rectangle{0, 0, kGameWidth, kGameHeight});
    frame->addChild(area);
    // Each banner gets its own config, made by this call, so the four on a page share none through
    // this function.
    const auto config = page.config();
    if (page.backdrop) {
        area->addChild(pf::display::Quad::create(kGameWidth, kGameHeight, config->backgroundColor()));
    }
    // The order of adding is the order of drawing: backdrop, background, reels, banner. The banner
    // receives the background sprite as well, so it can place things behind the reels.
    auto background = Sprite::create();
    area->addChild(background);
    auto reels = pf::display::Quad::create(kGameWidth * 0.6, kGameHeight * 0.55, 0x101418);
    reels->setPosition(kGameWidth * 0.2, kGameHeight * 0.25);
    area->addChild(reels);
    // A hub per banner keeps signals sent to one from reaching the others. The banner takes it by
    // reference, so the hub is put into keep along with it.
    auto hub = std::make_shared<SlotMachineSignals>();
    auto banner = std::make_shared<DynamicTopBanner>(config, background, *hub, 1.0);
    area->addChild(banner);
    auto note = titlePageText(caption, 14, 0xDDDDDD);
    note->setPosition(0, kGameHeight * scale + 6);
    frame->addChild(note);
    keep.push_back(config);
    keep.push_back(hub);
    keep.push_back(banner);
    keep.push_back(std::shared_ptr<void>(nullptr, [banner](void*) { banner->destroy(); }));
    return banner;
}

}  // namespace

std::shared_ptr<pf::text::TextField> titlePageText(const std::string& value, double size, uint32_t colour,
                                                   bool bold) {
    return pf::text::TextField::create(
        value,
        pf::text::ElementFormat{pf::text::FontDescription{"Oswald", bold ? pf::text::FontWeight::Bold
                                                                         : pf::text::FontWeight::Normal},
                                size, colour, 1});
}

void titlePageHeading(pf::display::Stage& stage, const std::string& title, const std::string& note) {
    auto top = titlePageText(title, 24, 0xFFD35A, true);
    top->setPosition(12, 6);
    stage.addChild(top);
    auto sub = titlePageText(note, 13, 0xAAAAAA);
    // The note starts 16 to the right of the title's end: the title begins at 12, and 12 + 16
    // makes the 28.
    sub->setPosition(28 + top->width(), 16);
    stage.addChild(sub);
}

void titlePageServices() {
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
}

void drawReelsPage(pf::display::Stage& stage, const ReelsPage& page, Keep& keep) {
    titlePageServices();
    GameState::resetForTests();
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e9);
    titlePageHeading(stage, page.title, page.note);
    drawSymbolSheet(stage, page.sheet, page.config, 12, 50, keep);
    for (const auto& panel : page.panels) {
        // Each panel gets an engine of its own, built after the bet, balance and game state above
        // are set.
        drawReelsPanel(stage, page.engine(OldSchoolEngineParts{}), panel, keep);
    }
    stage.setColor(0x14161B);
}

BannerGrid drawBannerGrid(pf::display::Stage& stage, const BannerGridPage& page, Keep& keep) {
    titlePageServices();
    // The screen is measured before the first banner is built, so that the banners lay themselves
    // out for 1280 x 720. The entry in keep undoes this global change on release.
    SizeConfig::measureScreen(kGameWidth, kGameHeight, 132);
    SizeConfig::setStageSize(kGameWidth, kGameHeight);
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { SizeConfig::resetForTests(); }));
    titlePageHeading(stage, page.title, page.note);
    const double scale = 0.6;
    // At scale 0.6 an area takes 768 x 432. The right column starts at 808, 20 past the end of the
    // left one. The lower row starts at 512, which leaves room for the upper captions at 488.
    const double right = 40 + kGameWidth * scale;
    const double bottom = 80 + kGameHeight * scale;
    BannerGrid grid;
    grid.rest = drawBannerArea(stage, page, 20, 50, scale, "just built", keep);
    grid.welcome = drawBannerArea(stage, page, right, 50, scale, page.welcomeCaption, keep);
    grid.win = drawBannerArea(stage, page, 20, bottom, scale, page.winCaption, keep);
    grid.last = drawBannerArea(stage, page, right, bottom, scale, page.lastCaption, keep);
    return grid;
}

// Starts the banners one after another on the shared clock, so the order and the pauses fix how
// far each has played: "welcome" 0.6 s, the win 0.4 s and the last one 0.1 s. The banner at rest
// is never told to play.
void playInTurn(const BannerGrid& banners, const WinAction& band, ReelLine line,
                const std::function<void(DynamicTopBanner& last)>& playLast) {
    advanceClocks(0.3);
    banners.welcome->play("welcome", 0);
    advanceClocks(0.2);
    banners.win->playWinAction(band, line, {0, 1, 2});
    advanceClocks(0.3);
    playLast(*banners.last);
    advanceClocks(0.1);
}

// The object points into itself: the cells point to symbol_ and the line points to the cells. It
// must stay in place while a win using it is shown, and a plain member-wise copy would still point
// into the object it came from.
WonLine::WonLine(Symbol symbol, int32_t row)
    : symbol_(std::move(symbol)),
      cells_{{{.row = row, .col = 0, .symbol = &symbol_},
              {.row = row, .col = 1, .symbol = &symbol_},
              {.row = row, .col = 2, .symbol = &symbol_}}},
      cellsOnLine_{&cells_[0], &cells_[1], &cells_[2]} {}

void drawPaytablePage(pf::display::Stage& stage, const PaytablePage& page, Keep& keep) {
    titlePageServices();
    setUpTheme(keep);
    // The services call above passed no theme, so the managers are set again once setUpTheme has
    // run. The pointer has an empty owner and never deletes the theme singleton.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          std::shared_ptr<ITheme>(std::shared_ptr<ITheme>{}, &VelloranTheme::getInstance()),
                          nullptr);
    titlePageHeading(stage, page.title, page.note);
    auto config = page.config();
    keep.push_back(config);
    // Both tables use the same config and differ in the bet alone: 100 on one side, the page's
    // high bet on the other.
    paytablesAtTwoBets(stage, page.gameId, config, 100, page.highBet, keep);
}

}  // namespace velloran::gallery
