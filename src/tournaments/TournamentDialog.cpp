/*
 * Builds the leaderboard once from fixed layout units and then keeps it current from signals. The
 * constructor creates the labels and rows; fill() afterwards only moves rows and rewrites their
 * contents, so it can run again for each announcement. Started, updated and finished tournaments,
 * and one already active on opening, all go through fill(), while clock ticks go through
 * statusFor() and touch two labels. destroy() cuts the signal connections before it takes the rows
 * and cup apart.
 */
#include "tournaments/TournamentDialog.h"

#include <cmath>
#include <optional>

#include "asset/Scale9Asset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/Util.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Sprite.h"
#include "player/Player.h"
#include "theme/StyleNames.h"
#include "time/TickEvent.h"
#include "tournaments/LeaderboardRow.h"
#include "tournaments/TournamentCup.h"
#include "tournaments/TournamentResult.h"
#include "tournaments/TournamentsHandler.h"
#include "ui/AlignableLabel.h"

namespace velloran {

namespace {

// The sizes are layout units, multiplied by UI_SCALE_FACTOR where they are used. HEADER_HEIGHT and
// ROW_HEIGHT place the rows in fill() and are divided out again in rowsBySlot(), so both methods
// must keep using the same values.
constexpr double CONTENT_WIDTH = 704;
constexpr double HEADER_HEIGHT = 96;
constexpr double STRIP_HEIGHT = 56;
constexpr double ROW_HEIGHT = 80;
constexpr double POOL_TAB_WIDTH = 223;
constexpr double POOL_TAB_HEIGHT = 60;
constexpr double POOL_WIDTH = 384;
constexpr double POOL_HEIGHT = 64;
constexpr double BOTTOM_SPACE = 8;
constexpr double CUP_WIDTH = 102;
constexpr double CUP_HEIGHT = 124;
constexpr double DIGITS_SCALE = 0.62;

std::shared_ptr<AlignableLabel> label(const char* name, const char* style, const std::string& text, double x,
                                      double y, double width, double height, pf::ui::HorizontalAlign align) {
    auto made = AlignableLabel::create(style);
    made->setName(name);
    made->setPosition(x, y);
    made->setWidth(width);
    made->setHeight(height);
    made->horizontalAlign(align);
    made->text(text);
    return made;
}

// A non-object, an absent key and a value that is not a number all give nullopt, so the caller can
// tell a missing score from a score of 0.
std::optional<double> member(const pf::json::Value& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

}  // namespace

TournamentDialog::TournamentDialog() : TabDialogBase(true, TOURNAMENTS) {
    setName("tournamentDialog");
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    using Align = pf::ui::HorizontalAlign;
    content_ = pf::display::Sprite::create();
    content_->setName("tournamentContent");

    // Without the factory the dialog still gets its labels and rows, only no header pictures, and
    // headerTint_ stays null, which fill() checks.
    if (assets) {
        content_->addChild(
            assets->getScale9Asset(UIAssets::TOURNAMENT_HEADER, CONTENT_WIDTH * s, HEADER_HEIGHT * s));
        auto strip =
            assets->getScale9Asset(UIAssets::TOURNAMENT_HEADER_COLOR, CONTENT_WIDTH * s, STRIP_HEIGHT * s);
        // The filter sits on the strip alone, so the overlay added after it keeps its own colours.
        // It is kept as a member because fill() recolours it for each record.
        headerTint_ = std::make_shared<pf::display::ColorMatrixFilter>();
        strip->setFilter(headerTint_);
        content_->addChild(strip);
        content_->addChild(
            assets->getScale9Asset(UIAssets::TOURNAMENT_HEADER_OVERLAY, CONTENT_WIDTH * s, STRIP_HEIGHT * s));
    }
    nameLabel_ = label("tournamentName", StyleNames::ALT_REGULAR_38_FIXED_WHITE_LEFT, "", CUP_WIDTH * s, 0,
                       (CONTENT_WIDTH - CUP_WIDTH) * s, STRIP_HEIGHT * s, Align::Left);
    content_->addChild(nameLabel_);
    const double statusY = STRIP_HEIGHT * s;
    const double statusHeight = (HEADER_HEIGHT - STRIP_HEIGHT) * s;
    statusLabel_ = label("tournamentStatus", StyleNames::MEDIUM_18_GREY, "Tournament finished", 0, statusY,
                         CONTENT_WIDTH / 2 * s - 4 * s, statusHeight, Align::Right);
    content_->addChild(statusLabel_);
    clockLabel_ = label("tournamentClock", StyleNames::MEDIUM_26_WHITE, "", CONTENT_WIDTH / 2 * s + 4 * s,
                        statusY, CONTENT_WIDTH / 2 * s - 4 * s, statusHeight, Align::Left);
    content_->addChild(clockLabel_);

    for (std::size_t i = 0; i < competitorRows_.size(); ++i) {
        competitorRows_[i] = std::make_shared<LeaderboardRow>(UIAssets::TOURNAMENT_COMPETITOR_ROW);
        competitorRows_[i]->setName("competitorRow" + std::to_string(i + 1));
        competitorRows_[i]->setPlace(std::to_string(i + 1));
        content_->addChild(competitorRows_[i]);
    }
    playerRow_ = std::make_shared<LeaderboardRow>(UIAssets::TOURNAMENT_PLAYER_ROW);
    playerRow_->setName("playerRow");
    playerRow_->setPlace("4");
    content_->addChild(playerRow_);
    if (const std::shared_ptr<Player>& player = ClientConfig::player) {
        playerRow_->setPlayerIds(player->getId(), player->facebookId());
    }

    // The pool starts below four row slots, three competitors and the player: 96 + 4 * 80 = 416
    // units. The rows get their own y from fill().
    const double poolY = (HEADER_HEIGHT + 4 * ROW_HEIGHT) * s;
    const double poolX = (CONTENT_WIDTH - POOL_WIDTH) / 2 * s;
    if (assets) {
        auto tab = assets->getScale9Asset(UIAssets::TOURNAMENT_PRICE_POOL_LABEL, POOL_TAB_WIDTH * s,
                                          POOL_TAB_HEIGHT * s);
        tab->setPosition((CONTENT_WIDTH - POOL_TAB_WIDTH) / 2 * s, poolY);
        content_->addChild(tab);
        auto frame =
            assets->getScale9Asset(UIAssets::TOURNAMENT_PRICE_POOL_FRAME, POOL_WIDTH * s, POOL_HEIGHT * s);
        // The frame starts 36 units down the 60-unit tab and covers the rest of it. The title's
        // box below is cut to the same 36 units, so the text centres in the part that stays
        // visible.
        frame->setPosition(poolX, poolY + POOL_TAB_HEIGHT * s * 0.6);
        content_->addChild(frame);
    }
    content_->addChild(label("pricePoolTitle", StyleNames::MEDIUM_24_WHITE, "Price pool",
                             (CONTENT_WIDTH - POOL_TAB_WIDTH) / 2 * s, poolY, POOL_TAB_WIDTH * s,
                             POOL_TAB_HEIGHT * s * 0.6, Align::Center));
    const double digitsY = poolY + POOL_TAB_HEIGHT * s * 0.6;
    // The fifteen unlit digits are wider than the frame at their style's size: the two labels lie
    // on each other, right-aligned, in a box scaled down to the frame.
    auto digits = pf::display::Sprite::create();
    digits->setName("pricePoolBox");
    digits->setPosition(poolX, digitsY);
    digits->setScale(DIGITS_SCALE);
    // Dividing by the scale cancels the sprite's own scaling: 384 units become about 619 inside
    // the box and are drawn as 384 again.
    const double boxWidth = POOL_WIDTH * s / DIGITS_SCALE;
    const double boxHeight = POOL_HEIGHT * s / DIGITS_SCALE;
    digits->addChild(label("pricePoolDigits", StyleNames::DIGITAL_48_DARK_RED, "000000000000000", 0, 0,
                           boxWidth, boxHeight, Align::Right));
    poolLabel_ = label("pricePool", StyleNames::DIGITAL_48_RED, "", 0, 0, boxWidth, boxHeight, Align::Right);
    digits->addChild(poolLabel_);
    content_->addChild(digits);
    auto space = pf::display::Sprite::create();
    // An empty sprite marks the end of the content, BOTTOM_SPACE under the frame: 416 + 36 + 64 +
    // 8 = 524 units.
    space->setY(digitsY + (POOL_HEIGHT + BOTTOM_SPACE) * s);
    content_->addChild(space);
    addChild(content_);

    cup_ = TournamentCup::create();
    cup_->fitHeight(CUP_HEIGHT * s);
    // The negative offsets hang a quarter of the cup, 25.5 by 31 units, past the origin at the
    // left and top. It is added after content_ and outside it.
    cup_->setPosition(-CUP_WIDTH / 4 * s, -CUP_HEIGHT / 4 * s);
    addRawChild(cup_);

    // One handler serves all three announcements, since fill() reads from the record itself
    // whether the tournament is finished. It captures this, so the connections must be cut before
    // the dialog goes away.
    const auto refill = [this](const std::shared_ptr<TournamentResult>& record,
                               const pf::json::Value& standing) { fill(record, standing); };
    connections_ += SlotSignals::tournamentStarted.add(refill);
    connections_ += SlotSignals::tournamentUpdate.add(refill);
    connections_ += SlotSignals::tournamentFinished.add(refill);
    connections_ +=
        SlotSignals::updateTournamentTime.add([this](const std::shared_ptr<TickEvent>& tick, bool next) {
            if (!tick) return;
            const auto [status, clock] = statusFor(*tick, next);
            statusLabel_->text(status);
            clockLabel_->text(clock);
        });
    connections_ += SlotSignals::hideTournamentDialog.add(guard().whileAlive([this] {
        if (isShowing()) closeDialog();
    }));
    connections_ += UpstartSignals::playerLoaded.add([this] {
        if (const std::shared_ptr<Player>& player = ClientConfig::player) {
            playerRow_->setPlayerIds(player->getId(), player->extId());
        }
    });

    // Shows a tournament that is already active without waiting for the next announcement. This
    // has to come after the labels, rows and tint are made, because fill() writes to them.
    if (TournamentsHandler::hasInstance()) {
        TournamentsHandler& engine = TournamentsHandler::getInstance();
        if (std::shared_ptr<TournamentResult> active = engine.getActiveTournamentResult()) {
            fill(active, engine.playerScoreAndPosition());
        }
    }
}

// Recovers the order from the rows' positions by inverting the placement in fill(): a row at 256
// units gives (256 - 96) / 80 = 2, the third entry. Rounding absorbs small errors from the scale
// factor.
std::array<std::shared_ptr<LeaderboardRow>, 4> TournamentDialog::rowsBySlot() const {
    std::array<std::shared_ptr<LeaderboardRow>, 4> rows;
    for (const auto& row : {competitorRows_[0], competitorRows_[1], competitorRows_[2], playerRow_}) {
        const auto slot = static_cast<std::size_t>(
            std::lround((row->y() / SizeConfig::UI_SCALE_FACTOR - HEADER_HEIGHT) / ROW_HEIGHT));
        // A row still at y 0 gives -1.2, rounded to -1, which turns into a huge unsigned number
        // and fails this test. Its entry then stays null, so callers must expect null entries
        // before the first fill().
        if (slot < rows.size()) rows[slot] = row;
    }
    return rows;
}

const std::string& TournamentDialog::nameText() const {
    return nameLabel_->text();
}
const std::string& TournamentDialog::statusText() const {
    return statusLabel_->text();
}
const std::string& TournamentDialog::clockText() const {
    return clockLabel_->text();
}
const std::string& TournamentDialog::poolText() const {
    return poolLabel_->text();
}

// The flag chooses between the countdown to the next tournament and that of the running one. Once
// timeLeft is 0 or less, the clock text is empty and the status alone tells what happened.
std::pair<std::string, std::string> TournamentDialog::statusFor(const TickEvent& tick,
                                                                bool toNextTournament) {
    if (toNextTournament) {
        return tick.timeLeft > 0
                   ? std::pair<std::string, std::string>{"Next tournament in", tick.timeLeftString}
                   : std::pair<std::string, std::string>{"Tournament starting", ""};
    }
    return tick.timeLeft > 0 ? std::pair<std::string, std::string>{"Time left", tick.timeLeftString}
                             : std::pair<std::string, std::string>{"Tournament finished", ""};
}

// Rewrites every row completely on each call, because the same four rows are reused for successive
// records and would otherwise keep old players or scores. A null record leaves the dialog as it
// was.
void TournamentDialog::fill(const std::shared_ptr<TournamentResult>& record,
                            const pf::json::Value& scoreAndPosition) {
    if (!record) return;
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const std::optional<double> score = member(scoreAndPosition, "score");
    const LeaderboardSlots slots =
        leaderboardSlots(member(scoreAndPosition, "position"), score, record->list.size());
    const auto placeRow = [&](LeaderboardRow& row, int slot) {
        // Slots count from 1: slot 1 lies right under the header at 96 units, slot 4 at 96 + 3 *
        // 80 = 336.
        row.setY((HEADER_HEIGHT + (slot - 1) * ROW_HEIGHT) * s);
    };
    const auto showPrize = [&](LeaderboardRow& row) {
        // A finished record shows the prizes as results, a running one as expectations.
        if (record->isFinished) {
            row.showPrice(*record);
        } else {
            row.showFuturePrice(*record);
        }
    };

    int slot = 1;
    for (std::size_t i = 0; i < competitorRows_.size(); ++i, ++slot) {
        // Leaves the player's slot free. With playerSlot 2 the competitors take slots 1, 3 and 4;
        // with playerSlot 4 the test never matches and they take 1, 2 and 3.
        if (slot == slots.playerSlot) ++slot;
        LeaderboardRow& row = *competitorRows_[i];
        placeRow(row, slot);
        const double place = slots.places[i];
        row.setPlace(NumberFormatUtil::toPlainText(place));
        // Places count from 1 and the list from 0, so place 1 reads list[0]. For place 0 the
        // subtraction wraps around, which is why the condition tests the place as well as the
        // index.
        const auto index = static_cast<std::size_t>(place) - 1;
        if (place >= 1 && index < record->list.size()) {
            const TournamentResult::Entry& entry = record->list[index];
            row.setPlayerIds(entry.playerId, entry.playerId);
            row.setScore(Util::formatBigNumber(entry.score));
        } else {
            // A place beyond the list still shows its number and prize, but the ids are cleared so
            // that the row does not keep the player of an earlier fill.
            row.setPlayerIds(std::nullopt, std::nullopt);
            row.setScore("--");
        }
        showPrize(row);
    }
    placeRow(*playerRow_, slots.playerSlot);
    // The score is dereferenced here, so playerRanked may be true only when the standing held a
    // numeric score.
    if (slots.playerRanked) {
        playerRow_->setPlace(NumberFormatUtil::toPlainText(slots.playerPlace));
        playerRow_->setScore(Util::formatBigNumber(*score));
    } else {
        playerRow_->setPlace("--");
        playerRow_->setScore("--");
    }
    showPrize(*playerRow_);

    if (headerTint_) {
        // The reset comes first so that the tint starts from a cleared filter and not from the
        // colour of the previous record.
        headerTint_->reset();
        headerTint_->tint(record->color, 1);
    }
    nameLabel_->text(record->name);
    poolLabel_->text(NumberFormatUtil::toPlainText(record->pricePool));
}

void TournamentDialog::destroy() {
    // Comes first because the handlers capture this and write to labels and rows that are about to
    // be taken apart.
    connections_.disconnectAll();
    // The cached pictures outlive the dialog: off the rows before the children are disposed.
    for (const auto& row : {competitorRows_[0], competitorRows_[1], competitorRows_[2], playerRow_}) {
        if (row) row->removePicture();
    }
    if (cup_) cup_->dispose();
    // The base class runs last, after the pictures and the cup have been dealt with.
    TabDialogBase::destroy();
    DebugConsole::getInstance().debug("TournamentDialog: closed");
}

void TournamentDialog::show() {
    TabDialogBase::show();
    DebugConsole::getInstance().debug("TournamentDialog: shown");
}

}  // namespace velloran
