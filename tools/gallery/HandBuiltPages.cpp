/*
 * Draws the pay tables of three titles, each twice side by side at a low and a high bet, and one
 * sheet with their reel symbols at rest and winning. A page's lambda hands its title's data, or a
 * function that makes its pay table, to one of two shared drawing helpers. Both the game area's
 * size and the current bet level are global, so the pay table helper sets them before it makes a
 * table and puts the size back to the UI reference at the end. Animation moves only when a page
 * advances the main clocks, and whatever is drawn goes into the keep list to stay alive.
 */
#include "HandBuiltPages.h"

#include <functional>
#include <memory>
#include <string>

#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "asset/GameSymbol.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/loader/LoadUtil.h"
#include "games/greyjasper/Assets.h"
#include "games/greyjasper/GreyJasperPaytable.h"
#include "games/greyjasper/GreyJasperRules.h"
#include "games/noblehues/Assets.h"
#include "games/noblehues/NobleHuesPaytable.h"
#include "games/noblehues/NobleHuesRules.h"
#include "games/violetgarnets/Assets.h"
#include "games/violetgarnets/VioletGarnetsPaytable.h"
#include "games/violetgarnets/VioletGarnetsRules.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "platform/text/TextField.h"
#include "theme/VelloranTheme.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Two game areas of 780 x 660 side by side, each with a new screen priced at its bet.
void paytablesAtTwoBets(pf::display::Stage& stage, const std::string& title, double lowBet, double highBet,
                        const std::function<std::shared_ptr<HandBuiltPaytable>()>& make, Keep& keep) {
    setUpTheme(keep);
    // The theme is a singleton that nobody here may delete. Building the shared_ptr from an empty
    // owner and a raw address gives a pointer that counts no references and never frees its
    // target.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          std::shared_ptr<ITheme>(std::shared_ptr<ITheme>{}, &VelloranTheme::getInstance()),
                          nullptr);
    caption(stage, title + " pay table",
            "fitted to a 780 x 660 game area, priced at a bet of " +
                std::to_string(static_cast<int>(lowBet)) + " (left) and " +
                std::to_string(static_cast<int>(highBet)) + " (right)");
    // The size must be in place before make() runs, so that the tables are fitted to this area and
    // not to the full screen.
    SizeConfig::GAME_WIDTH = 780;
    SizeConfig::GAME_HEIGHT = 660;
    BetLevelConfig::setBetLevels({lowBet, highBet});
    double x = 10;
    for (int level = 0; level < 2; ++level) {
        // Level 0 is the low bet and level 1 the high one. Selecting the level before make() is
        // what gives the two tables different prices, since make() itself takes no bet.
        BetLevelConfig::setBetLevel(level);
        auto area = pf::display::Sprite::create();
        area->setPosition(x, 60);
        area->addChild(pf::display::Quad::create(780, 660, 0x1B1F27));
        stage.addChild(area);
        auto table = make();
        area->addChild(table);
        keep.push_back(table);
        // Twelve frames of 1/60 s let the new table settle for 0.2 s. The clock is shared, so the
        // frames run for the right table also pass for the left one.
        for (int frame = 0; frame < 12; ++frame) {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        }
        // The areas start at x = 10 and x = 810; with a width of 780 that leaves a gap of 20.
        x += 800;
    }
    // This restores the UI reference size, not whatever size was set before the call.
    SizeConfig::GAME_WIDTH = SizeConfig::UI_REF_WIDTH;
    SizeConfig::GAME_HEIGHT = SizeConfig::UI_REF_HEIGHT;
}

