#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "components/TabDialogBase.h"
#include "platform/core/Connection.h"
#include "platform/json/Json.h"

namespace pf::display {
class ColorMatrixFilter;
class Sprite;
}  // namespace pf::display

namespace velloran {

class AlignableLabel;
class LeaderboardRow;
class TickEvent;
class TournamentCup;
class TournamentResult;

// The leaderboard, the "Tournaments" tab of the tab dialog: the active tournament's name in a
// header tinted with its colour, its status and clock, three competitor rows and the player's row
// in the slots the player's place gives them, and the prize pool. It follows the engine's
// announcements while it is open and closes on hideTournamentDialog, its close button or its
// overlay. Closing takes every row's picture off before the children are disposed, so that the
// picture cache never hands out a disposed picture.
class TournamentDialog : public TabDialogBase {
public:
    TournamentDialog();
    // Opens it on its tab; logs "TournamentDialog: shown".
    void show() override;

    // The rows from the top slot down.
    std::array<std::shared_ptr<LeaderboardRow>, 4> rowsBySlot() const;
    const std::shared_ptr<LeaderboardRow>& playerRow() const { return playerRow_; }
    const std::string& nameText() const;
    const std::string& statusText() const;
    const std::string& clockText() const;
    const std::string& poolText() const;

    // The status and clock labels' texts for a tick of a countdown.
    static std::pair<std::string, std::string> statusFor(const TickEvent& tick, bool toNextTournament);

    void fill(const std::shared_ptr<TournamentResult>& record, const pf::json::Value& scoreAndPosition);

protected:
    void destroy() override;

private:
    std::shared_ptr<pf::display::Sprite> content_;
    std::shared_ptr<AlignableLabel> nameLabel_;
    std::shared_ptr<AlignableLabel> statusLabel_;
    std::shared_ptr<AlignableLabel> clockLabel_;
    std::shared_ptr<AlignableLabel> poolLabel_;
    std::shared_ptr<pf::display::ColorMatrixFilter> headerTint_;
    std::array<std::shared_ptr<LeaderboardRow>, 3> competitorRows_;
    std::shared_ptr<LeaderboardRow> playerRow_;
    std::shared_ptr<TournamentCup> cup_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
