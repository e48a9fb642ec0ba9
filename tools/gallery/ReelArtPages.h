#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GalleryPages.h"

namespace pf::display {
class Sprite;
}
namespace velloran {
class ISlotMachineConfig;
}

namespace velloran::gallery {

// The sample game's reel art: every symbol idle and winning; the mystery symbols before, during and
// after their reveal and dial swing; the pay table priced at two bets.
// The frame clock and the skeletal-animation clock by hand, in frames of 1/60 s.
void advanceClocks(double seconds);

// A game's pay table side by side at two bets, each in a 780 x 660 game area from y = 60.
void paytablesAtTwoBets(pf::display::Stage& stage, const std::string& gameId,
                        const std::shared_ptr<ISlotMachineConfig>& config, double lowBet, double highBet,
                        std::vector<std::shared_ptr<void>>& keep);

// The sample game's three reels at rest in its frame: a 640 x 400 reel area with its symbols, as the
// reels view lays it out.
std::shared_ptr<pf::display::Sprite> sampleReelsAtRest(const GalleryPaths& paths,
                                                       std::vector<std::shared_ptr<void>>& keep);

void reelSymbolsPage(pf::display::Stage& stage, const GalleryPaths& paths,
                     std::vector<std::shared_ptr<void>>& keep);
void mysterySymbolsPage(pf::display::Stage& stage, const GalleryPaths& paths,
                        std::vector<std::shared_ptr<void>>& keep);
// Rows of lights during light animations, each at a few moments.
void lightAnimationsPage(pf::display::Stage& stage, const GalleryPaths& paths,
                         std::vector<std::shared_ptr<void>>& keep);
// The two sample downloadable games of the content tree: icon, top-banner logo and reel symbols.
void sampleGamesPage(pf::display::Stage& stage, const GalleryPaths& paths,
                     std::vector<std::shared_ptr<void>>& keep);
void paytablePage(pf::display::Stage& stage, const GalleryPaths& paths,
                  std::vector<std::shared_ptr<void>>& keep);
// What surrounds the reels: the sample frame over a reel area in its states, and the message bar
// at moments of its slide.
void reelFramePage(pf::display::Stage& stage, const GalleryPaths& paths,
                   std::vector<std::shared_ptr<void>>& keep);
void messageBarPage(pf::display::Stage& stage, const GalleryPaths& paths,
                    std::vector<std::shared_ptr<void>>& keep);

}  // namespace velloran::gallery