// One title's reel symbols from its catalogue, each at rest ("normal") and winning, in strip order.
void symbolRow(pf::display::Stage& stage, const char* title, const AssetCatalogue& catalogue, double y,
               double scale, double step, Keep& keep) {
    auto name = pf::text::TextField::create(
        title, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Bold}, 16,
                                       0xDDDDDD, 1.0});
    name->setPosition(12, y);
    stage.addChild(name);
    double x = 12;
    for (const CatalogueBundle& bundle : catalogue.bundles) {
        // A catalogue can hold other bundles too; those whose name lacks this text are skipped
        // before anything is loaded from them.
        if (bundle.name.find("REEL_SYMBOLS") == std::string::npos) {
            continue;
        }
        auto loaded = loadEmbedded(bundle.name.c_str(), EmbeddedAsset(bundle.data), keep);
        for (const CataloguePicture& picture : bundle.pictures) {
            for (const char* state : {"normal", "win"}) {
                auto holder = pf::display::Sprite::create();
                holder->setPosition(x, y + 26);
                // The scale sits on the holder, so x, y and step stay in page pixels whatever the
                // size of the symbol.
                holder->setScale(scale);
                stage.addChild(holder);
                auto symbol = loaded.loader->createGameSymbol(picture.name, bundle.name, holder);
                symbol->add(0, 0, "normal");
                // The std::string makes this compare the text; comparing the two char pointers
                // would compare addresses. A winning symbol is first added as "normal" like the
                // other and then switched to "win".
                if (std::string(state) == "win") {
                    symbol->play("win", 0);
                }
                keep.push_back(symbol);
                x += step;
            }
            // The extra 8 separates one symbol's pair from the next. With a step of 76 the first
            // pair stands at 12 and 88 and the second starts at 12 + 2 x 76 + 8 = 172. x carries
            // on from bundle to bundle, so a title stays on one row.
            x += 8;
        }
    }
}

}  // namespace

std::vector<GalleryPage> handBuiltPages() {
    return {
        {"hand_built_symbols", "the reel symbols of the three hand-built titles, at rest and winning",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             caption(stage, "Hand-built reel symbols",
                     "each symbol at rest (left) and winning (right), in strip order");
             symbolRow(stage, "VioletGarnets", violetgarnets::Assets::catalogue(), 60, 0.42, 76, keep);
             symbolRow(stage, "NobleHues", noblehues::Assets::catalogue(), 240, 0.3, 74, keep);
             symbolRow(stage, "GreyJasper", greyjasper::Assets::catalogue(), 420, 0.42, 76, keep);
             // Runs after all three rows are built, so the winning symbols have played equally
             // long, 20/60 = 1/3 s. Frame and skeleton clocks are separate and are stepped
             // together to keep both kinds of animation in time.
             for (int frame = 0; frame < 20; ++frame) {
                 pf::anim::FrameClock::main().advanceTime(1.0 / 60);
                 pf::skel::WorldClock::main().advanceTime(1.0 / 60);
             }
         }},
        {"violet_garnets_paytable", "VioletGarnets' pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablesAtTwoBets(
                 stage, "VioletGarnets", 10, 1000,
                 [] {
                     // A fresh pay table is made on each call, once per bet, because a table takes
                     // its price from the bet level current when it is made.
                     return VioletGarnetsPaytable::create(VioletGarnetsRules::definition().payoutTable,
                                                          VioletGarnetsRules::GAME_ID);
                 },
                 keep);
         }},
        {"noble_hues_paytable", "NobleHues' pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablesAtTwoBets(
                 stage, "NobleHues", 100, 25000,
                 [] {
                     return NobleHuesPaytable::create(NobleHuesRules::definition().payoutTable,
                                                      NobleHuesRules::GAME_ID);
                 },
                 keep);
         }},
        {"grey_jasper_paytable", "GreyJasper's pay table priced at two bets",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             paytablesAtTwoBets(
                 stage, "GreyJasper", 100, 5000,
                 [] {
                     return GreyJasperPaytable::create(GreyJasperRules::definition().payoutTable,
                                                       GreyJasperRules::GAME_ID);
                 },
                 keep);
         }},
    };
}

const GalleryPageSet kHandBuiltPages{"HandBuiltPages", handBuiltPages};

}  // namespace velloran::gallery
