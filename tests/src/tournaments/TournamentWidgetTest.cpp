/*
 * Puts a tournament widget on the stage and checks its name, place, score, clock and tint after
 * signals have been sent. The widget is not filled by direct calls: records and standings reach it
 * through the tournament signals, the countdown through the time signal. One record is shared by
 * the whole fixture, and a test may change it before sending it again. The remaining tests cover
 * the layout of the clock band, the delay of a refill while the app is in the background, the
 * touch that opens the leaderboard, and the silence after disposal.
 */
#include "tournaments/TournamentWidget.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "platform/runtime/Runtime.h"
#include "tests/src/ui/UiTestSupport.h"
#include "time/TickEvent.h"
#include "tournaments/TournamentResult.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using Json = pf::json::Value;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class TournamentWidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        widget = TournamentWidget::create();
        widget->setPosition(60, 80);
        // The widget is on the stage because bounds are measured in stage coordinates and touches
        // are sent to it there.
        stage->addChild(widget);
        record = std::make_shared<TournamentResult>();
        record->name = "Low Cup";
        record->color = 0xff8800;
    }
    void TearDown() override {
        // The pointer is null after a skipped SetUp and after a test that has already disposed of
        // the widget and reset it.
        if (widget) widget->dispose();
        widget.reset();
        UiTest::TearDown();
    }
    // A null argument leaves its key out altogether, which is how the table describes a standing
    // without a place or a score. Taking JSON values also lets the place be a text such as "--".
    static Json standing(const Json& position, const Json& score) {
        Json object = Json::object();
        if (!position.is_null()) object["position"] = position;
        if (!score.is_null()) object["score"] = score;
        return object;
    }
    std::shared_ptr<TournamentWidget> widget;
    std::shared_ptr<TournamentResult> record;
};

TEST_F(TournamentWidgetTest, StartsWithItsFirstTextsUntilTheFirstRecord) {
    EXPECT_EQ(widget->nameText(), "Tournament");
    EXPECT_EQ(widget->clockLabelText(), "FINISHED");
    EXPECT_EQ(widget->placeLabelText(), "");
    EXPECT_EQ(widget->scoreLabelText(), "");
    EXPECT_FALSE(widget->isTinted());
}

TEST_F(TournamentWidgetTest, ShowsThePlaceAsAnOrdinalAndTheScoreAsAShortBigNumber) {
    struct Case {
        Json position;
        Json score;
        const char* place;
        const char* scoreText;
    };
    // The ordinal follows the English exception for the teens: 22 gives 22nd but 13 gives 13th.
    // Scores are shortened from the thousands on, so 999 stays whole and 1500 becomes 1.5k. Place
    // and score are judged apart: a place that is no number goes blank beside a score of 0, and a
    // NaN score goes blank beside 2nd.
    const std::vector<Case> cases = {
        {.position = 1, .score = 1500, .place = "1st", .scoreText = "1.5k"},
        {.position = 22, .score = 0, .place = "22nd", .scoreText = "0"},
        {.position = 13, .score = 2500000, .place = "13th", .scoreText = "2.5M"},
        {.position = 3, .score = 999, .place = "3rd", .scoreText = "999"},
        {.position = "--", .score = 0, .place = "", .scoreText = "0"},
        {.position = nullptr, .score = nullptr, .place = "", .scoreText = ""},
        {.position = 2, .score = kNaN, .place = "2nd", .scoreText = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place + std::string("/") + c.scoreText);
        // An update alone is enough to fill the widget, name and tint included; no start signal
        // comes before it.
        SlotSignals::tournamentUpdate.dispatch(record, standing(c.position, c.score));
        EXPECT_EQ(widget->placeLabelText(), c.place);
        EXPECT_EQ(widget->scoreLabelText(), c.scoreText);
        EXPECT_EQ(widget->nameText(), "Low Cup");
        EXPECT_TRUE(widget->isTinted());
    }
}

