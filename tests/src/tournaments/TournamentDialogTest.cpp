/*
 * Fills a tournament dialog with records and standings built as JSON and compares the texts it
 * shows with tables of expected ones. The fixture registers a player before it builds the dialog;
 * tournament() and standing() make the input, while slots() and prizes() flatten the rows into
 * strings that can be compared whole. The countdown and one way of closing are driven through
 * SlotSignals, the other way by a tap on the stage. Two tests work on the leaderboard row and the
 * shared picture cache directly, since pictures must outlive the rows that show them.
 */
#include "tournaments/TournamentDialog.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Stage.h"
#include "platform/ui/PopUpManager.h"

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "platform/ui/ImageLoader.h"
#include "player/Player.h"
#include "tests/src/ui/UiTestSupport.h"
#include "time/TickEvent.h"
#include "tournaments/LeaderboardRow.h"
#include "tournaments/ProfilePictureCache.h"
#include "tournaments/TournamentResult.h"

namespace velloran::test {
namespace {

using Json = pf::json::Value;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A running tournament with `entries` competitors "p1", "p2", ... scoring 1000, 990, ...; pool
// 1000 shared 5:3:2.
std::shared_ptr<TournamentResult> tournament(std::size_t entries, bool finished = false) {
    Json list = Json::array();
    for (std::size_t i = 0; i < entries; ++i) {
        // Each place scores 10 less than the one before, so an expected text can be worked out
        // from its place: place 5 has 1000 - 10 * 4 = 960. With 0 entries the list stays an empty
        // array.
        list.push_back(
            {{"playerId", "p" + std::to_string(i + 1)}, {"score", 1000.0 - 10.0 * static_cast<double>(i)}});
    }
    // The winner p2 gets 250, which differs from the 300 that second place earns by weight, so a
    // test can tell a prize won from an expected one. The winners are in the record even while it
    // is unfinished.
    return TournamentResult::fromJson({{"id", "t1"},
                                       {"name", "Low Cup"},
                                       {"color", "#3366ff"},
                                       {"finished", finished},
                                       {"pricePool", 1000},
                                       {"priceDistribution", {5, 3, 2}},
                                       {"list", list},
                                       {"winners", Json::array({{{"playerId", "p2"}, {"price", 250}}})}});
}

// Both keys are set on every call; a player without a standing is written as an empty JSON object
// instead.
Json standing(double place, double score) {
    return {{"position", place}, {"score", score}};
}

class TournamentDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp ends only that function, so this one has to return by itself
        // before it builds anything.
        if (IsSkipped()) return;
        player = std::make_shared<Player>();
        player->init("me");
        // The player is registered before the dialog is constructed. The id "me" matches none of
        // the generated "p1", "p2", ..., so the player's place and score come from the standing
        // and not from the list.
        ClientConfig::player = player;
        dialog = std::make_shared<TournamentDialog>();
    }
    void TearDown() override {
        // The dialog goes first, while the registered player still exists, and the base is torn
        // down last. After a skipped SetUp the pointers are null and resetting them does nothing.
        dialog.reset();
        ClientConfig::player.reset();
        player.reset();
        UiTest::TearDown();
    }
    // Each slot from the top as "place score", the player's row marked "*".
    std::vector<std::string> slots() const {
        std::vector<std::string> shown;
        for (const auto& row : dialog->rowsBySlot()) {
            // An empty slot is written as "?" rather than left out, so the rows after it keep
            // their index in the comparison.
            if (!row) {
                shown.push_back("?");
                continue;
            }
            // The player's row is recognised by pointer identity, so the mark also proves that
            // playerRow() is one of the rows in the slots and not a copy.
            shown.push_back((row == dialog->playerRow() ? "*" : "") + row->placeText() + " " +
                            row->scoreText());
        }
        return shown;
    }
    std::vector<std::string> prizes() const {
        std::vector<std::string> shown;
        for (const auto& row : dialog->rowsBySlot()) {
            // The two texts are joined without a separator, hence "Won250" in the table. A missing
            // row and a row with a hidden price both give an empty string.
            shown.push_back(row && row->isPriceShown() ? row->wonText() + row->priceText() : "");
        }
        return shown;
    }
    std::shared_ptr<Player> player;
    std::shared_ptr<TournamentDialog> dialog;
};

