/*
 * Supplies the measurements, pictures and timings that the HandBuiltReels base works from; no
 * drawing or spinning is coded here. The constructor joins this layout with the strips from
 * VioletGarnetsRules and passes on the signals, border and config it was given.
 */
#include "games/violetgarnets/Reels.h"

#include <utility>

#include "games/violetgarnets/Assets.h"
#include "games/violetgarnets/VioletGarnetsRules.h"

namespace velloran::violetgarnets {

const HandBuiltReelsLayout& Reels::viewLayout() {
    using Piece = HandBuiltReelsLayout::Piece;
    // The lists reelX, firstOffset and spinDurations have one entry per reel, so a change in the
    // number of reels touches all three. The durations rise from 0.8 through 1.6 to 2.1, leaving
    // the third 1.3 longer than the first. A SYMBOL_SPACING of 113 times the 36 places of a strip
    // gives REEL_HEIGHT, 4068. Standard C++ requires these named fields to stay in the struct's
    // declaration order.
    static const HandBuiltReelsLayout made = {
        .orgWidth = ORG_WIDTH,
        .orgHeight = ORG_HEIGHT,
        .symbolSpacing = SYMBOL_SPACING,
        .symbols =
            {
                {"export/reelsymbols/part1/double_pay", Assets::REEL_SYMBOLS_ASSET_NAME_1, 164, 164},
                {"export/reelsymbols/part1/violet_seven", Assets::REEL_SYMBOLS_ASSET_NAME_1, 164, 164},
                {"export/reelsymbols/part1/black_seven", Assets::REEL_SYMBOLS_ASSET_NAME_1, 164, 164},
                {"export/reelsymbols/part1/blue_seven", Assets::REEL_SYMBOLS_ASSET_NAME_1, 164, 164},
                {"export/reelsymbols/part2/three_bar", Assets::REEL_SYMBOLS_ASSET_NAME_2, 164, 164},
                {"export/reelsymbols/part2/two_bar", Assets::REEL_SYMBOLS_ASSET_NAME_2, 164, 164},
                {"export/reelsymbols/part2/one_bar", Assets::REEL_SYMBOLS_ASSET_NAME_2, 164, 164},
                {"export/reelsymbols/part2/cherry", Assets::REEL_SYMBOLS_ASSET_NAME_2, 164, 164},
                {"export/reelsymbols/part2/blank", Assets::REEL_SYMBOLS_ASSET_NAME_2, 62, 164},
            },
        .reelX = {37, 225, 410},
        .firstOffset = {-73, -22, -22},
        .clipWidth = 632,
        .clipHeight = 243,
        .clipY = 6,
        .bundles =
            {
                {Assets::REELS_ASSET_NAME, Assets::ReelsAsset},
                {Assets::REEL_SYMBOLS_ASSET_NAME_1, Assets::ReelSymbolsAsset1},
                {Assets::REEL_SYMBOLS_ASSET_NAME_2, Assets::ReelSymbolsAsset2},
            },
        .spinDurations = {0.8, 1.6, 2.1},
        .background = Assets::REELS_BG,
        .overlay = Assets::REELS_OVERLAY,
        .overlayX = 4,
        .overlayY = 5,
        .payLine = Assets::PAYLINE,
        .payLineX = 2,
        .payLineY = 118.5,
        .pieces = {Piece::Border, Piece::Overlay, Piece::PayLine},
    };
    return made;
}

// Being static, viewLayout can be called here before the base is constructed. The strips come from
// the rules and not from config, so another config leaves the layouts given to the base unchanged.
Reels::Reels(std::shared_ptr<pf::core::Signal<>> completeSignal,
             std::shared_ptr<HandBuiltReelsBorder> reelsBorder, std::shared_ptr<ISlotMachineConfig> config,
             std::shared_ptr<SlotMachineSignals> slotMachineSignals)
    : HandBuiltReels(viewLayout(), VioletGarnetsRules::definition().reelLayouts, std::move(completeSignal),
                     std::move(reelsBorder), std::move(config), std::move(slotMachineSignals)) {}

}  // namespace velloran::violetgarnets