TEST_F(TournamentWidgetTest, TheClockShowsOnlyTheTournamentsOwnTimeLeft) {
    struct Case {
        const char* text;
        double seconds;
        bool toNext;
        const char* shown;
    };
    // The seconds agree with the texts: 4 * 60 + 9 = 249 and 5 * 3600 + 12 * 60 = 18720. A
    // countdown to the next tournament is not time left in this one, so the last case reads
    // FINISHED although 65 seconds remain.
    const std::vector<Case> cases = {
        {.text = "04:09", .seconds = 249, .toNext = false, .shown = "04:09"},
        {.text = "5h 12m", .seconds = 18720, .toNext = false, .shown = "5h 12m"},
        {.text = "", .seconds = 0, .toNext = false, .shown = "FINISHED"},
        {.text = "01:05", .seconds = 65, .toNext = true, .shown = "FINISHED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>(c.text, c.seconds), c.toNext);
        EXPECT_EQ(widget->clockLabelText(), c.shown);
    }
}

// The clock band holds the clock at its left and the name at its right: however long the name or
// the clock's text, neither runs over the other or out of the band.
TEST_F(TournamentWidgetTest, TheNameAndTheClockKeepToTheirPlacesInTheBand) {
    struct Case {
        const char* name;
        const char* clock;  // "" for the end of the tournament
    };
    const std::vector<Case> cases = {
        {.name = "Low Cup", .clock = "04:09"},
        {.name = "Diamond Sprint", .clock = "04:09"},
        {.name = "Diamond Sprint", .clock = ""},
        {.name = "The Longest Tournament Name Of The Year", .clock = "5h 12m"},
    };
    const auto band = widget->getChildByName("tournamentClock");
    ASSERT_NE(band, nullptr);
    // Measures the inner label, which is the text itself, and not the alignable label around it. A
    // label that isn't found fails the expectation but doesn't end the test; an empty rectangle
    // stands in for it.
    const auto textOf = [&](const char* name) {
        const auto label = std::dynamic_pointer_cast<AlignableLabel>(
            std::static_pointer_cast<pf::display::DisplayObjectContainer>(band)->getChildByName(name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->label()->getBounds(stage.get()) : pf::display::Rectangle{};
    };
    const pf::display::Rectangle frame = band->getBounds(stage.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.clock);
        // The shared record is renamed in place and sent as a newly started tournament, so one
        // widget lays out each name in turn.
        record->name = c.name;
        SlotSignals::tournamentStarted.dispatch(record, standing(4, 120));
        // An empty clock text begins with the terminating zero, which makes the seconds 0 and so
        // ends the tournament. Other texts are sent with 249 seconds, even "5h 12m", since only
        // the width of the text matters here.
        SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>(c.clock, *c.clock ? 249 : 0),
                                                   false);
        const pf::display::Rectangle clock = textOf("tournamentClockLabel");
        const pf::display::Rectangle name = textOf("tournamentName");
        // A name without any width would pass the checks of position below, so it must first be
        // shown to have some.
        EXPECT_GT(name.width, 0);
        EXPECT_LE(clock.right(), name.left()) << "the clock runs into the name";
        EXPECT_GE(clock.left(), frame.left());
        EXPECT_LE(name.right(), frame.right() + 0.5) << "the name runs out of the band";
    }
}

TEST_F(TournamentWidgetTest, NoTournamentEmptiesTheWidgetAndRemovesTheTint) {
    // Place, score, clock and tint are all set first, so that the signal has something to take
    // away.
    SlotSignals::tournamentStarted.dispatch(record, standing(4, 120));
    SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>("00:30", 30), false);
    SlotSignals::noTournament.dispatch(nullptr);
    EXPECT_EQ(widget->placeLabelText(), "");
    EXPECT_EQ(widget->scoreLabelText(), "");
    EXPECT_EQ(widget->clockLabelText(), "FINISHED");
    EXPECT_FALSE(widget->isTinted());
}

TEST_F(TournamentWidgetTest, ARefillWaitsForTheForegroundAndDrawsTheLatest) {
    pf::runtime::Runtime::instance().notifyDeactivate();
    SlotSignals::tournamentStarted.dispatch(record, standing("--", 0));
    // Both signals arrive while the app is inactive, and the widget keeps its first texts. On
    // activation it draws only from the second one, hence 5th and 3.0k.
    SlotSignals::tournamentUpdate.dispatch(record, standing(5, 3000));
    EXPECT_EQ(widget->nameText(), "Tournament");
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_EQ(widget->placeLabelText(), "5th");
    EXPECT_EQ(widget->scoreLabelText(), "3.0k");
}

TEST_F(TournamentWidgetTest, ATouchOpensTheLeaderboard) {
    int opened = 0;
    // The connection is scoped because the listener refers to a local counter; it must not stay
    // connected once the test returns.
    pf::core::ScopedConnection heard = SlotSignals::showTournamentDialog.add([&] { ++opened; });
    tap("tournamentTouchZone");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(actions(), std::vector<std::string>{"show tournament - button"});
}

TEST_F(TournamentWidgetTest, DisposingStopsListening) {
    widget->dispose();
    // The widget is still held here, so its label can be read to show that the signal went
    // unheard.
    SlotSignals::tournamentUpdate.dispatch(record, standing(1, 10));
    EXPECT_EQ(widget->placeLabelText(), "");
    // With the pointer cleared, TearDown doesn't dispose of the widget a second time.
    widget.reset();
}

}  // namespace
}  // namespace velloran::test
