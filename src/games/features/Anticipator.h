#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/common/reels/ReelCell.h"
#include "games/features/NeutralFeature.h"
#include "platform/core/Connection.h"

namespace velloran {

class IReelSymbol;
class IReels;
class ISlotMachineSoundPlayer;

// Makes a spin whose centre line shows one of its patterns spin longer: at spinReels it plays its
// own sound (the next of its spin sounds in turn, a random one, or "anticipationSpin" when it has
// none), gives the reels its own durations and answers true, so the engine does neither; it
// forbids the near miss for such a spin; and it tells the reel symbols to anticipate
// (animateAnticipation) whenever the centre symbols of the spin are announced.
//
// A pattern holds, per reel from the first, the symbol indexes of which one must stand on that
// reel's centre; a pattern shorter than the reels tests the leading ones, and one longer than the
// centre line never matches.
class Anticipator : public NeutralFeature {
public:
    struct Params {
        // Per pattern, per reel from the first, the symbol indexes of which one must stand there.
        std::vector<std::vector<std::vector<int32_t>>> symbolHits = {};
        std::vector<double> spinDurations = {};  // seconds per reel of an anticipated spin
        std::vector<std::string> spinSounds = {};
        bool randomSpinSounds = false;
    };

    static constexpr const char* DEFAULT_SPIN_SOUND = "anticipationSpin";
    // Longest spin duration a definition may give one reel, in seconds.
    static constexpr double MAX_SPIN_SECONDS = 60;

    explicit Anticipator(Params params);
    // The built-in titles' form.
    Anticipator(std::vector<std::vector<std::vector<int32_t>>> symbolHits, std::vector<double> spinDurations,
                std::vector<std::string> spinSounds = {}, bool randomSpinSounds = false);
    ~Anticipator() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    bool spinReels(ReelLine line) override;
    bool stopWeighingStops(ReelLine line) override;
    void destroy() override;

    const Params& params() const { return params_; }
    // The current spin anticipates; kept until the next spin's spinReels.
    bool anticipates() const { return anticipate_; }
    // The pattern test of a centre line.
    bool matches(ReelLine line) const;

private:
    void playSpinSound();

    Params params_;
    int32_t currentSpinSound_ = -1;
    bool anticipate_ = false;
    std::vector<std::shared_ptr<IReelSymbol>> reelWinSymbols_;
    std::shared_ptr<IReels> reels_;
    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
