/*
 * Sends gift records into the reward controller and checks which signals, alerts and state come
 * out of it. A record enters through showReward or the rewardData signal; one gift is shown at a
 * time, the others wait, and closeRewardDialog brings the next until showSplashComplete marks the
 * end. The fixture listens on the process-wide signals and writes what it hears into one log, so a
 * test can compare order as well as content. The later tests cover the reading of a claim's
 * answer, the free spin inventory with the bet that follows it, and the text of the spin count.
 */
#include "reward/RewardController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BetLevelConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "error/AlertPresenter.h"
#include "platform/core/Connection.h"
#include "reward/Reward.h"
#include "reward/RewardDialogUtil.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

using Json = pf::json::Value;

class RecordingAlerts : public IAlertPresenter {
public:
    class Alert : public IAlert {
    public:
        void close() override {}
        bool isOpen() const override { return true; }
    };
    std::shared_ptr<IAlert> show(const AlertSpec& spec) override {
        shown.push_back(spec.title + ": " + spec.text);
        return std::make_shared<Alert>();
    }
    std::vector<std::string> shown;
};

// The defaults make a coin gift that gets shown. The game is then an empty list, which counts as
// no game: a FREESPINS record built that way is left out.
Json gift(const std::string& id, const std::string& status = "SUCCESS", const std::string& type = "COINS",
          Json game = Json::array()) {
    return {{"id", id},     {"status", status},       {"type", type},
            {"value", 500}, {"message", "for " + id}, {"game", game}};
}

Json grant(const std::string& game, double betLevel, double value, const std::string& id) {
    return {{"game", game}, {"betLevel", betLevel}, {"value", value}, {"id", id}};
}

// The controller over the real hubs: a log of the gifts it shows and of the ends of the display.
class RewardControllerTest : public ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        alerts = std::make_shared<RecordingAlerts>();
        AlertPresenter::install(alerts);
        controller = RewardController::getInstance();
        // The message is logged beside the id because a replaced duplicate has the same id and
        // differs in its message alone.
        connections += SlotSignals::showReward.add([this](const std::shared_ptr<Reward>& shown) {
            log.push_back("show " + shown->getId() + " " + shown->getMessage());
        });
        connections += UpstartSignals::showSplashComplete.add([this] { log.push_back("splashComplete"); });
        connections += SlotSignals::freespinsUpdated.add([this] { log.push_back("freespinsUpdated"); });
        // Bets are set and read by index into this table: index 2 is the bet of 500.
        BetLevelConfig::setBetLevels({100, 200, 500, 1000});
        BetLevelConfig::setBetLevel(2);
    }
    void TearDown() override {
        connections.disconnectAll();
        controller.reset();
        AlertPresenter::install(nullptr);
        ProcessStateTest::TearDown();
    }

    // No dialog exists in these tests; the closing signal alone makes the controller move on.
    void endDialog() { SlotSignals::closeRewardDialog.dispatch(); }

    std::shared_ptr<RecordingAlerts> alerts;
    std::shared_ptr<RewardController> controller;
    std::vector<std::string> log;
    pf::core::ConnectionSet connections;
};

TEST_F(RewardControllerTest, GiftsArrivingWhileOneIsShownFollowInArrivalOrder) {
    controller->showReward(gift("a"), false);
    SlotSignals::rewardData.dispatch(Json::array({gift("b"), gift("c")}));
    EXPECT_EQ(controller->rewardsToShow().keys(), (std::vector<std::string>{"b", "c"}));
    // The first two ends bring b and c. The third finds nothing waiting and ends the whole
    // display, which gives the splashComplete.
    endDialog();
    endDialog();
    endDialog();
    EXPECT_EQ(log,
              (std::vector<std::string>{"show a for a", "show b for b", "show c for c", "splashComplete"}));
    EXPECT_FALSE(controller->rewardDialogShowing());
}