// Up to place 4 the slots show places 1 to 4. Further down the window moves so that two places
// stand above the player and one below: place 7 of 20 gives 5, 6, 7, 8. The last of 9 has nobody
// below, so three stand above: 6, 7, 8, 9. Without a standing the top three are shown and the
// player comes last with dashes.
TEST_F(TournamentDialogTest, ThePlayersPlaceDecidesWhichPlacesTheSlotsShow) {
    struct Case {
        const char* name;
        std::size_t entries;
        Json standing;
        std::vector<std::string> slots;
    };
    // The player's row replaces the list's entry at the same place: at 7 of 20 the slot reads 1.5k
    // from the standing, not the 940 of p7. A slot past the end of the list keeps its place number
    // but has no score, as "3 --" with two entries.
    const std::vector<Case> cases = {
        {.name = "2 of 10",
         .entries = 10,
         .standing = standing(2, 55),
         .slots = {"1 1.0k", "*2 55", "3 980", "4 970"}},
        {.name = "4 of 10",
         .entries = 10,
         .standing = standing(4, 55),
         .slots = {"1 1.0k", "2 990", "3 980", "*4 55"}},
        {.name = "7 of 20",
         .entries = 20,
         .standing = standing(7, 1500),
         .slots = {"5 960", "6 950", "*7 1.5k", "8 930"}},
        {.name = "9 of 9, last",
         .entries = 9,
         .standing = standing(9, 5),
         .slots = {"6 950", "7 940", "8 930", "*9 5"}},
        {.name = "8 of 9",
         .entries = 9,
         .standing = standing(8, 5),
         .slots = {"6 950", "7 940", "*8 5", "9 920"}},
        {.name = "no score in a list of 12",
         .entries = 12,
         .standing = Json::object(),
         .slots = {"1 1.0k", "2 990", "3 980", "*-- --"}},
        {.name = "a score of 0 is no standing",
         .entries = 12,
         .standing = standing(6, 0),
         .slots = {"1 1.0k", "2 990", "3 980", "*-- --"}},
        {.name = "a NaN score is no standing",
         .entries = 12,
         .standing = standing(6, kNaN),
         .slots = {"1 1.0k", "2 990", "3 980", "*-- --"}},
        {.name = "a place beyond the list",
         .entries = 2,
         .standing = Json::object(),
         .slots = {"1 1.0k", "2 990", "3 --", "*-- --"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One dialog is refilled for all cases, so a row that kept its text or its position from
        // the case before would fail here too.
        dialog->fill(tournament(c.entries), c.standing);
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(dialog->nameText(), "Low Cup");
        EXPECT_EQ(dialog->poolText(), "1000");
    }
}

TEST_F(TournamentDialogTest, RowsShowTheExpectedPrizeWhileRunningAndThePrizeWonOnceFinished) {
    struct Case {
        const char* name;
        std::size_t entries;
        bool finished;
        Json standing;
        std::vector<std::string> prizes;
    };
    // The weights 5, 3 and 2 add up to 10, so a pool of 1000 gives 1000 * 5 / 10 = 500, then 300
    // and 200; place 4 has no weight and no prize. Once finished, the weights no longer count and
    // p2 shows the 250 from the winners.
    const std::vector<Case> cases = {
        {.name = "running: places 1 to 3 by weight, place 4 nothing",
         .entries = 10,
         .finished = false,
         .standing = standing(4, 10),
         .prizes = {"Price 500", "Price 300", "Price 200", ""}},
        {.name = "running: the player without a place has no prize",
         .entries = 12,
         .finished = false,
         .standing = Json::object(),
         .prizes = {"Price 500", "Price 300", "Price 200", ""}},
        {.name = "running: a place beyond a list of 2 still has its prize",
         .entries = 2,
         .finished = false,
         .standing = Json::object(),
         .prizes = {"Price 500", "Price 300", "Price 200", ""}},
        {.name = "running without a list: no prize",
         .entries = 0,
         .finished = false,
         .standing = Json::object(),
         .prizes = {"", "", "", ""}},
        {.name = "finished: only the winner's row",
         .entries = 10,
         .finished = true,
         .standing = standing(4, 10),
         .prizes = {"", "Won250", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->fill(tournament(c.entries, c.finished), c.standing);
        EXPECT_EQ(prizes(), c.prizes);
    }
}

TEST_F(TournamentDialogTest, StatusAndClockFollowTheCountdownThatTicks) {
    struct Case {
        const char* text;
        double seconds;
        bool toNext;
        const char* status;
        const char* clock;
    };
    // The flag says whether the countdown runs to the next tournament or to the end of the current
    // one, and a countdown at zero switches each of the two to its closing text. The clock is the
    // event's text unchanged.
    const std::vector<Case> cases = {
        {.text = "01:05", .seconds = 65, .toNext = true, .status = "Next tournament in", .clock = "01:05"},
        {.text = "", .seconds = 0, .toNext = true, .status = "Tournament starting", .clock = ""},
        {.text = "04:09", .seconds = 249, .toNext = false, .status = "Time left", .clock = "04:09"},
        {.text = "", .seconds = 0, .toNext = false, .status = "Tournament finished", .clock = ""},
    };
    // Checked before the first tick: a dialog that has heard no countdown reads as finished.
    EXPECT_EQ(dialog->statusText(), "Tournament finished");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>(c.text, c.seconds), c.toNext);
        EXPECT_EQ(dialog->statusText(), c.status);
        EXPECT_EQ(dialog->clockText(), c.clock);
    }
}

TEST_F(TournamentDialogTest, GuestsShowThePlaceholderAndPicturesComeFromTheCache) {
    LeaderboardRow row(UIAssets::TOURNAMENT_COMPETITOR_ROW);
    // A guest is recognised by the prefix of the id; a missing id counts as a guest as well, while
    // a plain number does not.
    for (const char* guest : {"de_1", "ap_2", "go_3"}) {
        EXPECT_TRUE(LeaderboardRow::isGuestId(std::string(guest))) << guest;
    }
    EXPECT_TRUE(LeaderboardRow::isGuestId(std::nullopt));
    EXPECT_FALSE(LeaderboardRow::isGuestId(std::string("10203")));

    row.setPlayerIds("p1", "10203");
    ASSERT_TRUE(row.picture());
    EXPECT_EQ(row.picture()->parent(), &row);
    // Pointer equality shows that the row holds the cache's own loader. The size 1 by 1 has no
    // effect, because the picture for this id already exists.
    EXPECT_EQ(row.picture(), ProfilePictureCache::getInstance().getProfilePicture("10203", 1, 1));
    // Keeps the loader reachable after the row lets go of it, so that its parent can still be
    // checked below.
    const std::shared_ptr<pf::ui::ImageLoader> shown = row.picture();
    row.setPlayerIds("p2", "go_guest");
    EXPECT_EQ(row.picture(), nullptr) << "the placeholder shows at once";
    EXPECT_EQ(shown->parent(), nullptr);
}

TEST_F(TournamentDialogTest, TheFirstSizeWinsAndIdsAreEncodedInThePictureAddress) {
    ProfilePictureCache::setGraphUrl("http://127.0.0.1:9");
    ProfilePictureCache& cache = ProfilePictureCache::getInstance();
    // Width and height are rounded to the nearest whole number: 70.4 and 69.6 both become 70.
    const auto first = cache.getProfilePicture("42", 70.4, 69.6);
    EXPECT_EQ(first->source(), "http://127.0.0.1:9/42/picture?width=70&height=70");
    // The id alone finds the cached picture; a later request for 140 by 140 gets the first loader
    // and leaves its source as it was.
    EXPECT_EQ(cache.getProfilePicture("42", 140, 140), first);
    EXPECT_EQ(first->source(), "http://127.0.0.1:9/42/picture?width=70&height=70");
    // Slash, question mark, equals sign and hash are percent-encoded, so the id stays a single
    // path segment and cannot start a query or a fragment. Dots are kept.
    EXPECT_EQ(cache.getProfilePicture("../a/b?c=d#e", 70, 70)->source(),
              "http://127.0.0.1:9/..%2Fa%2Fb%3Fc%3Dd%23e/picture?width=70&height=70");
}

TEST_F(TournamentDialogTest, ClosingTakesThePicturesOffBeforeTheRowsAreDisposed) {
    dialog->fill(tournament(10), standing(2, 55));
    // Holds the loaders beyond the closing, when the rows no longer refer to them.
    std::vector<std::pair<std::string, std::shared_ptr<pf::ui::ImageLoader>>> pictures;
    for (const auto& row : dialog->rowsBySlot()) {
        if (row && row->picture()) pictures.emplace_back(*row->playerId(), row->picture());
    }
    ASSERT_EQ(pictures.size(), 4u) << "three competitors and the player";
    dialog->show();
    SlotSignals::hideTournamentDialog.dispatch();
    // A picture still attached to a row would be disposed along with it, and the cache would then
    // hand out a dead loader for that id. So each one must be detached, undisposed and still the
    // cache's entry.
    for (const auto& [id, picture] : pictures) {
        SCOPED_TRACE(id);
        EXPECT_EQ(picture->parent(), nullptr);
        EXPECT_EQ(ProfilePictureCache::getInstance().getProfilePicture(id, 1, 1), picture);
        EXPECT_FALSE(picture->disposed()) << "the cache hands it out again";
    }
}

// As the game screen opens it: the pop-up layer alone holds the dialog, and the overlay's own touch
// ends its last owner.
TEST_F(TournamentDialogTest, ATapOnTheOverlayClosesADialogOnlyThePopUpLayerHolds) {
    // A weak pointer observes the dialog's lifetime without being one of its owners.
    const std::weak_ptr<TournamentDialog> open = dialog;
    // Small enough to leave some overlay uncovered on the test's small stage.
    dialog->setScale(0.4);
    dialog->show();
    // Drops the fixture's reference only after show(), when the pop-up layer has taken its own;
    // the assertion that follows proves that this one keeps the dialog alive.
    dialog.reset();
    ASSERT_FALSE(open.expired());
    const pf::display::Rectangle box = open.lock()->getBounds(stage.get());
    // The tap lands 2 pixels from the right edge, so the dialog has to end more than 4 pixels
    // before it; otherwise the tap would hit the dialog instead of the overlay.
    ASSERT_LT(box.x + box.width, kStageW - 4);
    stage->tap(kStageW - 2, kStageH / 2);
    EXPECT_TRUE(open.expired());
    EXPECT_EQ(pf::ui::PopUpManager::getInstance().popUpCount(), 0u);
}

}  // namespace
}  // namespace velloran::test
