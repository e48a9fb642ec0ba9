/*
 * Draws three gallery pages for OldSchoolBigSix: its symbols and reels, its top banner, and its
 * pay table. Each page function fills a description with the title's own art, layout, captions and
 * makers and passes it to a shared drawing helper, which puts what must outlive the call into the
 * page's keep list. The banner page then plays its banners as a second step, since the helper only
 * builds them. What sets this title apart is its respin, shown both on the reels and on the
 * banner.
 */
#include "GalleryPages.h"
#include "OldSchoolTitlePageParts.h"
#include "ReelArtPages.h"

#include <string>

#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/osbigsix/Assets.h"
#include "games/osbigsix/Config.h"
#include "games/osbigsix/OldSchoolBigSix.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Makes a new definition on each call. Passed as a function, not as a finished object, so the
// helpers can ask for one per banner.
std::shared_ptr<ISlotMachineConfig> config() {
    return std::make_shared<osbigsix::Config>();
}

void titleReelsPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    drawReelsPage(
        stage,
        {.title = "OldSchoolBigSix",
         .note =
             "its 6 symbols idle and winning, and its reels: at rest, a 6X win, the jackpot line and three "
             "blanks announcing the respin",
         .sheet = {.bundles = {{"reelSymbols", osbigsix::Assets::ReelSymbolsAsset}},
                   .names = {"6X wild", "orange seven", "three bar", "two bar", "one bar", "blank"},
                   .columns = 6,
                   .pitchX = 225,
                   .pitchY = 125,
                   .cellWidth = 218,
                   .cellHeight = 110,
                   .nameY = 90},
         .config = config,
         .engine = [](OldSchoolEngineParts parts) { return std::make_shared<OldSchoolBigSix>(parts); },
         .panels = {{.x = 30, .y = 190, .caption = "at rest, as the game is built"},
                    {.x = 800,
                     .y = 190,
                     .caption = "seven, 6X, seven: 40 x 6 = 240 x the bet, lit frames and win lights",
                     .line = {1, 0, 1},
                     .spinFor = 2.3},
                    {.x = 30,
                     .y = 530,
                     .caption = "6X, 6X, 6X: the 2000 x jackpot line",
                     .line = {0, 0, 0},
                     .spinFor = 2.3},
                    // The reels stop at 1.7 s; the respin is announced 0.35 s later and starts 1.2 s
                    // after that.
                    {.x = 800,
                     .y = 530,
                     .caption = "blank, blank, blank: no pay, all reels shaken, the free respin due",
                     .line = {5, 5, 5},
                     .spinFor = 2.2}}},
        keep);
}

// The times in the captions come from the fixed schedule of playInTurn, so a change there makes
// them wrong here and on the other pages that use it.
void titleTopBannerPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    const auto banners = drawBannerGrid(
        stage,
        {.title = "OldSchoolBigSix top banner",
         .note = "background tiles, top-bar tiles, the brightness clip, the logo and both jackpot lights",
         .config = config,
         .welcomeCaption = "\"welcome\" 0.6 s in",
         .winCaption = "\"winMedium\" band 0.4 s in",
         .lastCaption = "\"respin\" while a respin is due, 0.1 s in"},
        keep);
    const WonLine sevens(Symbol(170, 204, "s", "reelSymbols1", 2), 2);
    // The respin is an action played by name and not a win band, so the callback needs no line and
    // captures nothing. It starts at 0.8 s and the page is drawn at 0.9 s.
    playInTurn(banners, WinAction(10, true, 100, false, "winMedium", 2.5, 2.7, "winMedium"), sevens.line(),
               [](DynamicTopBanner& last) { last.play("respin", 0); });
}

// The bets in the note are plain text: the right one repeats highBet and has to be changed with
// it.
void titlePaytablePage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    drawPaytablePage(
        stage,
        {.title = "OldSchoolBigSix pay table",
         .note = "fitted to a 780 x 660 game area, priced at a bet of 100 (left) and 2,500 (right)",
         .gameId = "osbigsix",
         .config = config,
         .highBet = 2500},
        keep);
}

std::vector<GalleryPage> osBigSixPages() {
    return {{"osbigsix_reels", "OldSchoolBigSix's symbols and reels at rest, winning and before a respin",
             titleReelsPage},
            {"osbigsix_top_banner", "OldSchoolBigSix's top banner at rest, playing and announcing a respin",
             titleTopBannerPage},
            {"osbigsix_paytable", "OldSchoolBigSix's pay table priced at two bets", titlePaytablePage}};
}

}  // namespace

// The page list above is local to this file, so its pages are reachable only through this object.
const GalleryPageSet kOsBigSixPages{"OsBigSixPages", osBigSixPages};

}  // namespace velloran::gallery
