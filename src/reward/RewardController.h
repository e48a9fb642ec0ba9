#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/JsonValue.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"
#include "reward/IRewardHandler.h"
#include "reward/RewardMap.h"

namespace velloran {

class ClaimRewardRequest;
class ProtectedNumber;
class Reward;

// The player's gifts and free-spin inventory, one instance for the run (getInstance()).
//
// Gifts come by id (a launch or deep link, a push: SlotSignals::getReward, fetched with
// GET /getReward) or whole in the state block (SlotSignals::rewardData). One gift dialog is open
// at a time (`rewardDialogShowing`); gifts arriving meanwhile wait in `rewardsToShow` in arrival
// order, and a gift put again under a waiting id replaces the waiting one in its place. When a
// dialog ends (SlotSignals::closeRewardDialog) the next waiting gift is shown, or the display ends
// with UpstartSignals::showSplashComplete. The controller hooks closeRewardDialog before any
// dialog does, so it runs first; the next dialog is made during that dispatch and does not hear it.
//
// A record that cannot be shown (claimed, expired, of another kind) shows an alert only when it
// came by id, and ends the gift display when no dialog is open. While a dialog is open it changes
// nothing: the dialog the player looks at stays open (a stale copy in the state block never ends it).
//
// The inventory maps a game id to its one grant. The grants are shared with the slot machines
// that spend them: a machine counts `value` down in place, so hasFreespins always reads the live
// record. It is replaced from GET /getValidFreespins at every player record and after every
// free-spin claim.
class RewardController : public IRewardHandler {
public:
    // Gifts taken from one state block or inventory answer; a longer list is cut there (a real
    // one holds a handful).
    static constexpr std::size_t MAX_RECORDS = 200;
    // The largest free-spin count of one gift or grant.
    static constexpr double MAX_FREESPINS = 100000;

    static std::shared_ptr<RewardController> getInstance();
    // Tests only: the next getInstance() makes a new controller.
    static void resetInstance();

    RewardController();
    ~RewardController() override;
    RewardController(const RewardController&) = delete;
    RewardController& operator=(const RewardController&) = delete;

    // Keeps the balance sent with claims until the next SlotSignals::updateBalance.
    RewardController& init(double currentBalance);

    bool hasFreespins(const std::string& game) override;
    std::shared_ptr<FreespinGrant> getFreespins(const std::string& game, double betAmount) override;
    std::vector<FreespinGrant> getFreespinsBetLevels(const std::string& game) override;
    // Claims the gift ("claimReward" for coins, "claimFreespins" for free spins) with the last
    // announced balance.
    void onClaimReward(const std::shared_ptr<Reward>& gift);

    // Shows one gift record (the answer of /getReward or an element of the state block's list).
    // `rewardInForeground` is true for gifts the player did not ask for by id: no alert then.
    void showReward(const pf::json::Value& record, bool rewardInForeground);
    // Replaces the inventory with the records of an inventory answer, moves the bet to the free
    // spins of the game shown and dispatches freespinsUpdated.
    void applyFreespins(const pf::json::Value& answer);

    // The claimed gift an answer to the claim of `gift` describes: its balance the answer's `xbal`,
    // its game the answer's `reward.game` (a game id, or a list holding it), what the answer leaves
    // out taken from `gift`. Null when the answer carries no readable balance or is not "OK".
    static std::shared_ptr<Reward> readClaimAnswer(const Reward& gift, const pf::json::Value& answer);

    const std::optional<std::string>& rewardDialogShowing() const { return rewardDialogShowing_; }
    const RewardMap& rewardsToShow() const { return rewardsToShow_; }
    const std::string& currentGame() const { return currentGame_; }

    // A claim that ended without a new balance: the call failed for good, or the server refused
    // it (`refused`: the gift can no longer be claimed). The gift's id.
    pf::core::Signal<const std::string&, bool> claimFailed;

private:
    void onGetReward(const std::string& id, bool rewardInForeground);
    void onRewardData(const pf::json::Value& list);
    void onCloseRewardDialog();
    void getValidFreespins();
    void checkForFreespinsInCurrentGame();
    void onClaimAnswer(const std::shared_ptr<Reward>& gift, const pf::json::Value& answer);
    void alertWhenActive(const std::string& title, const std::string& text);

    std::optional<std::string> rewardDialogShowing_;
    RewardMap rewardsToShow_;
    std::map<std::string, std::vector<std::shared_ptr<FreespinGrant>>> freespins_;
    std::string currentGame_;
    std::unique_ptr<ProtectedNumber> balance_;
    std::unique_ptr<ClaimRewardRequest> claimRewardRequest_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;

    inline static std::shared_ptr<RewardController> instance_;
};

}  // namespace velloran
