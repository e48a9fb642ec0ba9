/*
 * Draws the gallery pages for slot-machine art: symbols, mystery dials, pay lines, frames, pay
 * tables, the message bar and light shows. Each page loads its bundles from the content folder by
 * ticking the main frame clock, builds display objects on the stage, starts their animations and
 * then advances time by a fixed amount, so that it stops at the moment its captions name. Where
 * states of different age share a page, the oldest is started first. Objects that must outlive the
 * page function go into keep, and since clocks, size settings, bet levels and the instance manager
 * are global, the setup has to come before the objects that use it.
 */
#include "ReelArtPages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/animator/AnimationFactory.h"
#include "common/animator/AnimationMap.h"
#include "common/animator/Animator.h"
#include "common/loader/LoadUtil.h"
#include "common/map/StringNumberMap.h"
#include "games/common/MessageBar.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/paylines/MultiplePaylines.h"
#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/paylines/WinningPayline.h"
#include "games/common/paytable/DynamicPaytable.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/symbols/MysterySymbol.h"
#include "games/common/reels/symbols/WildMysterySymbol.h"
#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/frames/SimpleFrame.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/skel/WorldClock.h"
#include "platform/text/TextField.h"
#include "theme/ThemeAssets.h"
#include "theme/VelloranTheme.h"

namespace velloran::gallery {

namespace {

using pf::display::Sprite;
using Keep = std::vector<std::shared_ptr<void>>;

// Each bundle is loaded under a key, and assets are later asked for with the same key, so both
// uses share one constant.
constexpr const char* kReels = "reels";
constexpr const char* kPaytable = "paytable";

// A file that is missing or can't be opened gives an empty string and no error, so callers see it
// only as empty bundle, image or JSON data.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path gameFolder(const GalleryPaths& paths) {
    return std::filesystem::path(paths.content) / "games/sample_slot/1.0";
}

std::shared_ptr<pf::text::TextField> caption(const std::string& text, double size = 13,
                                             uint32_t color = 0xDDDDDD) {
    return pf::text::TextField::create(
        text, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Normal}, size,
                                      color, 1});
}

// The note starts 16 to the right of the heading: the heading sits at x 12, and 12 + width + 16 is
// the 28 + width used here. The heading therefore has to exist and be measured before the note is
// placed.
void title(pf::display::Stage& stage, const std::string& heading, const std::string& sub) {
    auto top = pf::text::TextField::create(
        heading, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Bold}, 24,
                                         0xFFD35A, 1});
    top->setPosition(12, 6);
    stage.addChild(top);
    auto note = caption(sub, 13, 0xAAAAAA);
    note->setPosition(28 + top->width(), 16);
    stage.addChild(note);
}

void advance(double seconds) {
    advanceClocks(seconds);
}

// Turns the asynchronous loader into a blocking call: a listener sets a flag, and the frame clock
// is ticked until the flag is up or 120 frames (2 s) have passed. On such a timeout the loader is
// returned all the same, so callers can't tell a slow or broken bundle from a loaded one here.
std::shared_ptr<AssetBundleLoader> loadBundle(const std::string& key, const std::string& bytes, Keep& keep) {
    auto loaded = std::make_shared<pf::core::Signal<>>();
    auto done = std::make_shared<bool>(false);
    // The flag is captured as a shared_ptr by value, so the listener stays valid if the signal
    // fires after this function has returned.
    loaded->add([done] { *done = true; });
    auto loader = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(key, bytes, 1)}, 1.0,
        *loaded);
    loader->loadAssets();
    for (int frame = 0; frame < 120 && !*done; ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    // The loader was given the signal by reference, so both go into keep together; the signal must
    // not die while the loader may still fire it.
    keep.push_back(loaded);
    keep.push_back(loader);
    return loader;
}

std::shared_ptr<AssetBundleLoader> loadReels(const GalleryPaths& paths, Keep& keep) {
    // Set up before the bundle is loaded, so that the file and load helpers are in place. The last
    // three slots stay null, as the pages that come through here pass no theme.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    return loadBundle(kReels, readFile(gameFolder(paths) / "reels.vlb"), keep);
}

// Returns a fresh copy each time, so that a page can change an entry for one symbol, as
// reelSymbolsPage() does with args[3], without touching the others.
ReelSymbolSettings sampleSettings() {
    ReelSymbolSettings settings;
    settings.args = {1.15, 0.25, 1.1, 0.1, 0.3};
    settings.tickTockLayers = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"mc"});
    return settings;
}

