#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ISettableNumber.h"
#include "games/features/NeutralFeature.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/json/Json.h"

namespace pf::skel {
class Armature;
class Slot;
}  // namespace pf::skel

namespace velloran {

class ClaimJackpotRequest;
class ISlotMachineConfig;
class NumberCounter;
class PayoutTableItem;
class ThemedLabel;

// The progressive jackpot of a game: shows it on a top-banner clip and pays it.
//
// The server sends, in the state block of its answers ("jackpotsV2"), a jackpot factor per game as
// decimal text; the amount is round(bet in coins x factor). The feature learns its game from
// SlotSignals::gameLoaded (applying the last state block then; data before it is not applied),
// hears new data and bet changes from construction, and counts the amount in a label it puts into
// the clip's slot "jackpot_text" (text "JACKPOT" until the first amount) and into the pay-table
// label of `paytableIndex`.
//
// When a pay rule flagged jackpot wins, evaluateOutcome queues the claim (ahead of the spin's own
// report on the balance queue) and tops the spin's win factor up so that the line pays exactly the
// jackpot; the jackpot reaches the balance through the spin's report, the claim only informs the
// server. Without a known amount such a win pays its own rule factor and claims nothing. After the
// reels stop it lights the clip's win layers (slots stem + "1", "2", ...) in turn until the next
// spin, and 1.5 seconds later shows "YOU WON THE JACKPOT!". During a jackpot spin new data changes
// the amount but not the display; the next spin's matrix build counts to it.
//
// destroy cancels the layer cycle and the pending message, cuts every listener and disposes of the
// label; nothing of the feature runs afterwards.
class JackpotFeature : public NeutralFeature, public ISettableNumber {
public:
    struct Params {
        std::string graphicsName;  // the top-banner clip flagged usedInFeature
        std::string fontType;
        double fontSize = 0;
        uint32_t fontColor = 0;
        std::string fontAlignment;
        double countSpeed = 0;     // seconds of a count-up
        double animationTime = 0;  // seconds of one cycle through the light layers
        std::string animationLayerName;
        int32_t paytableIndex = 0;
    };

    static constexpr const char* JACKPOT_TEXT_SLOT = "jackpot_text";
    static constexpr const char* INITIAL_TEXT = "JACKPOT";
    static constexpr const char* WON_MESSAGE = "YOU WON THE JACKPOT!";
    static constexpr double MESSAGE_DELAY = 1.5;
    // Bounds a definition's timings must lie in, in seconds (the cycle is above 0).
    static constexpr double MAX_COUNT_SECONDS = 60;
    static constexpr double MAX_ANIMATION_SECONDS = 60;
    // The most win layers collected from a clip.
    static constexpr int32_t MAX_LAYERS = 100;
    // The largest jackpot amount taken: whole coins a report carries exactly.
    static constexpr double MAX_AMOUNT = 2251799813685248.0;  // 2^51

    explicit JackpotFeature(Params params);
    ~JackpotFeature() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    std::shared_ptr<ReelMatrix> calculateOutcome(std::shared_ptr<ReelMatrix> matrix) override;
    double evaluateOutcome(const LineResult& outcome, const ScatterResult* scatterOutcome,
                           const std::vector<int32_t>& winningPositions,
                           const std::vector<ReelPosition>* scatterWinningPositions,
                           const IPayLine* payline) override;
    double postSpinActions() override;
    void destroy() override;

    void setValueCallback(double value) override;
    void resetCallback() override;

    const Params& params() const { return params_; }
    const std::optional<std::string>& game() const { return game_; }
    // NaN while unset.
    double totalJackpot() const { return totalJackpot_; }
    double jackpotAmount() const { return jackpotAmount_; }
    // The amount label's text (kept also while the clip is not there).
    const std::string& labelText() const { return labelText_; }
    const std::shared_ptr<ThemedLabel>& jackpotLabel() const { return jackpotLabel_; }
    const std::vector<std::shared_ptr<pf::skel::Slot>>& animationLayers() const { return animationLayers_; }
    bool cycling() const { return layerCycle_.pending(); }

private:
    void applyData(const pf::json::Value& data);
    void updateAmount(bool show, bool count);
    void updateDisplay(bool count);
    void stopLayers();
    void lightNextLayer();
    void takeClip(const std::shared_ptr<pf::skel::Armature>& armature);
    void choosePayoutItem(const ISlotMachineConfig& config);
    bool outcomeIsJackpot() const;

    Params params_;
    std::optional<std::string> game_;
    double totalJackpot_;
    double jackpotAmount_;
    std::string labelText_ = INITIAL_TEXT;
    std::unique_ptr<NumberCounter> numberCounter_;
    std::unique_ptr<ClaimJackpotRequest> claimJackpotRequest_;
    std::shared_ptr<ThemedLabel> jackpotLabel_;
    std::shared_ptr<pf::skel::Armature> armature_;
    std::vector<std::shared_ptr<pf::skel::Slot>> animationLayers_;
    double animationTimeStep_ = 0;
    std::size_t animationIndex_ = 0;
    bool hasOutcome_ = false;
    bool outcomeJackpot_ = false;
    bool claimed_ = false;
    std::shared_ptr<PayoutTableItem> payoutTableItem_;
    pf::anim::DelayedCall layerCycle_;
    pf::anim::DelayedCall message_;
    pf::core::ConnectionSet appConnections_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
