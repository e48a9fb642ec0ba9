/*
 * Draws the gallery pages of OldSchoolVelloran2X: symbols and reels, top banner, and pay table.
 * The page functions hold only what is particular to this title and leave the building to the
 * shared helpers, which receive makers for the definition and the engine and keep the built
 * objects alive through the keep list. On the reels page the order of the panels matters, since
 * one of them is left in mid-spin. On the banner page the banners are built first and then played
 * on a common schedule.
 */
#include "GalleryPages.h"
#include "OldSchoolTitlePageParts.h"
#include "ReelArtPages.h"

#include <string>

#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/osvelloran2x/Assets.h"
#include "games/osvelloran2x/Config.h"
#include "games/osvelloran2x/OldSchoolVelloran2X.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Returns the title's definition through its general interface, a new one for each call, so
// banners drawn side by side don't share one.
std::shared_ptr<ISlotMachineConfig> config() {
    return std::make_shared<osvelloran2x::Config>();
}

// Four columns are 3 x 225 + 218 = 893 pixels wide, which leaves room for the panel at rest to the
// right, at x 930, and makes space for a fifth panel below. Ids follow the order of the names, so
// {6, 5, 4} is single, double, triple bar. The wins are shown at 2.3 s, past even the anticipated
// stop at 2.2 s. The last panel is shown at 1.9 s, between reel 2's stop at 1.45 s and reel 3's at
// 2.2 s, so the blank asked for on reel 3 has not yet landed.
void titleReelsPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    drawReelsPage(
        stage,
        {.title = "OldSchoolVelloran2X",
         .note =
             "its 8 symbols idle and winning (the bars count by colour), and its reels: at rest, a 2X win, "
             "the jackpot line and an anticipated third reel",
         .sheet = {.bundles = {{"reelSymbols1", osvelloran2x::Assets::ReelSymbolsAsset1},
                               {"reelSymbols2", osvelloran2x::Assets::ReelSymbolsAsset2}},
                   .names = {"2X wild", "red seven", "white seven", "blue seven", "triple bar (blue)",
                             "double bar (white)", "single bar (red)", "blank"},
                   .columns = 4,
                   .pitchX = 225,
                   .pitchY = 134,
                   .cellWidth = 218,
                   .cellHeight = 126,
                   .nameY = 106},
         .config = config,
         .engine = [](OldSchoolEngineParts parts) { return std::make_shared<OldSchoolVelloran2X>(parts); },
         .panels = {{.x = 930, .y = 36, .caption = "at rest, as the game is built"},
                    {.x = 30,
                     .y = 350,
                     .caption = "red seven, 2X, blue seven: 150 x 2 = 300 x the bet, lit frames",
                     .line = {1, 0, 3},
                     .spinFor = 2.3},
                    {.x = 800,
                     .y = 350,
                     .caption = "2X, 2X, 2X: the 750 x jackpot line",
                     .line = {0, 0, 0},
                     .spinFor = 2.3},
                    {.x = 800,
                     .y = 668,
                     .caption = "single, double, triple bar: 30 x the bet",
                     .line = {6, 5, 4},
                     .spinFor = 2.3},
                    // Last: it leaves its reels spinning, which no later spin could start beside.
                    // Reels 1 and 2 stop at 1.1 and 1.45 s; reel 3 runs on to 2.2 s on an anticipated line.
                    {.x = 30,
                     .y = 668,
                     .caption = "red seven, white seven: reel 3 still spinning at 1.9 s (anticipation)",
                     .line = {1, 2, 7},
                     .spinFor = 1.9}}},
        keep);
}

// Builds the four banners, then plays three of them; the one at the top left stays as built. They
// are played only after the whole grid exists, because playInTurn works on all of them along one
// timeline.
void titleTopBannerPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    const auto banners = drawBannerGrid(
        stage,
        {.title = "OldSchoolVelloran2X top banner",
         .note =
             "a blue quad behind top-bar tiles, the brightness clip, both flags, both jackpot lights and the "
             "logo",
         .config = config,
         .welcomeCaption = "\"welcome\" 0.6 s in",
         .winCaption = "\"winMediumBig\" band 0.4 s in",
         .lastCaption = "\"jackpot\" band 0.1 s in"},
        keep);
    // Must outlive the playInTurn call below, where two banners play on the line that points into
    // its cells.
    const WonLine sevens(Symbol(200, 172, "s", "reelSymbols1", 2), 2);
    // The win band starts at 0.5 s and the callback's jackpot at 0.8 s. With the page drawn at 0.9
    // s, they are seen 0.4 s and 0.1 s in, as the captions say.
    playInTurn(banners, WinAction(60, true, 100, false, "winMediumBig", 1.875, 2.5, "winMediumBig"),
               sevens.line(), [&sevens](DynamicTopBanner& last) {
                   // The lower end, 750, is the multiple the reels page gives for three 2X wilds.
                   last.playWinAction(WinAction(750, true, 1e308, true, "jackpot", 12, 0, "jackpot"),
                                      sevens.line(), {0, 1, 2});
               });
}

// The game id is written with underscores, unlike the page keys below, so the two can't be swapped
// for each other.
void titlePaytablePage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    drawPaytablePage(
        stage,
        {.title = "OldSchoolVelloran2X pay table",
         .note = "fitted to a 780 x 660 game area, priced at a bet of 100 (left) and 2,500 (right)",
         .gameId = "os_velloran_2x",
         .config = config,
         .highBet = 2500},
        keep);
}

// Page keys carry the title's name as a prefix, which keeps them apart from the reels, banner and
// pay-table pages of the other titles.
std::vector<GalleryPage> osVelloran2XPages() {
    return {
        {"osvelloran2x_reels", "OldSchoolVelloran2X's symbols and reels at rest, winning and anticipating",
         titleReelsPage},
        {"osvelloran2x_top_banner", "OldSchoolVelloran2X's top banner at rest and playing",
         titleTopBannerPage},
        {"osvelloran2x_paytable", "OldSchoolVelloran2X's pay table priced at two bets", titlePaytablePage}};
}

}  // namespace

// Passes on the function itself, so the list is built by calling it; nothing else in this file
// does.
const GalleryPageSet kOsVelloran2XPages{"OsVelloran2XPages", osVelloran2XPages};

}  // namespace velloran::gallery