// Gifts are told apart by id, which gives two rules. A copy of the shown gift is not shown a
// second time. A copy of a waiting gift takes over its place, so b keeps its turn before c yet
// carries the newer message.
TEST_F(RewardControllerTest, DuplicateIds) {
    struct Case {
        const char* name;
        std::vector<Json> arrivals;  // after "a" is shown
        std::vector<std::string> expected;
    };
    Json secondB = gift("b");
    secondB["message"] = "again";
    const Case cases[] = {
        {.name = "a copy of the shown gift is dropped when its dialog ends",
         .arrivals = {gift("a"), gift("b")},
         .expected = {"show a for a", "show b for b", "splashComplete"}},
        {.name = "a second copy of a waiting gift replaces it in its place",
         .arrivals = {gift("b"), gift("c"), secondB},
         .expected = {"show a for a", "show b again", "show c for c", "splashComplete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        controller->showReward(gift("a"), false);
        for (const Json& record : c.arrivals) controller->showReward(record, true);
        while (controller->rewardDialogShowing()) endDialog();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(RewardControllerTest, ALinkTellsOfAClaimedOrExpiredGiftAndTheStateBlockDoesNot) {
    struct Case {
        const char* status;
        // False for a gift opened from a link, true for one from the state block.
        bool inForeground;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {.status = "CLAIMED",
         .inForeground = false,
         .alerts = {"Already claimed: This reward has already been claimed."}},
        {.status = "EXPIRED", .inForeground = false, .alerts = {"EXPIRED: This reward has expired"}},
        {.status = "CLAIMED", .inForeground = true, .alerts = {}},
        {.status = "EXPIRED", .inForeground = true, .alerts = {}},
        {.status = "UNKNOWN", .inForeground = false, .alerts = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.inForeground ? " from the state block" : " from a link"));
        alerts->shown.clear();
        log.clear();
        controller->showReward(gift("x", c.status), c.inForeground);
        EXPECT_EQ(alerts->shown, c.alerts);
        // Nothing is shown and the gift display ends.
        EXPECT_EQ(log, (std::vector<std::string>{"splashComplete"}));
    }
}

// With nothing shown, a claimed or expired gift ends the display at once. With a dialog open it
// must not, or the player would lose gift a, so the close signals are counted and the shown gift
// and the queue compared.
TEST_F(RewardControllerTest, AStaleGiftNeverEndsTheDialogThePlayerLooksAt) {
    controller->showReward(gift("a"), false);
    controller->showReward(gift("b"), true);
    int closes = 0;
    connections += SlotSignals::closeRewardDialog.add([&closes] { ++closes; });
    // Both of these records stay silent; the single alert expected below belongs to y.
    SlotSignals::rewardData.dispatch(Json::array({gift("a", "CLAIMED"), gift("z", "EXPIRED")}));
    controller->showReward(gift("y", "CLAIMED"), false);  // from a link: told, the dialog stays
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(controller->rewardDialogShowing(), "a");
    EXPECT_EQ(controller->rewardsToShow().keys(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(alerts->shown,
              (std::vector<std::string>{"Already claimed: This reward has already been claimed."}));
}

TEST_F(RewardControllerTest, RecordsThatCannotBeShownAreLeftOut) {
    struct Case {
        const char* name;
        Json record;
    };
    Json noValue = gift("v");
    // Digits in a text do not count as a number here.
    noValue["value"] = "500";
    Json huge = gift("h");
    huge["value"] = 1e300;
    const Case cases[] = {
        {.name = "free spins without a game", .record = gift("f", "SUCCESS", "FREESPINS")},
        {.name = "a value that is not a number", .record = noValue},
        {.name = "a value past the masked range", .record = huge},
        {.name = "another type", .record = gift("t", "SUCCESS", "DIAMONDS")},
        {.name = "not an object", .record = Json("gift")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Nothing else is shown or waiting, so a record that is left out still ends the display:
        // splashComplete comes without a show before it.
        controller->showReward(c.record, true);
        EXPECT_EQ(log, (std::vector<std::string>{"splashComplete"}));
    }
}

TEST_F(RewardControllerTest, AFreeSpinGiftTakesItsGameFromTheListOrAText) {
    std::vector<std::optional<std::string>> games;
    connections += SlotSignals::showReward.add(
        [&games](const std::shared_ptr<Reward>& shown) { games.push_back(shown->getGame()); });
    controller->showReward(gift("l", "SUCCESS", "FREESPINS", Json::array({"noble_hues"})), true);
    // Without this end the second gift would wait in the queue and its game would not be reported.
    endDialog();
    controller->showReward(gift("t", "SUCCESS", "FREESPINS", "grey_jasper"), true);
    EXPECT_EQ(games, (std::vector<std::optional<std::string>>{"noble_hues", "grey_jasper"}));
}

TEST_F(RewardControllerTest, TheClaimAnswerIsRead) {
    // Before the claim a gift carries -1 as its balance; the real one comes with the answer.
    const Reward freeSpins("g1", 10, Reward::FREESPINS, -1, "ten spins", "noble_hues");
    const Reward coins("c1", 500, Reward::COINS, -1, "coins");
    // The balance travels as the text that ProtectedNumber makes of it, not as a plain number, and
    // 12345 has to come back out.
    const std::string xbal = ProtectedNumber(12345).get();
    struct Case {
        const char* name;
        const Reward* gift;
        Json answer;
        bool claimed;
        // This and the two expectations after it are read only for a claimed answer, so the
        // failing cases leave them at their defaults.
        double balance = 0;
        std::optional<std::string> game{};
        double value = 0;
    };
    const Case cases[] = {
        {.name = "a game given as a list",
         .gift = &freeSpins,
         .answer = {{"result", "OK"},
                    {"xbal", xbal},
                    {"reward", {{"id", "g1"}, {"value", 10}, {"game", {"prism"}}}}},
         .claimed = true,
         .balance = 12345,
         .game = "prism",
         .value = 10},
        {.name = "a game given as a text",
         .gift = &freeSpins,
         .answer = {{"xbal", xbal}, {"reward", {{"id", "g1"}, {"value", 10}, {"game", "prism"}}}},
         .claimed = true,
         .balance = 12345,
         .game = "prism",
         .value = 10},
        {.name = "no game: the gift's",
         .gift = &freeSpins,
         .answer = {{"result", "OK"}, {"xbal", xbal}, {"reward", {{"id", "g1"}}}},
         .claimed = true,
         .balance = 12345,
         .game = "noble_hues",
         .value = 10},
        {.name = "coins",
         .gift = &coins,
         .answer = {{"result", "OK"}, {"xbal", xbal}, {"reward", {{"id", "c1"}, {"value", 500}}}},
         .claimed = true,
         .balance = 12345,
         .value = 500},
        {.name = "refused",
         .gift = &coins,
         .answer = {{"result", "ERROR"}, {"xbal", xbal}},
         .claimed = false},
        {.name = "no balance",
         .gift = &coins,
         .answer = {{"result", "OK"}, {"reward", {{"id", "c1"}}}},
         .claimed = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null means the claim did not succeed. The result field may be absent, as in the second
        // case, but ERROR or a missing xbal gives null. A game or value the answer lacks is taken
        // from the gift: an answer with the id g1 alone still yields noble_hues and 10.
        const std::shared_ptr<Reward> claimed = RewardController::readClaimAnswer(*c.gift, c.answer);
        ASSERT_EQ(claimed != nullptr, c.claimed);
        if (!claimed) continue;
        EXPECT_EQ(claimed->getBalance(), c.balance);
        EXPECT_EQ(claimed->getGame(), c.game);
        EXPECT_EQ(claimed->getValue(), c.value);
        EXPECT_EQ(claimed->getType(), c.gift->getType());
    }
}

TEST_F(RewardControllerTest, TheInventoryIsOneSharedGrantPerGame) {
    // The later grant for a game wins: old at bet 100 gives way to new at bet 200, so asking at
    // 100 finds nothing. The record with a game and nothing else is skipped without spoiling the
    // others.
    controller->applyFreespins({{"freespins", Json::array({grant("noble_hues", 100, 3, "old"),
                                                           grant("prism", 500, 2, "p"),
                                                           grant("noble_hues", 200, 4, "new"),
                                                           {{"game", "broken"}}})}});
    EXPECT_EQ(controller->getFreespins("noble_hues", 100), nullptr);
    const std::shared_ptr<FreespinGrant> held = controller->getFreespins("noble_hues", 200);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->rewardId, "new");
    EXPECT_FALSE(controller->hasFreespins("broken"));
    // The slot machine spends the inventory's own record: the controller reads every spin used.
    held->value = 1;
    EXPECT_EQ(controller->getFreespinsBetLevels("noble_hues").front().value, 1);
    EXPECT_TRUE(controller->hasFreespins("noble_hues"));
    // Clearing the value ends the free spins but leaves the record in place, so getFreespins still
    // hands out the same object while hasFreespins says no.
    held->value.reset();
    EXPECT_FALSE(controller->hasFreespins("noble_hues"));
    EXPECT_EQ(controller->getFreespins("noble_hues", 200), held);
    // A copy handed out does not reach the record.
    controller->getFreespinsBetLevels("prism").front().value = 99;
    EXPECT_EQ(controller->getFreespins("prism", 500)->value, 2);
    // One update for the one list applied; spending through the shared record sends none.
    EXPECT_EQ(log, (std::vector<std::string>{"freespinsUpdated"}));
}

TEST_F(RewardControllerTest, AnAnswerThatIsNoListEmptiesTheInventory) {
    // The list may come bare, as here, or under the key freespins, as in the test above. An object
    // without that key replaces the inventory with an empty one.
    controller->applyFreespins(Json::array({grant("prism", 500, 2, "p")}));
    ASSERT_TRUE(controller->hasFreespins("prism"));
    controller->applyFreespins({{"result", "OK"}});
    EXPECT_FALSE(controller->hasFreespins("prism"));
}

TEST_F(RewardControllerTest, TheBetMovesToTheFreeSpinsOfTheGameShown) {
    struct Case {
        const char* name;
        double betLevel;
        double value;
        // An index into the table 100, 200, 500, 1000, not a bet: 1000 gives 3, and 5000, which
        // the table lacks, gives 0.
        double expectedIndex;
    };
    const Case cases[] = {
        {.name = "a bet of the table", .betLevel = 1000, .value = 5, .expectedIndex = 3},
        {.name = "a bet the table lacks goes to its first", .betLevel = 5000, .value = 5, .expectedIndex = 0},
        {.name = "no spins left: the bet stays", .betLevel = 100, .value = 0, .expectedIndex = 2},
    };
    // The game has to be current before the grants arrive, because a grant for another game leaves
    // the bet alone, as the end of this test shows.
    SlotSignals::updateCurrentGame.dispatch("prism");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BetLevelConfig::setBetLevel(2);
        controller->applyFreespins(Json::array({grant("prism", c.betLevel, c.value, "p")}));
        EXPECT_EQ(BetLevelConfig::betLevel(), c.expectedIndex);
    }
    // Switching to a game with free spins moves the bet too.
    BetLevelConfig::setBetLevel(2);
    // The current game is still prism, so this grant moves nothing until the switch below; then
    // its bet of 200 gives index 1.
    controller->applyFreespins(Json::array({grant("noble_hues", 200, 5, "n")}));
    EXPECT_EQ(BetLevelConfig::betLevel(), 2);
    SlotSignals::updateCurrentGame.dispatch("noble_hues");
    EXPECT_EQ(BetLevelConfig::betLevel(), 1);
}

TEST(RewardDialogUtilTest, TheFreeSpinCountPutsTwoBlanksAfterEveryDigit) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{.value = 10, .text = "1  0  X"},
                          {.value = 25, .text = "2  5  X"},
                          {.value = 7, .text = "7  X"},
                          {.value = 100000, .text = "1  0  0  0  0  0  X"}};
    // The values are doubles, so 100000 also checks that the digits come out in full and not in
    // exponent form.
    for (const Case& c : cases) {
        EXPECT_EQ(RewardDialogUtil::freespinCountText(c.value), c.text) << c.value;
    }
}

}  // namespace
}  // namespace velloran::test