// Describes a symbol of 120 x 120 whose art is found in the reel bundle under "symbols/" plus its
// name: "bell" becomes "symbols/bell". Type and data are given only for the mystery symbols.
Symbol symbolOf(const std::string& name, std::string type = {},
                std::shared_ptr<const pf::json::Value> data = nullptr) {
    return Symbol(120, 120, "symbols/" + name, kReels, 1, true, name, std::move(type), nullptr,
                  std::move(data));
}

// Makes a captioned tile and returns it so that the caller can put a symbol in it. The tile is 150
// wide with its label at y 150, so a symbol of 120 placed at (15, 15) has a margin of 15 all round
// before the caption begins.
std::shared_ptr<Sprite> cell(pf::display::Stage& stage, double x, double y, const std::string& text) {
    auto box = Sprite::create();
    box->setPosition(x, y);
    box->addChild(pf::display::Quad::create(150, 170, 0x262A33));
    auto label = caption(text, 12);
    label->setPosition(6, 150);
    box->addChild(label);
    stage.addChild(box);
    return box;
}

}  // namespace

// Moves both clocks together in whole frames of 1/60 s, because display animations and skeleton
// animations run on separate clocks and would drift apart if only one were ticked.
void advanceClocks(double seconds) {
    // The small tolerance stops rounding from adding a frame: 0.1 s is six frames, but six
    // additions of 1/60 may end just under 0.1 and would otherwise start a seventh. A time that is
    // no whole number of frames is rounded up, so 0.01 s still costs one frame. Zero or less does
    // nothing.
    for (double done = 0; done < seconds - 1e-9; done += 1.0 / 60) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        pf::skel::WorldClock::main().advanceTime(1.0 / 60);
    }
}

void reelSymbolsPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    auto reels = loadReels(paths, keep);
    title(stage, "Reel symbols", "top: idle; middle: winning (pulse, then tick-tock blink); bottom: hit");
    const char* names[] = {"seven", "bar", "bell", "cherry", "plum", "lemon", "wild"};
    std::vector<std::shared_ptr<SimpleReelSymbol>> winners;
    std::vector<std::shared_ptr<SimpleReelSymbol>> hits;
    double x = 12;
    for (const char* name : names) {
        // The row number decides the symbol's fate: row 0 stays idle, row 1 is collected to win
        // and row 2 to be hit. The rows lie 190 apart, at y 56, 246 and 436, which leaves 20
        // between tiles of 170.
        for (int row = 0; row < 3; ++row) {
            auto box = cell(stage, x, 56 + row * 190,
                            std::string(name) + (row == 0   ? " idle"
                                                 : row == 1 ? " win"
                                                            : " hit"));
            auto settings = sampleSettings();
            settings.args[3] = 0;  // the hit look stays until the next reset
            auto symbol = std::make_shared<SimpleReelSymbol>(
                reels->createAsset(std::string("symbols/") + name, kReels), symbolOf(name), settings);
            symbol->addToParent(15, 15, box, "normal");
            keep.push_back(symbol);
            if (row == 1) {
                winners.push_back(symbol);
            } else if (row == 2) {
                hits.push_back(symbol);
            }
        }
        x += 160;
    }
    // Started only when all 21 symbols exist. No time passes between these calls, so all winners
    // and hits are the same age when the clocks move below.
    for (const auto& symbol : winners) {
        symbol->win("win");
    }
    for (const auto& symbol : hits) {
        symbol->hit();
    }
    // Past the pulse into the blink, with the tock and glow showing.
    advance(0.85);
}

void sampleGamesPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    title(stage, "Sample downloadable games", "each game's icon, top-banner logo and reel symbols, idle");
    const struct {
        const char* id;
        const char* version;
    } games[] = {{"lantern_sevens", "1.0"}, {"coral_tide", "1.1"}};
    double y = 50;
    for (const auto& game : games) {
        // Games are stored by id and version, so a game's new version has to be entered in the
        // table above before this page shows it.
        const std::filesystem::path folder =
            std::filesystem::path(paths.content) / "games" / game.id / game.version;
        auto heading = caption(std::string(game.id) + " " + game.version, 15, 0xFFD35A);
        heading->setPosition(12, y);
        stage.addChild(heading);
        const std::string iconBytes = readFile(folder / "icon.jpg");
        // The span only views the bytes of iconBytes and copies nothing, so that string has to
        // live until the texture has been made.
        auto icon = pf::display::Texture::fromImageBytes(
            std::span(reinterpret_cast<const uint8_t*>(iconBytes.data()), iconBytes.size()));
        // A missing or unreadable icon leaves a gap; the banner and the symbols are still drawn.
        if (icon.ok()) {
            auto image = pf::display::Image::create(icon.value());
            image->setPosition(12, y + 24);
            stage.addChild(image);
        }
        // The game id is part of the bundle key, so the banners and reels of the two games don't
        // collide.
        auto banner =
            loadBundle(std::string(game.id) + "_topbanner", readFile(folder / "topbanner.vlb"), keep);
        auto logoHolder = Sprite::create();
        // The logo is drawn around its centre (360 x 90 points).
        logoHolder->setPosition(12 + 180 * 0.55, y + 190 + 45 * 0.55);
        logoHolder->setScale(0.55);
        stage.addChild(logoHolder);
        if (auto logo = banner->createAsset("export/topbanner/logo", std::string(game.id) + "_topbanner")) {
            logo->addToParent(0, 0, logoHolder);
            keep.push_back(logo);
        }
        const std::string key = std::string(game.id) + "_reels";
        auto reels = loadBundle(key, readFile(folder / "reels.vlb"), keep);
        const pf::json::Value definition = pf::json::Value::parse(readFile(folder / "config.json"));
        double x = 230;
        for (const pf::json::Value& symbol : definition["symbols"]["symbolList"]) {
            const double width = symbol["width"].get<double>();
            // Shrinks wide symbols to 130 and never enlarges: a width of 200 gives 0.65, a width
            // of 120 stays at 1. The height uses the same factor, so the proportions are kept.
            const double scale = std::min(1.0, 130 / width);
            auto box = Sprite::create();
            box->setPosition(x, y + 24);
            // The tile adds a margin of 5 on both sides of the scaled symbol and 30 to its height:
            // 5 above the art, and 25 below it for the label, which starts 5 under the art.
            box->addChild(pf::display::Quad::create(width * scale + 10,
                                                    symbol["height"].get<double>() * scale + 30, 0x262A33));
            auto label = caption(symbol["name"].get<std::string>(), 12);
            label->setPosition(6, symbol["height"].get<double>() * scale + 10);
            box->addChild(label);
            stage.addChild(box);
            auto holder = Sprite::create();
            holder->setPosition(5, 5);
            holder->setScale(scale);
            box->addChild(holder);
            // The tile and its name are already on the stage, so a symbol the bundle can't supply
            // shows as an empty, labelled tile.
            if (auto asset = reels->createAsset(symbol["location"].get<std::string>(), key)) {
                asset->addToParent(0, 0, holder);
                keep.push_back(asset);
            }
            // The tile is the scaled width plus 10, so a step of 18 leaves a gap of 8 before the
            // next one.
            x += width * scale + 18;
        }
        y += 330;
    }
    advance(0.1);
}

void mysterySymbolsPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    auto reels = loadReels(paths, keep);
    // One hub serves the wild symbols and the pay lines of this page. It goes into keep because
    // they are given a reference to it, not a share in it.
    auto hub = std::make_shared<SlotMachineSignals>();
    keep.push_back(hub);
    title(
        stage, "Mystery symbols",
        "the mystery symbol covered and revealed; the wild mystery dial plain, anticipating, 3X and jackpot");
    // Passed to each mystery symbol as its data. One value can serve all four, as symbolOf() takes
    // it as a pointer to const.
    auto revealTime = std::make_shared<pf::json::Value>(pf::json::Value::parse(R"({"revealTime": 2})"));
    // The wild mystery symbol in its dial states.
    const struct {
        const char* text;
        int multiplier;
        const char* action;
    } wilds[] = {
        {"wild mystery plain", 0, ""}, {"anticipating (2X set)", 1, ""}, {"3X swung", 3, ""},
        {"5X swung", 5, ""},           {"jackpot swung", 2, "jackpot"},  {"7X: no mark, plain", 7, ""}};
    double x = 12;
    for (const auto& w : wilds) {
        auto box = cell(stage, x, 56, w.text);
        auto symbol = std::make_shared<WildMysterySymbol>(reels->createAsset("symbols/wild_mystery", kReels),
                                                          symbolOf("wild_mystery", "WildMysterySymbol"),
                                                          sampleSettings(), *hub);
        symbol->addToParent(15, 15, box, "normal");
        keep.push_back(symbol);
        // The signals carry the symbols they are meant for. Since the hub is shared by all the
        // wilds made so far, the list names just the one made in this round.
        std::vector<std::shared_ptr<IReelSymbol>> centre{symbol};
        // The multiplier doubles as a selector: 0 leaves the dial untouched, 1 plays the
        // anticipation followed by the first reel's stop, and a higher number dispatches the
        // multiplier with its action. The 7 goes down that last path like 3 and 5; its plain look
        // comes from the symbol and not from a case here.
        if (w.multiplier == 1) {
            hub->animateAnticipation.dispatch(centre);
            hub->reelOneStopped.dispatch({});
            advance(0.1);
        } else if (w.multiplier > 1) {
            hub->animateMysteryMultiplier.dispatch(w.multiplier, centre, w.action);
            // One second per symbol, so that the swing is over before the next symbol is made. The
            // earlier dials run on too, as the clocks are shared.
            advance(1);
        }
        x += 160;
    }
    // The five-reel pay lines, the second of two winning lines shown.
    auto area = Sprite::create();
    area->setPosition(40, 290);
    area->setScale(0.7);
    stage.addChild(area);
    auto list = std::make_shared<WinningPaylineList>();
    for (int32_t index : {0, 3}) {
        auto& line = list->append();
        line.paylineIndex = index;
        line.winningPositions = {0, 1, 2, 3, 4};
        line.paylinePositions = std::make_shared<const std::vector<int32_t>>(
            index == 0 ? std::vector<int32_t>{1, 1, 1, 1, 1} : std::vector<int32_t>{0, 1, 2, 1, 0});
    }
    // Filled reel by reel with three rows each, so the symbol of reel r and row w sits at r * 3 +
    // w. The lookup below depends on this order.
    auto grid = std::make_shared<std::vector<std::shared_ptr<SimpleReelSymbol>>>();
    keep.push_back(grid);
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 3; ++row) {
            auto symbol = std::make_shared<SimpleReelSymbol>(reels->createAsset("symbols/plum", kReels),
                                                             symbolOf("plum"), sampleSettings());
            symbol->addToParent(reel * 130, row * 130, area, "normal");
            grid->push_back(symbol);
        }
    }
    // What the five-reel view does with the hub's symbol calls: rows 1 to 3 of the five-row matrix.
    const auto at = [grid](int32_t reel, int32_t row) -> std::shared_ptr<SimpleReelSymbol> {
        const int32_t index = reel * 3 + row - 1;
        return index >= 0 && index < static_cast<int32_t>(grid->size()) ? (*grid)[index] : nullptr;
    };
    // Both handlers must be connected before lines->win() below, or the calls that light the
    // line's symbols would find nobody listening. The connections are held in keep with the rest
    // of the page.
    keep.push_back(
        std::make_shared<pf::core::Connection>(hub->resetSymbol.add([at](int32_t reel, int32_t row) {
            if (auto symbol = at(reel, row)) {
                symbol->reset();
            }
        })));
    keep.push_back(std::make_shared<pf::core::Connection>(
        hub->animateWinSymbol.add([at](const std::string& action, int32_t reel, int32_t row) {
            if (auto symbol = at(reel, row)) {
                symbol->win(action);
            }
        })));
    auto drawn = reels->createAsset("payline/lines", kReels, area);
    auto lines = std::make_shared<MultiplePaylines>(drawn, *hub);
    keep.push_back(lines);
    // The winning lines are dispatched only after the MultiplePaylines object has been built on
    // the hub, so that it can take them in, and before win() is called to show them.
    hub->setWinnningPayLines.dispatch(list);
    lines->add(0, 0);
    lines->win();
    advance(0.05);
    auto note = caption(
        "pay lines over the reels (reel-art units, scaled 0.7): the second of two winning lines, V, with its "
        "symbols lit",
        13);
    note->setPosition(40, 270);
    stage.addChild(note);
    // Last, so that no later step moves their reveal on.
    // Started one after another, so that each has run as long as its caption says.
    const char* captions[] = {"mystery covered", "reveal step 2 (0.6 s)", "reveal step 3 (1.1 s)",
                              "revealed, winning (1.6 s)"};
    std::vector<std::shared_ptr<MysterySymbol>> mysteries;
    x = 12;
    for (const char* text : captions) {
        auto box = cell(stage, x, 580, text);
        auto symbol = std::make_shared<MysterySymbol>(reels->createAsset("symbols/mystery", kReels),
                                                      symbolOf("mystery", "MysterySymbol", revealTime),
                                                      sampleSettings());
        symbol->addToParent(15, 15, box, "normal");
        keep.push_back(symbol);
        mysteries.push_back(symbol);
        x += 160;
    }
    // The delays add up from the end. The fourth symbol runs for 0.5 + 0.5 + 0.6 = 1.6 s, the
    // third for 0.5 + 0.6 = 1.1 s and the second for 0.6 s, while the first is never started and
    // stays covered. Changing one delay also shifts each symbol started before it, and so its
    // caption.
    mysteries[3]->win("win");
    advance(0.5);
    mysteries[2]->win("win");
    advance(0.5);
    mysteries[1]->win("win");
    advance(0.6);
}

