// The pages of the built-in titles Prism and EmberRush: each title's symbols idle and winning, its
// reels at rest and showing wins, its top banner at rest and playing, and its pay table at two bets.
// The pages build the titles as the game loader does (their own Config, the engine's own reels
// view and top banner) over the generated bundles.

#include "OldSchoolTitlePageParts.h"
#include "ReelArtPages.h"

#include <string>
#include <vector>

#include "GalleryPages.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/emberrush/Assets.h"
#include "games/emberrush/Config.h"
#include "games/emberrush/EmberRush.h"
#include "games/prism/Assets.h"
#include "games/prism/Config.h"
#include "games/prism/Prism.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// What a page needs to know of a title.
struct Title {
    // Page functions put this first in their headings, wrapped in std::string where more text is
    // added, since two plain C strings cannot be joined with +.
    const char* name;  // as the page heading shows it
    const char* gameId;
    // Only the reels page reads this, and it registers it as the sheet's single bundle, so symbols
    // whose definitions name no bundle are drawn from it too.
    const char* symbolBundle;
    TitleConfigMaker config;
    TitleEngineMaker engine;
    // Positions here are not symbol ids. Prism's cherry stands at index 4 but is asked for as id 5
    // in the panels, and its 2X and 4X wilds, at indexes 6 and 7, have the ids 200 and 400.
    std::vector<const char*> symbolNames;  // by position in the symbol map's keys
};

// Builds the description afresh on each call. The two makers capture nothing, so they stay usable
// after the Title is gone, and each call of one makes a new object, which lets every panel or
// banner have its own.
Title prismTitle() {
    return {.name = "Prism",
            .gameId = "prism",
            .symbolBundle = prism::Assets::ReelSymbolsAsset,
            .config = [] { return std::make_shared<prism::Config>(); },
            .engine = [](OldSchoolEngineParts parts) { return std::make_shared<Prism>(std::move(parts)); },
            .symbolNames = {"seven", "triple bar", "double bar", "single bar", "cherry", "blank", "2X wild",
                            "4X wild"}};
}

// For the symbols used in the panels, position and id agree here: burning seven is 0, seven is 1
// and single bar is 4. Don't carry that over to Prism, whose ids have gaps.
Title emberRushTitle() {
    return {
        .name = "EmberRush",
        .gameId = "ember_rush",
        .symbolBundle = emberrush::Assets::ReelSymbolsAsset,
        .config = [] { return std::make_shared<emberrush::Config>(); },
        .engine = [](OldSchoolEngineParts parts) { return std::make_shared<EmberRush>(std::move(parts)); },
        .symbolNames = {"burning seven (wild)", "seven", "triple bar", "double bar", "single bar", "blank"}};
}

// The part of a reels panel that differs between titles. reelsPage adds the place and the running
// time when it turns this into a ReelsPanel.
struct Panel {
    const char* caption;
    // Otherwise one symbol id per reel, left to right, as in {200, 5, 6} for 2X, cherry, blank.
    std::vector<int32_t> line;  // empty: at rest
};

// Lays out a title's reels page with fixed sheet measures that both titles share. Four columns
// hold Prism's eight symbols or EmberRush's six in two rows, so the second row starts 125 pixels
// below the first and the panels can begin at y 310. A title with more than eight symbols would
// need a third row and a lower start for the panels.
void reelsPage(pf::display::Stage& stage, const Title& title, const std::vector<Panel>& panels, Keep& keep) {
    ReelsPage page{.title = title.name,
                   .note = "its symbols idle and winning, and its reels at rest and showing wins",
                   .sheet = {.bundles = {{"reelSymbols", title.symbolBundle}},
                             .names = title.symbolNames,
                             .columns = 4,
                             .pitchX = 235,
                             .pitchY = 125,
                             .cellWidth = 228,
                             .cellHeight = 110,
                             .nameY = 90},
                   .config = title.config,
                   .engine = title.engine,
                   .panels = {}};
    // Fills the grid row by row in two columns: the remainder picks the column and the whole
    // quotient the row. Panel 0 lands at (30, 310), panel 1 at (800, 310), panel 2 at (30, 650)
    // and panel 3 at (800, 650). A fifth panel would open a row at y 990.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        page.panels.push_back({.x = 30 + static_cast<double>(i % 2) * 770,
                               .y = 310 + static_cast<double>(i / 2) * 340,
                               .caption = panels[i].caption,
                               .line = panels[i].line,
                               .spinFor = 3.2});  // past the longest (anticipated) spin
    }
    drawReelsPage(stage, page, keep);
}

// The banner just built, in "welcome", in a band's win (with the symbol of `index` on the line) and
// in the jackpot band.
void topBannerPage(pf::display::Stage& stage, const Title& title, const std::string& note,
                   const WinAction& band, const WinAction& jackpot, int32_t index, Keep& keep) {
    // The two captions for the bands take their names from the actions themselves, so they follow
    // a change of action, while the times in the captions are plain text and have to be kept in
    // step with the clock steps below.
    const auto banners = drawBannerGrid(stage,
                                        {.title = std::string(title.name) + " top banner",
                                         .note = note,
                                         .config = title.config,
                                         .backdrop = true,
                                         .welcomeCaption = "\"welcome\" 1.3 s in",
                                         .winCaption = "\"" + band.action() + "\" band 0.35 s in",
                                         .lastCaption = "\"" + jackpot.action() + "\" band 0.3 s in"},
                                        keep);
    // Lets the newly built banners run for a moment before the first action is played.
    advanceClocks(0.3);
    // Started a full second ahead of the bands, so that it is 1.0 + 0.3 = 1.3 s in when the page
    // is drawn, as its caption says.
    banners.welcome->play("welcome", 0);
    advanceClocks(1.0);
    // The line handed to the banners is made of pointers to cells inside this object, so it is a
    // named local that lives through the last clock step rather than a temporary in the calls.
    const WonLine won(Symbol(170, 204, "s", "reelSymbols", index), 1);
    banners.win->playWinAction(band, won.line(), {0, 1, 2});
    // Played at the same moment as the win band, on the same line, so one clock step serves both
    // banners.
    banners.last->playWinAction(jackpot, won.line(), {0, 1, 2});
    // The last step decides what the picture shows: the jackpot band is caught 0.3 s in. The
    // banner at rest is never told to play anything.
    advanceClocks(0.3);
}

void paytablePage(pf::display::Stage& stage, const Title& title, double bigBet, Keep& keep) {
    // The bet is cut to an int for the note because std::to_string on a double would print
    // 2500.000000. The pay table itself gets the uncut value, so a bet with a fraction would be
    // priced in full but shown without it.
    drawPaytablePage(stage,
                     {.title = std::string(title.name) + " pay table",
                      .note = "fitted to a 780 x 660 game area, priced at a bet of 100 (left) and " +
                              std::to_string(int(bigBet)) + " (right)",
                      .gameId = title.gameId,
                      .config = title.config,
                      .highBet = bigBet},
                     keep);
}

// Each entry holds a page key, a description and a function that draws the page. The functions
// build their Title only when called, and ignore the gallery's paths because the titles' art comes
// from embedded bundles.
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

// Everything else here has internal linkage, so this object is the only way the pages leave the
// file. It is given the function rather than a finished list.
const GalleryPageSet kOldSchoolTitlePages{"OldSchoolTitlePages", oldSchoolTitlePages};

}  // namespace

}  // namespace velloran::gallery
