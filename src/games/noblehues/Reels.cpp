/*
 * Supplies the fixed picture layout of the reels view and hands it, with the strips from the rules
 * tables, to the base class; the class adds no behaviour of its own. Because the view is given the
 * same strips that the rules evaluate, a stop means the same symbol in both.
 */
#include "games/noblehues/Reels.h"

#include <utility>

#include "games/noblehues/Assets.h"
#include "games/noblehues/NobleHuesRules.h"

namespace velloran::noblehues {

const HandBuiltReelsLayout& Reels::viewLayout() {
    using Piece = HandBuiltReelsLayout::Piece;
    // The symbols are listed by strip value, 0 to 8, so their order must follow the rules' symbol
    // indices less one: entry 1, the blue seven, is index 2, WHITESEVEN, and entry 6 is the blank,
    // narrower than the rest at 50.
    static const HandBuiltReelsLayout made = {
        .orgWidth = ORG_WIDTH,
        .orgHeight = ORG_HEIGHT,
        .symbolSpacing = SYMBOL_SPACING,
        .symbols =
            {
                {"export/reelsymbols/redSeven", "", 253, 218},
                {"export/reelsymbols/blueSeven", "", 253, 218},
                {"export/reelsymbols/greenSeven", "", 253, 218},
                {"export/reelsymbols/redBar", "", 253, 218},
                {"export/reelsymbols/blueBar", "", 253, 218},
                {"export/reelsymbols/greenBar", "", 253, 218},
                {"export/reelsymbols/PlateDiffer-art", "", 50, 218},
                {"export/reelsymbols/doublePay", "", 253, 218},
                {"export/reelsymbols/triplePay", "", 253, 218},
            },
        .reelX = {61, 331, 599},
        .firstOffset = {0, 0, -101},
        .clipWidth = 876,
        .clipHeight = 354,
        .clipY = 4,
        .bundles =
            {
                {Assets::REELS_ASSET_NAME, Assets::ReelsAsset},
                {Assets::REEL_SYMBOLS_ASSET_NAME, Assets::ReelSymbolsAsset},
            },
        .spinDurations = {1.1, 1.65, 2},
        .background = Assets::REELS_BG,
        .overlay = Assets::REELS_OVERLAY,
        .overlayX = 3,
        .overlayY = 3,
        .payLine = "",
        .payLineX = 3,
        .payLineY = 179.5,
        .plainLineWidth = 872.8,
        .plainLineHeight = 1,
        .plainLineColour = 0x9A730D,
        .pieces = {Piece::Border, Piece::Overlay, Piece::PlainLine},
        .buildWhenActive = true,
        .showAllCentreWins = true,
    };
    return made;
}

// Both tables are function-local statics, so they are complete before the base constructor
// receives them and stay in place for the rest of the program.
Reels::Reels(std::shared_ptr<pf::core::Signal<>> completeSignal,
             std::shared_ptr<HandBuiltReelsBorder> reelsBorder, std::shared_ptr<ISlotMachineConfig> config,
             std::shared_ptr<SlotMachineSignals> slotMachineSignals)
    : HandBuiltReels(viewLayout(), NobleHuesRules::definition().reelLayouts, std::move(completeSignal),
                     std::move(reelsBorder), std::move(config), std::move(slotMachineSignals)) {}

}  // namespace velloran::noblehues