namespace {

// The sample game's pay table as its definition gives it.
std::shared_ptr<PayoutTableItem> paytableItem(int32_t index, int32_t x, int32_t y, int32_t width) {
    return std::make_shared<PayoutTableItem>(
        PayoutTableItem::Definition{.styleName = "sample_slot_paytable_win" + std::to_string(index),
                                    .fontType = "HEAVY",
                                    .fontSize = 26,
                                    .fontColor = 0xFFE082,
                                    .xPos = x,
                                    .yPos = y,
                                    .width = width,
                                    .height = 42,
                                    .payoutTableIndex = index,
                                    .text = std::nullopt});
}

// Builds just enough of a game definition in memory for a pay table: rules, a scatter, the layout
// of the labels and the table's art. No reels are defined.
std::shared_ptr<DefinitionConfig> samplePaytableGame(const GalleryPaths& paths) {
    // The rules differ only in their factor, so the helper fixes the other arguments.
    const auto rule = [](double factor) {
        return std::make_shared<MultipleWildMultiplierPayLine>(nullptr, std::vector<int32_t>{1, 1, 1}, 0,
                                                               factor, false, false);
    };
    auto rules = std::make_shared<ISlotMachineConfig::PayLines>();
    for (double factor : {100.0, 40.0, 20.0, 10.0}) {
        rules->push_back(rule(factor));
    }
    auto layout = std::make_shared<ISlotMachineConfig::PayoutTableItems>();
    // Four labels for the four rules, in the same order, at y 86, 152, 218 and 284. The order of
    // the factors above therefore decides which row shows which price.
    for (int32_t i = 0; i < 4; ++i) {
        layout->push_back(paytableItem(i, 240, 86 + 66 * i, 160));
    }
    // The fifth label, index 4, follows the four of the pay lines and stands apart from their
    // column. Inserting a rule above would mean renumbering it.
    layout->push_back(paytableItem(4, 430, 246, 140));
    auto assets = std::make_shared<AssetDataMap>();
    // The asset names the same key as the graphics entry that carries the bundle's bytes below,
    // which is how the art is found.
    assets->put("paytable", std::make_shared<AssetData>("paytable/art", kPaytable));
    const std::string bytes = readFile(gameFolder(paths) / "paytable.vlb");
    // The tables are moved into the definition, so rules, layout and assets must not be used after
    // this point. The paytable bytes are copied into a vector of their own.
    return std::make_shared<DefinitionConfig>(SlotMachineDefinition{
        .payoutTable = std::move(rules),
        .scatterTable = std::make_shared<ISlotMachineConfig::Scatters>(ISlotMachineConfig::Scatters{
            std::make_shared<Scatter>(std::vector<int32_t>{16, 16, 16}, 25.0, false)}),
        .payoutTableLayout = std::move(layout),
        .assets = std::move(assets),
        .paytableGraphicsAssets = std::make_shared<ISlotMachineConfig::GraphicAssets>(
            ISlotMachineConfig::GraphicAssets{std::make_shared<GraphicAsset>(
                kPaytable, std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()), true)}),
        .paytableOrgWidth = 640,
        .paytableOrgHeight = 400,
    });
}

}  // namespace

void paytablePage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    // The app's theme, so that the labels get their styles by name.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    setUpTheme(keep);
    // Repeats the setup with the theme in its slot, now that setUpTheme() has run. The shared_ptr
    // is built with an empty owner and the address of the singleton, so it points at the theme
    // without owning it and will never delete it.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          std::shared_ptr<ITheme>(std::shared_ptr<ITheme>{}, &VelloranTheme::getInstance()),
                          nullptr);

    title(stage, "Pay table",
          "the sample game's pay table, fitted to a 780 x 660 game area, priced at a bet of 10 (left) and "
          "250 (right)");
    auto config = samplePaytableGame(paths);
    keep.push_back(config);
    paytablesAtTwoBets(stage, "sample_slot", config, 10, 250, keep);
}

