/*
 * Gives the shared hand-built reels this game's layout and strips, and adds a sound at each reel
 * stop. The layout lists pictures by strip value, so its order is tied to the strips in the rules.
 */
#include "games/greyjasper/Reels.h"

#include <utility>

#include "games/greyjasper/Assets.h"
#include "games/greyjasper/GreyJasperRules.h"
#include "games/greyjasper/SoundPlayer.h"

namespace velloran::greyjasper {

const HandBuiltReelsLayout& Reels::viewLayout() {
    using Piece = HandBuiltReelsLayout::Piece;
    // Symbol 0 must be the wild and symbol 6 the blank, as on the strips. The third reel starts
    // with a picture instead of a blank, hence its own first offset: -17 + 56 / 2 and -71 + 164 /
    // 2 both give 11, so the first symbols of all three reels are centred on one line.
    static const HandBuiltReelsLayout made = {
        .orgWidth = ORG_WIDTH,
        .orgHeight = ORG_HEIGHT,
        .symbolSpacing = SYMBOL_SPACING,
        .symbols =
            {
                {"export/reelsymbols/double_pay", "", 164, 164},
                {"export/reelsymbols/seven", "", 164, 164},
                {"export/reelsymbols/three_bar", "", 164, 164},
                {"export/reelsymbols/two_bar", "", 164, 164},
                {"export/reelsymbols/one_bar", "", 164, 164},
                {"export/reelsymbols/cherry", "", 164, 164},
                {"export/reelsymbols/blank", "", 56, 164},
            },
        .reelX = {33, 232, 436},
        .firstOffset = {-17, -17, -71},
        .clipWidth = 632,
        .clipHeight = 239.5,
        .clipY = 4.5,
        .bundles =
            {
                {Assets::REELS_ASSET_NAME, Assets::ReelsAsset},
                {Assets::REEL_SYMBOLS_ASSET_NAME, Assets::ReelSymbolsAsset},
            },
        .spinDurations = {1.1, 1.65, 2},
        .background = Assets::REELS_BG,
        .overlay = Assets::REELS_OVERLAY,
        .overlayX = 0,
        .overlayY = 0,
        .payLine = Assets::PAYLINE,
        .payLineX = 0,
        .payLineY = 111,
        .pieces = {Piece::Overlay, Piece::Border, Piece::PayLine},
        .refitAfterBuild = true,
    };
    return made;
}

Reels::Reels(std::shared_ptr<pf::core::Signal<>> completeSignal, std::shared_ptr<SoundPlayer> soundPlayer,
             std::shared_ptr<HandBuiltReelsBorder> reelsBorder, std::shared_ptr<ISlotMachineConfig> config,
             std::shared_ptr<SlotMachineSignals> slotMachineSignals)
    : HandBuiltReels(viewLayout(), GreyJasperRules::definition().reelLayouts, std::move(completeSignal),
                     std::move(reelsBorder), std::move(config), std::move(slotMachineSignals)),
      soundPlayer_(std::move(soundPlayer)) {}

void Reels::afterReelStop(std::size_t) {
    // The player is null once destroy has run, and a stop is then silent.
    if (soundPlayer_) {
        soundPlayer_->playReelStopSound();
    }
}

void Reels::destroy() {
    // Letting go of the player before the base class is torn down means a stop reported during
    // that work plays nothing.
    soundPlayer_.reset();
    HandBuiltReels::destroy();
}

}  // namespace velloran::greyjasper
