/*
 * Builds the tournament display once in its constructor and then keeps it current from signals.
 * Tournament announcements pass through fillWhenActive(), which waits for the foreground, to
 * fill(); clock ticks go straight to showTick(), and word that there is no tournament goes to
 * reset(). Place and score arrive as JSON and become text in static helpers that hold no state.
 * The two texts of the clock band are fitted to their boxes again after each change. The listeners
 * capture the raw this pointer, so they have to be disconnected before the widget goes.
 */
#include "tournaments/TournamentWidget.h"

#include <cmath>

#include "asset/ImageAsset.h"
#include "asset/Scale9Asset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/ActionLogger.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Quad.h"
#include "platform/display/Touch.h"
#include "platform/runtime/Runtime.h"
#include "theme/StyleNames.h"
#include "time/TickEvent.h"
#include "tournaments/TournamentCup.h"
#include "tournaments/TournamentResult.h"
#include "tournaments/TournamentsHandler.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

// Sizes in UI units, which the constructor multiplies by the scale factor. The clock frame is 60
// high and raised by 40, so its lowest 20 lie behind the body, which is added later and drawn over
// it. CLOCK_RAISE is thus also the height of the band in which the clock and name stand.
constexpr double BODY_WIDTH = 170;
constexpr double BODY_HEIGHT = 40;
constexpr double CLOCK_WIDTH = 162;
constexpr double CLOCK_HEIGHT = 60;
constexpr double CLOCK_RAISE = 40;
constexpr double CLOCK_INSET = 10;
constexpr double CLOCK_LABEL_WIDTH = 82;
constexpr double CUP_HEIGHT = 70;
constexpr double CUP_X = -22;
constexpr double PLACE_X = 40;
constexpr double PLACE_WIDTH = 56;
constexpr double SCORE_RIGHT_MARGIN = 8;
constexpr double RIBBON_WIDTH = 60;
constexpr const char* FINISHED = "FINISHED";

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

// A label keeps to its box: a text wider than the box is drawn smaller, never larger, so that the
// name never runs over the clock and "FINISHED" never over the name.
void fitInto(AlignableLabel& label, double boxWidth, double boxHeight) {
    // Undo the previous fit first: the text has to be measured at scale 1 in the plain box, or the
    // shrinking for a long text would carry over to a short one.
    label.setScale(1);
    label.setWidth(boxWidth);
    label.setHeight(boxHeight);
    label.validate();
    const double textWidth = label.label()->width();
    if (textWidth <= boxWidth) return;
    // A text 100 wide in a box of 82 by 40 gives 0.82. Width and height are divided by it, to 100
    // and about 48.8, so that the scaled label covers 82 by 40 again and its alignment still
    // refers to the same box.
    const double scale = boxWidth / textWidth;
    label.setWidth(boxWidth / scale);
    label.setHeight(boxHeight / scale);
    label.setScale(scale);
    label.validate();
}

}  // namespace

