/*
 * Draws the gallery pages of OldSchoolMultiStep from its two embedded symbol bundles. The page
 * list names three functions, and each hands the shared helpers a description of this title: where
 * things go, which symbols the reels stop on, and how to make a definition and an engine. The
 * reels and pay-table pages are finished by one helper call, while the banner page takes the
 * banners it gets back and plays them in turn. The drawing functions are local to the file, and
 * only the list is offered to others.
 */
#include "OsMultiStepPages.h"

#include "OldSchoolTitlePageParts.h"
#include "ReelArtPages.h"

#include <string>

#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/osmultistep/Assets.h"
#include "games/osmultistep/Config.h"
#include "games/osmultistep/OldSchoolMultiStep.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Serves all three pages as their definition maker; each call returns a separate object.
std::shared_ptr<ISlotMachineConfig> config() {
    return std::make_shared<osmultistep::Config>();
}

// Thirteen symbols in seven columns fill one row of seven and one of six, which pushes the panels
// down to y 310 and 650. The order of the bundles matters, because a symbol whose definition names
// none is drawn from the last, reelSymbols2. Ids on the lines follow the order of the names: {4,
// 11, 7} is seven bar, 4X wild, one bar. The winning panels are all shown 2.3 s after their spin
// starts.
void titleReelsPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    drawReelsPage(
        stage,
        {.title = "OldSchoolMultiStep",
         .note = "its 13 symbols idle and winning, and its reels: at rest, and showing a 3X win and the 5X "
                 "jackpot line",
         .sheet = {.bundles = {{"reelSymbols1", osmultistep::Assets::ReelSymbolsAsset1},
                               {"reelSymbols2", osmultistep::Assets::ReelSymbolsAsset2}},
                   .names = {"wild", "red seven", "blue seven", "green seven (yellow)", "seven bar",
                             "three bar", "two bar", "one bar", "blank", "2X wild", "3X wild", "4X wild",
                             "5X wild"},
                   .columns = 7,
                   .pitchX = 225,
                   .pitchY = 125,
                   .cellWidth = 218,
                   .cellHeight = 110,
                   .nameY = 90},
         .config = config,
         .engine = [](OldSchoolEngineParts parts) { return std::make_shared<OldSchoolMultiStep>(parts); },
         .panels = {{.x = 30,
                     .y = 310,
                     .caption =
                         "at rest, as the game is built (a 2-pixel blank under the pay line on reels 2 "
                         "and 3)"},
                    {.x = 800,
                     .y = 310,
                     .caption =
                         "red seven, 3X, red seven: 60 x the bet, lit frames, symbols in their win look",
                     .line = {1, 10, 1},
                     .spinFor = 2.3},
                    {.x = 30,
                     .y = 650,
                     .caption = "wild, 5X, wild: the 250 x jackpot line",
                     .line = {0, 12, 0},
                     .spinFor = 2.3},
                    {.x = 800,
                     .y = 650,
                     .caption = "seven bar, 4X, one bar: any three bars x 4",
                     .line = {4, 11, 7},
                     .spinFor = 2.3}}},
        keep);
}

// Leaves the backdrop at its default of false, so the game area is not filled with the
// definition's background colour first.
void titleTopBannerPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    const auto banners = drawBannerGrid(
        stage,
        {.title = "OldSchoolMultiStep top banner",
         .note = "background tiles, top-bar tiles, the brightness clip, the logo and both jackpot lights",
         .config = config,
         .welcomeCaption = "\"welcome\" 0.6 s in",
         .winCaption = "\"winMedium\" band 0.4 s in",
         .lastCaption = "\"jackpot\" band 0.1 s in"},
        keep);
    // Kept as a local because both the win band and the callback use its line, which points into
    // this object's own cells.
    const WonLine sevens(Symbol(170, 204, "s", "reelSymbols1", 2), 2);
    playInTurn(banners, WinAction(10, true, 100, false, "winMedium", 2.5, 2.7, "winMedium"), sevens.line(),
               [&sevens](DynamicTopBanner& last) {
                   // Runs inside playInTurn at 0.8 s, while the line captured by reference is
                   // still alive. The band starts at 250, the multiple the reels page gives for
                   // the jackpot line, and 1e308, close to the largest double, leaves it
                   // practically without a top.
                   last.playWinAction(WinAction(250, true, 1e308, true, "jackpot", 9.7, 0, "jackpot"),
                                      sevens.line(), {0, 1, 2});
               });
}

// Only highBet is passed on. The bet of 100 on the left is fixed by the helper, so the note has to
// agree with both.
void titlePaytablePage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    drawPaytablePage(
        stage,
        {.title = "OldSchoolMultiStep pay table",
         .note = "fitted to a 780 x 660 game area, priced at a bet of 100 (left) and 2,500 (right)",
         .gameId = "osmultistep",
         .config = config,
         .highBet = 2500},
        keep);
}

}  // namespace

// Has external linkage, unlike the page functions it lists, because the header declares it for
// other callers.
std::vector<GalleryPage> osMultiStepPages() {
    return {
        {"osmultistep_reels", "OldSchoolMultiStep's symbols and reels at rest and winning", titleReelsPage},
        {"osmultistep_top_banner", "OldSchoolMultiStep's top banner at rest and playing", titleTopBannerPage},
        {"osmultistep_paytable", "OldSchoolMultiStep's pay table priced at two bets", titlePaytablePage}};
}

// Takes the same function the header declares, so both routes give the same pages.
const GalleryPageSet kOsMultiStepPages{"OsMultiStepPages", osMultiStepPages};

}  // namespace velloran::gallery