// Draws the same game's pay table twice, side by side. The bet level is a global setting, so each
// table is created only after its level has been chosen.
void paytablesAtTwoBets(pf::display::Stage& stage, const std::string& gameId,
                        const std::shared_ptr<ISlotMachineConfig>& config, double lowBet, double highBet,
                        Keep& keep) {
    // The game area has to be set before the tables are created, since they are fitted to it. 780
    // x 660 is also the size of the background drawn behind each of them.
    SizeConfig::GAME_WIDTH = 780;
    SizeConfig::GAME_HEIGHT = 660;
    // The two bets become levels 0 and 1, which are the values of the loop counter below.
    BetLevelConfig::setBetLevels({lowBet, highBet});
    double x = 10;
    for (int level = 0; level < 2; ++level) {
        BetLevelConfig::setBetLevel(level);
        auto area = Sprite::create();
        area->setPosition(x, 60);
        area->addChild(pf::display::Quad::create(780, 660, 0x1B1F27));
        stage.addChild(area);
        auto table = DynamicPaytable::create(gameId, config);
        area->addChild(table);
        keep.push_back(table);
        // Lets the table settle at its own bet level before the loop switches to the next one.
        advanceClocks(0.2);
        x += 800;
    }
    // Puts the game area back to the reference size of the UI and not to the values found on
    // entry, so a caller with another size has to set it again.
    SizeConfig::GAME_WIDTH = SizeConfig::UI_REF_WIDTH;
    SizeConfig::GAME_HEIGHT = SizeConfig::UI_REF_HEIGHT;
}

// Returns the picture without adding it to a stage, so the caller places and scales it. The
// symbols and the frame are held by keep, which must therefore live as long as the returned sprite
// is shown.
std::shared_ptr<Sprite> sampleReelsAtRest(const GalleryPaths& paths, Keep& keep) {
    auto reels = loadReels(paths, keep);
    auto frameBundle = loadBundle("frame", readFile(gameFolder(paths) / "frame.vlb"), keep);
    auto assets = std::make_shared<AssetDataMap>();
    assets->put("frame", std::make_shared<AssetData>("frame/reels", "frame"));
    const char* faces[3][3] = {
        {"seven", "bar", "bell"}, {"cherry", "seven", "plum"}, {"lemon", "wild", "bar"}};
    auto area = Sprite::create();
    area->addChild(pf::display::Quad::create(640, 400, 0x20242C));
    for (int reel = 0; reel < 3; ++reel) {
        auto window = pf::display::Quad::create(190, 372, 0x3A3F4A);
        // The windows lie at x 22, 226 and 430. Each is 190 wide in a pitch of 204, which leaves
        // 14 between them, and the last ends at 620 within the 640 of the area.
        window->setPosition(4 + 18 + reel * 204, 14);
        area->addChild(window);
        for (int row = 0; row < 3; ++row) {
            // The table is written as it looks on screen, so the row comes first and the reel
            // second. Swapping the indexes would mirror the picture across its diagonal.
            auto symbol = reels->createAsset(std::string("symbols/") + faces[row][reel], kReels, area);
            // The extra 35 centres a symbol of 120 in a window of 190. Rows at y 20, 140 and 260
            // end at 380, inside the window that spans 14 to 386.
            symbol->add(4 + 18 + reel * 204 + 35, 20 + row * 120);
            keep.push_back(symbol);
        }
    }
    // Added after windows and symbols, so that the frame lies over them.
    auto frame = SimpleFrame::create();
    frame->init({-4}, assets, frameBundle);
    frame->add(*area, 4, 0);
    keep.push_back(frame);
    return area;
}

void reelFramePage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    auto reels = loadReels(paths, keep);
    auto frameBundle = loadBundle("frame", readFile(gameFolder(paths) / "frame.vlb"), keep);
    auto assets = std::make_shared<AssetDataMap>();
    assets->put("frame", std::make_shared<AssetData>("frame/reels", "frame"));
    title(stage, "Reel frame",
          "the sample frame over a three-reel area: at rest, spinning, and a win 0.1 s and 0.6 s after it "
          "began");
    const struct {
        const char* text;
        double x;
        double y;
    } views[] = {{"at rest (normal)", 40, 70},
                 {"spinning (spin)", 820, 70},
                 {"winBig, 0.1 s: red border, glow fading in", 40, 540},
                 {"winBig, 0.6 s: glow up, its sparks looping", 820, 540}};
    // The same faces as in sampleReelsAtRest(), laid out by row and then reel.
    const char* faces[3][3] = {
        {"seven", "bar", "bell"}, {"cherry", "seven", "plum"}, {"lemon", "wild", "bar"}};
    std::vector<std::shared_ptr<SimpleFrame>> frames;
    for (const auto& view : views) {
        // The reel area as the reels view lays it out: 640 x 400 art, the reel windows from x 4.
        auto area = Sprite::create();
        area->setPosition(view.x, view.y);
        // At 1.05 the area is 672 wide, so a view at x 40 ends at 712 and stays clear of the
        // second column at 820.
        area->setScale(1.05);
        area->addChild(pf::display::Quad::create(640, 400, 0x20242C));
        for (int reel = 0; reel < 3; ++reel) {
            auto window = pf::display::Quad::create(190, 372, 0x3A3F4A);
            window->setPosition(4 + 18 + reel * 204, 14);
            area->addChild(window);
            for (int row = 0; row < 3; ++row) {
                auto symbol = reels->createAsset(std::string("symbols/") + faces[row][reel], kReels, area);
                symbol->add(4 + 18 + reel * 204 + 35, 20 + row * 120);
                keep.push_back(symbol);
            }
        }
        stage.addChild(area);
        auto frame = SimpleFrame::create();
        // All four frames are built from one asset map and one bundle, but each is its own object,
        // so they can be in different states at once.
        frame->init({-4}, assets, frameBundle);
        frame->add(*area, 4, 0);
        keep.push_back(frame);
        frames.push_back(frame);
        auto note = caption(view.text, 14);
        note->setPosition(view.x, view.y - 22);
        stage.addChild(note);
    }
    // Frame 0 is left alone and stays at rest. Frame 3 begins its win now and runs 0.5 + 0.1 = 0.6
    // s, frame 2 begins half a second later and runs 0.1 s, as their captions say. Both are set
    // spinning before playWin(), as a win in a game follows a spin.
    frames[1]->spin();
    frames[3]->spin();
    frames[3]->playWin("winBig", {});
    advance(0.5);
    frames[2]->spin();
    frames[2]->playWin("winBig", {});
    advance(0.1);
}