TournamentWidget::TournamentWidget() {
    setName("tournamentWidget");
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    using Align = pf::ui::HorizontalAlign;

    auto clockPart = pf::display::Sprite::create();
    clockPart->setName("tournamentClock");
    clockPart->setY(-CLOCK_RAISE * s);
    addChild(clockPart);
    // Without the assets factory the frames and the ribbon are left out, but the labels, cup and
    // touch zone are still made, so later updates find their targets.
    if (assets)
        clockPart->addChild(assets->getScale9Asset(UIAssets::BLACK_FRAME, CLOCK_WIDTH * s, CLOCK_HEIGHT * s));
    const double bandHeight = CLOCK_RAISE * s;
    // A fixed text in the same box as clockLabel_, added first so that the changing text is drawn
    // over it. No member keeps it and fitLabels() leaves it alone.
    clockPart->addChild(label("tournamentClockDigits", StyleNames::DIGITAL_20_FIXED_0x390101_LEFT, "00:00:00",
                              CLOCK_INSET * s, 0, CLOCK_LABEL_WIDTH * s, bandHeight, Align::Left));
    clockLabel_ = label("tournamentClockLabel", StyleNames::DIGITAL_20_FIXED_RED_LEFT, FINISHED,
                        CLOCK_INSET * s, 0, CLOCK_LABEL_WIDTH * s, bandHeight, Align::Left);
    clockPart->addChild(clockLabel_);
    // The name takes what the clock leaves: from x 92, 162 - 20 - 82 = 60 wide, ending 10 before
    // the frame's edge. fitLabels() works out the same width again, so the two must change
    // together.
    nameLabel_ = label("tournamentName", StyleNames::MEDIUM_18_WHITE, "Tournament",
                       (CLOCK_INSET + CLOCK_LABEL_WIDTH) * s, 0,
                       (CLOCK_WIDTH - 2 * CLOCK_INSET - CLOCK_LABEL_WIDTH) * s, bandHeight, Align::Right);
    clockPart->addChild(nameLabel_);
    // Both labels must exist by now, since fitLabels() dereferences them unchecked.
    fitLabels();

    auto body = pf::display::Sprite::create();
    body->setName("tournamentBody");
    addChild(body);
    if (assets)
        body->addChild(assets->getScale9Asset(UIAssets::BLACK_GOLD_FRAME, BODY_WIDTH * s, BODY_HEIGHT * s));
    placeLabel_ = label("tournamentPlace", StyleNames::BOLD_24_FIXED_WHITE_CENTER, "", PLACE_X * s, 0,
                        PLACE_WIDTH * s, BODY_HEIGHT * s, Align::Center);
    body->addChild(placeLabel_);
    // The score fills the rest of the body, from 40 + 56 = 96 to 170 - 8 = 162, so it is 66 wide.
    const double scoreX = (PLACE_X + PLACE_WIDTH) * s;
    scoreLabel_ = label("tournamentScore", StyleNames::LIGHT_22_FIXED_WHITE_CENTER, "", scoreX, 0,
                        (BODY_WIDTH - SCORE_RIGHT_MARGIN) * s - scoreX, BODY_HEIGHT * s, Align::Right);
    body->addChild(scoreLabel_);

    cup_ = TournamentCup::create();
    cup_->fitHeight(CUP_HEIGHT * s);
    // The cup is taller than the body and centred on it: (40 - 70) / 2 = -15, so it stands out by
    // 15 above and below.
    cup_->setPosition(CUP_X * s, (BODY_HEIGHT - CUP_HEIGHT) / 2 * s);
    addChild(cup_);

    // Made even when there is no ribbon image, because fill() and reset() use it unchecked.
    tint_ = std::make_shared<pf::display::ColorMatrixFilter>();
    if (assets) {
        if (auto ribbon = assets->getImageAsset(UIAssets::TOURNAMENT_RIBBON)) {
            ribbon->setName("tournamentRibbon");
            // Scales by width and keeps the proportions: at UI scale 1 an image 120 wide gets 0.5.
            // An image of width 0 keeps its size, which avoids dividing by zero.
            const double factor = ribbon->width() > 0 ? RIBBON_WIDTH * s / ribbon->width() : 1;
            ribbon->setScale(factor);
            ribbon->setPosition(0, -CLOCK_RAISE * s);
            ribbon->setFilter(tint_);
            addChild(ribbon);
            ribbon_ = ribbon;
            // The overlay takes the ribbon's factor and position so that the two line up, but no
            // filter, so the tournament's colour does not reach it.
            if (auto overlay = assets->getImageAsset(UIAssets::TOURNAMENT_RIBBON_OVERLAY)) {
                overlay->setScale(factor);
                overlay->setPosition(0, -CLOCK_RAISE * s);
                addChild(overlay);
            }
        }
    }

    // The whole widget, the clock band included, takes touches.
    auto touchZone = pf::display::Quad::create(BODY_WIDTH * s, (BODY_HEIGHT + CLOCK_RAISE) * s, 0x000000);
    touchZone->setName("tournamentTouchZone");
    touchZone->setAlpha(0);
    touchZone->setY(-CLOCK_RAISE * s);
    addChild(touchZone);
    connections_ += addEventListener(pf::display::events::kTouch, [this](pf::core::Event& event) {
        const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
        // Only the start of a touch counts, so one press opens the dialog once, whatever moves and
        // releases follow.
        if (touches.getTouch(this, pf::display::TouchPhase::Began) == nullptr) return;
        ActionLogger::instance().logAction("show tournament - button");
        SlotSignals::showTournamentDialog.dispatch();
    });

    // Start, update and finish share one handler, so a finished tournament stays on show with its
    // last standing until noTournament resets the widget.
    const auto refill = [this](const std::shared_ptr<TournamentResult>& record,
                               const pf::json::Value& standing) { fillWhenActive(record, standing); };
    connections_ += SlotSignals::tournamentStarted.add(refill);
    connections_ += SlotSignals::tournamentUpdate.add(refill);
    connections_ += SlotSignals::tournamentFinished.add(refill);
    connections_ +=
        SlotSignals::noTournament.add([this](const std::shared_ptr<TournamentResult>&) { reset(); });
    connections_ +=
        SlotSignals::updateTournamentTime.add([this](const std::shared_ptr<TickEvent>& tick, bool next) {
            // A null tick leaves the clock as it was.
            if (tick) showTick(*tick, next);
        });

    // A tournament may already be running when the widget is made, its start announced earlier.
    // Its record is drawn at once, without the wait for the foreground; otherwise the labels keep
    // their initial texts until a signal comes.
    if (TournamentsHandler::hasInstance()) {
        TournamentsHandler& engine = TournamentsHandler::getInstance();
        if (std::shared_ptr<TournamentResult> active = engine.getActiveTournamentResult()) {
            fill(active, engine.playerScoreAndPosition());
        }
    }
}

