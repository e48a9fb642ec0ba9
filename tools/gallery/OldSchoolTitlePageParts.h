#pragma once

// The pieces the pages of the compiled-in three-reel titles are built from: a heading, the sheet of
// the title's symbols, its reels view in panels spun to chosen stops, its top banner in a grid of
// four, and its pay table at two bets. Each title's page file gives its own names, layout, stops,
// scripts and captions; these only build what the title pages draw alike.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GalleryPages.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/reels/Symbol.h"
#include "games/engines/oldschool/OldSchoolEngine.h"

namespace pf::text {
class TextField;
}
namespace velloran {
class DynamicTopBanner;
class ISlotMachineConfig;
class WinAction;
}  // namespace velloran

namespace velloran::gallery {

using TitleConfigMaker = std::function<std::shared_ptr<ISlotMachineConfig>()>;
using TitleEngineMaker = std::function<std::shared_ptr<OldSchoolEngine>(OldSchoolEngineParts)>;

// A line of text in the pages' Oswald face.
std::shared_ptr<pf::text::TextField> titlePageText(const std::string& value, double size, uint32_t colour,
                                                   bool bold = false);
// The page's title in gold at the top left, with a grey note beside it.
void titlePageHeading(pf::display::Stage& stage, const std::string& title, const std::string& note);
// The instance manager with the file and load utilities only (no theme), as the titles read them.
void titlePageServices();

// How a title's symbols are laid out on its sheet, and where their pictures come from.
struct SymbolSheet {
    // Bundle key and embedded asset, loaded in this order. A symbol is drawn from the bundle its
    // definition names, or from the last one.
    std::vector<std::pair<const char*, const char*>> bundles;
    std::vector<const char*> names;  // by position in the symbol map's ids
    int columns = 0;
    double pitchX = 0;  // from one cell to the next
    double pitchY = 0;
    double cellWidth = 0;
    double cellHeight = 0;
    double nameY = 0;  // the name's line inside the cell
};

// One panel of the reels page: the title's reels view at (x, y) with a caption under it.
struct ReelsPanel {
    double x = 0;
    double y = 0;
    std::string caption;
    std::vector<int32_t> line = {};  // symbol ids per reel on the centre line; empty: at rest, as built
    double spinFor = 0;              // seconds shown after the spin starts
};

// The reels page: the title's symbols idle and winning under the heading, then each panel in order.
struct ReelsPage {
    std::string title;
    std::string note;
    SymbolSheet sheet;
    TitleConfigMaker config;  // the symbols' definitions
    TitleEngineMaker engine;  // one silent engine with no banner per panel
    std::vector<ReelsPanel> panels;
};
void drawReelsPage(pf::display::Stage& stage, const ReelsPage& page,
                   std::vector<std::shared_ptr<void>>& keep);

// The top-banner page: the game area sized as the app sizes it (undone when the page is dropped),
// and four banners of the title in a grid, each over a stand-in reel area, with a caption.
struct BannerGridPage {
    std::string title;
    std::string note;
    TitleConfigMaker config;  // a new definition for each banner
    bool backdrop = false;    // the game area filled with the definition's background colour first
    std::string welcomeCaption;
    std::string winCaption;
    std::string lastCaption;
};
// The grid's banners: top left just built, top right, bottom left and bottom right.
struct BannerGrid {
    std::shared_ptr<DynamicTopBanner> rest;
    std::shared_ptr<DynamicTopBanner> welcome;
    std::shared_ptr<DynamicTopBanner> win;
    std::shared_ptr<DynamicTopBanner> last;
};
BannerGrid drawBannerGrid(pf::display::Stage& stage, const BannerGridPage& page,
                          std::vector<std::shared_ptr<void>>& keep);

// Three cells of one symbol across the reels on one row: the line a banner's win action plays on.
class WonLine {
public:
    WonLine(Symbol symbol, int32_t row);
    WonLine(const WonLine&) = delete;
    WonLine& operator=(const WonLine&) = delete;

    ReelLine line() const { return cellsOnLine_; }

private:
    Symbol symbol_;
    std::array<ReelCell, 3> cells_;
    std::array<ReelCell*, 3> cellsOnLine_;
};

// Plays the grid's banners one after another: "welcome" at 0.3 s, `band` on `line` at 0.5 s and
// `playLast` at 0.8 s, then runs on to 0.9 s, when the page is drawn (the welcome 0.6 s in, the band
// 0.4 s in, the last 0.1 s in).
void playInTurn(const BannerGrid& banners, const WinAction& band, ReelLine line,
                const std::function<void(DynamicTopBanner& last)>& playLast);

// The pay-table page: the title's pay table at a bet of 100 and at `highBet`, side by side.
struct PaytablePage {
    std::string title;
    std::string note;
    std::string gameId;
    TitleConfigMaker config;
    double highBet = 0;
};
void drawPaytablePage(pf::display::Stage& stage, const PaytablePage& page,
                      std::vector<std::shared_ptr<void>>& keep);

}  // namespace velloran::gallery