void messageBarPage(pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
    setUpTheme(keep);
    title(stage, "Message bar",
          "the strip over the top bar, 1200 wide (scale 1.9): sliding in, shown, and sliding out after its "
          "10 s");
    const struct {
        const char* text;
        const char* message;
    } moments[] = {{"0.15 s after show: sliding in (0.3 s, easeIn)", "YOU WIN 1,500 COINS!"},
                   {"0.25 s after show", "RESPIN"},
                   {"shown (y 0)", "3 FREESPINS LEFT!"},
                   {"10.25 s after a plain show: sliding out, its text kept", "YOUR NEW LEVEL IS 7!"}};
    // Collected so that they can be started in reverse order once all the screens are built.
    std::vector<std::shared_ptr<MessageBar>> bars;
    double y = 80;
    for (const auto& moment : moments) {
        // The top of a game screen: the top bar under the strip.
        auto screen = Sprite::create();
        screen->setPosition(40, y);
        screen->addChild(pf::display::Quad::create(1200, 150, 0x2C3E66));
        auto topBar = caption("top bar", 20, 0x8FA3C8);
        topBar->setPosition(20, 100);
        screen->addChild(topBar);
        auto bar = MessageBar::create(1200);
        screen->addChild(bar);
        stage.addChild(screen);
        bars.push_back(bar);
        // Calls destroy() on the bar when keep is released. The deleter captures the shared_ptr
        // itself, so the bar is still alive at that moment even if the stage has already dropped
        // it.
        keep.push_back(std::shared_ptr<void>(bar.get(), [bar](void*) { bar->destroy(); }));
        auto note = caption(moment.text, 14);
        note->setPosition(40, y - 22);
        stage.addChild(note);
        y += 220;
    }
    // Started oldest first, so that each bar has run as long as its caption says.
    bars[3]->show(moments[3].message);
    advance(9.6);
    bars[2]->show(moments[2].message);
    advance(0.4);
    bars[1]->show(moments[1].message);
    advance(0.1);
    bars[0]->show(moments[0].message);
    advance(0.15);
}

void lightAnimationsPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    auto reels = loadReels(paths, keep);
    title(stage, "Light animations",
          "rows of seven lights (the reel bundle's fx/light, shown at twice its size) at five moments of "
          "each show");
    // The scramble of the welcome show draws from the app's random source: a fixed seed keeps the
    // page the same from run to run.
    pf::core::Random::setInstance(std::make_shared<pf::core::Random>(7));
    // Each entry names a show and lists its steps for the group "row", played in the order
    // written. The cells look the shows up by name and group joined with an underscore, so a new
    // show needs an entry both here and in the table below.
    auto map = AnimationFactory::createFromArray(pf::json::Value::parse(R"([
        ["FlashLeft", [["row", -1, ["FlashLeftAnimation", [1, 0]]]]],
        ["FillInsideOut", [["row", -1, ["FillInsideOutAnimation", [0.9, 0]], ["ClearInsideOutAnimation", [0.9, 0]]]]],
        ["FlashOutsideIn", [["row", -1, ["FlashOutsideInAnimation", [1, 0]]]]],
        ["EvenOdd", [["row", -1, ["EvenOddAnimation", [1, 0, 2]]]]],
        ["MultipleFlashLeftSpacing", [["row", -1, ["MultipleFlashLeftSpacingAnimation", [3, false, 0.9, 0]]]]],
        ["welcome", [["row", -1, ["ScrambleRandomlyAnimation", [3, 1, 14, 1, 5]], ["ResetAnimation", [0, 0.2]],
                                 ["FlashAllAnimation", [0.7, 0, 2]], ["ResetAnimation", [0, 4]]]]]])"),
                                                 0);
    // The cells hold plain pointers to the map's animation lists, so the map has to outlive them.
    keep.push_back(map);
    const struct {
        const char* key;
        const char* text;
        double moments[5];
    } shows[] = {
        {"FlashLeft", "FlashLeft: one lit light runs left to right", {0.05, 0.3, 0.45, 0.6, 0.9}},
        {"FillInsideOut", "FillInsideOut, then ClearInsideOut", {0.05, 0.35, 0.65, 0.95, 1.25}},
        {"FlashOutsideIn", "FlashOutsideIn: a light runs in from each end", {0.05, 0.3, 0.55, 0.8, 0.95}},
        {"EvenOdd", "EvenOdd: odd and even lights take turns", {0.05, 0.3, 0.55, 0.8, 0.95}},
        {"MultipleFlashLeftSpacing",
         "MultipleFlashLeftSpacing: every third light, stepping",
         {0.05, 0.35, 0.65, 0.95, 1.25}},
        {"welcome", "the welcome show: scramble, flash all twice", {1.1, 2.0, 3.0, 4.25, 4.6}},
    };
    struct Cell {
        std::shared_ptr<Animator> animator;
        // Not owned: it comes from the animation map, which keep holds.
        const AnimationList* list;
        double moment;
    };
    std::vector<Cell> cells;
    const double rowHeight = 150;
    for (std::size_t row = 0; row < std::size(shows); ++row) {
        const auto& show = shows[row];
        auto heading = caption(show.text, 15, 0xFFD35A);
        heading->setPosition(12, 52 + row * rowHeight);
        stage.addChild(heading);
        for (std::size_t column = 0; column < 5; ++column) {
            auto box = Sprite::create();
            box->setPosition(12 + column * 316, 76 + row * rowHeight);
            box->addChild(pf::display::Quad::create(304, 104, 0x262A33));
            // std::to_string() writes six decimals, so 0.05 becomes "0.050000" and its first four
            // characters "0.05". This holds for moments below 10.
            auto label = caption("t = " + std::to_string(show.moments[column]).substr(0, 4) + " s", 12);
            label->setPosition(8, 78);
            box->addChild(label);
            stage.addChild(box);
            LightSet lights;
            for (int i = 0; i < 7; ++i) {
                auto light = reels->createAsset("fx/light", kReels, box);
                light->add(10 + i * 41, 12);
                light->scale(2);
                keep.push_back(light);
                // The lights are registered as mc1 to mc7 from left to right, and the shows reach
                // them through these names. Only the armature goes into the set; the asset around
                // it is kept alive by keep.
                lights.put("mc" + std::to_string(i + 1), light->getArmature());
            }
            // "FlashLeft" becomes "FlashLeft_row", the form in which the map is asked for its
            // lists.
            const std::string key = std::string(show.key) + "_row";
            cells.push_back({std::make_shared<Animator>(lights), map->get(key), show.moments[column]});
        }
    }
    // One clock for every cell: the cells that show the latest moment start first, so that when the
    // page is drawn each has run for as long as its caption says.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.moment > b.moment; });
    // Starts a cell, then waits for the difference to the next cell's moment. The two latest
    // moments are 4.6 and 4.25, so 0.35 s pass between their starts. The last cell waits for its
    // whole moment, and thus the waits from any cell onwards add up to exactly its own moment.
    // Cells with equal moments start together, since their difference is 0.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].animator->queueAnimations(*cells[i].list, -1);
        // The cells vector ends with this function, so keep takes a share of the animator to keep
        // the show on the page.
        keep.push_back(cells[i].animator);
        const double next = i + 1 < cells.size() ? cells[i + 1].moment : 0;
        // In short frames ending exactly on the next moment.
        for (double left = cells[i].moment - next; left > 1e-9; left -= 0.004) {
            // The shortened last step makes the sum exact: 0.35 s is 87 steps of 0.004 and one of
            // 0.002. Full steps alone would overshoot, and the error would grow from cell to cell.
            pf::anim::FrameClock::main().advanceTime(std::min(left, 0.004));
        }
    }
    // Removes the seeded source once the last random number has been drawn, so that code running
    // later doesn't go on with this page's fixed sequence.
    pf::core::Random::setInstance(nullptr);
}

}  // namespace velloran::gallery