// Covers a widget released without dispose(): the listeners and a waiting fill hold this and must
// not outlive it.
TournamentWidget::~TournamentWidget() {
    connections_.disconnectAll();
    pendingFill_.disconnect();
}

void TournamentWidget::dispose() {
    // Listeners go first, so that no signal can write to parts that are already disposed.
    connections_.disconnectAll();
    pendingFill_.disconnect();
    if (cup_) cup_->dispose();
    if (tint_) tint_->dispose();
    pf::display::Sprite::dispose();
}

std::string TournamentWidget::placeText(const pf::json::Value& scoreAndPosition) {
    const auto place = scoreAndPosition.find("position");
    // The type test keeps get<double>() from meeting a string or null; such a place is left blank.
    if (place == scoreAndPosition.end() || !place->is_number()) return "";
    return NumberFormatUtil::formatOrdinal(place->get<double>());
}

std::string TournamentWidget::scoreText(const pf::json::Value& scoreAndPosition) {
    const auto score = scoreAndPosition.find("score");
    if (score == scoreAndPosition.end() || !score->is_number()) return "";
    return Util::formatBigNumber(score->get<double>());
}

std::string TournamentWidget::clockText(const TickEvent& tick, bool toNextTournament) {
    // Both conditions must hold: with 30 left but toNextTournament set the text is "FINISHED", as
    // it is at exactly 0.
    return !toNextTournament && tick.timeLeft > 0 ? tick.timeLeftString : FINISHED;
}

const std::string& TournamentWidget::nameText() const {
    return nameLabel_->text();
}
const std::string& TournamentWidget::clockLabelText() const {
    return clockLabel_->text();
}
const std::string& TournamentWidget::placeLabelText() const {
    return placeLabel_->text();
}
const std::string& TournamentWidget::scoreLabelText() const {
    return scoreLabel_->text();
}
bool TournamentWidget::isTinted() const {
    // Follows fill() and reset(), not the picture: it becomes true even where no ribbon image was
    // found.
    return tinted_;
}

void TournamentWidget::fillWhenActive(const std::shared_ptr<TournamentResult>& record,
                                      const pf::json::Value& scoreAndPosition) {
    // The refill waits for the foreground; only the latest announcement is drawn then.
    pendingFill_.disconnect();
    // The lambda shares ownership of the record and copies the standing, since the caller's
    // references may be gone by the time it runs.
    pendingFill_ = pf::runtime::Runtime::instance().runWhenActive(
        [this, record, standing = scoreAndPosition] { fill(record, standing); });
}

void TournamentWidget::fitLabels() {
    const double s = SizeConfig::UI_SCALE_FACTOR;
    fitInto(*clockLabel_, CLOCK_LABEL_WIDTH * s, CLOCK_RAISE * s);
    fitInto(*nameLabel_, (CLOCK_WIDTH - 2 * CLOCK_INSET - CLOCK_LABEL_WIDTH) * s, CLOCK_RAISE * s);
}

void TournamentWidget::fill(const std::shared_ptr<TournamentResult>& record,
                            const pf::json::Value& scoreAndPosition) {
    // Place and score are set before the record is tested, so a null record still updates them and
    // leaves name, tint and clock alone. A standing that is not an object, such as JSON null,
    // blanks both.
    placeLabel_->text(scoreAndPosition.is_object() ? placeText(scoreAndPosition) : "");
    scoreLabel_->text(scoreAndPosition.is_object() ? scoreText(scoreAndPosition) : "");
    if (!record) return;
    nameLabel_->text(record->name);
    fitLabels();
    // Back to the plain filter first, so that the new colour does not build on the previous
    // tournament's.
    tint_->reset();
    tint_->tint(record->color, 1);
    tinted_ = true;
    DebugConsole::getInstance().debug("TournamentWidget: " + record->name + ", place " + placeLabel_->text() +
                                      ", score " + scoreLabel_->text() + ", clock " + clockLabel_->text());
}

void TournamentWidget::showTick(const TickEvent& tick, bool toNextTournament) {
    clockLabel_->text(clockText(tick, toNextTournament));
    fitLabels();
}

void TournamentWidget::reset() {
    // A fill still waiting for the foreground would otherwise bring the old tournament back after
    // this. The name label keeps its text.
    pendingFill_.disconnect();
    placeLabel_->text("");
    scoreLabel_->text("");
    clockLabel_->text(FINISHED);
    fitLabels();
    tint_->reset();
    tinted_ = false;
}

}  // namespace velloran
