#pragma once

#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"
#include "platform/json/Json.h"

namespace pf::display {
class ColorMatrixFilter;
}

namespace velloran {

class AlignableLabel;
class TickEvent;
class TournamentCup;
class TournamentResult;

// The top bar's tournament widget (170 x 40 UI units with a clock band above): the running
// tournament's name and time left, the player's place and score, a ribbon in the tournament's
// colour. It follows the engine's announcements; a touch on it opens the leaderboard. The top bar
// makes it while tournaments are switched on; dispose() takes it down with its signal listeners.
class TournamentWidget : public pf::display::Sprite {
public:
    TournamentWidget();
    ~TournamentWidget() override;
    static std::shared_ptr<TournamentWidget> create() { return std::make_shared<TournamentWidget>(); }
    void dispose() override;

    // The place as an English ordinal; "" when it is missing or not a number.
    static std::string placeText(const pf::json::Value& scoreAndPosition);
    // The score as a short big number; "" when it is missing or not a number.
    static std::string scoreText(const pf::json::Value& scoreAndPosition);
    // The tick's text while the tournament's own countdown has time left, else "FINISHED".
    static std::string clockText(const TickEvent& tick, bool toNextTournament);

    const std::string& nameText() const;
    const std::string& clockLabelText() const;
    const std::string& placeLabelText() const;
    const std::string& scoreLabelText() const;
    // The ribbon's tint; none while no tournament is shown.
    bool isTinted() const;

    // Shows that record with the player's score and place at once (the announcements wait for
    // the foreground first).
    void fill(const std::shared_ptr<TournamentResult>& record, const pf::json::Value& scoreAndPosition);
    void showTick(const TickEvent& tick, bool toNextTournament);

private:
    void fitLabels();
    void fillWhenActive(const std::shared_ptr<TournamentResult>& record,
                        const pf::json::Value& scoreAndPosition);
    void reset();

    std::shared_ptr<AlignableLabel> clockLabel_;
    std::shared_ptr<AlignableLabel> nameLabel_;
    std::shared_ptr<AlignableLabel> placeLabel_;
    std::shared_ptr<AlignableLabel> scoreLabel_;
    std::shared_ptr<TournamentCup> cup_;
    std::shared_ptr<pf::display::DisplayObject> ribbon_;
    std::shared_ptr<pf::display::ColorMatrixFilter> tint_;
    bool tinted_ = false;
    pf::core::ConnectionSet connections_;
    pf::core::Connection pendingFill_;
};

}  // namespace velloran
