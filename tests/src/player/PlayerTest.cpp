/*
 * Follows a player record from login through loading, use and reset. init() sets the login values,
 * loadComplete() lays the server's record over them with type conversion, and reset() empties most
 * of it again. Loading also has effects elsewhere: it can lower the bet level, end guest mode and
 * announce the new data. The player's id, the bet levels, the game configuration and the published
 * player are static state, so the fixture restores them around each test.
 */
#include "player/Player.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/LoggedPlayer.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "network/SessionPlayer.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

using pf::json::Value;

class PlayerTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        GameConfig::resetInstance();
        BetLevelConfig::resetForTests();
        // Bet levels are addressed by index, so level 2 is the last of the three, 500. The balance
        // test relies on starting above index 0.
        BetLevelConfig::setBetLevels({100, 200, 500});
        BetLevelConfig::setBetLevel(2);
        player = std::make_shared<Player>();
        player->init("ext-1");
    }
    void TearDown() override {
        ClientConfig::player.reset();
        player.reset();
        // The id is static and outlives the player object, so dropping the pointer is not enough
        // to clear it.
        Player::myPlayerId.reset();
        SessionPlayer::reset();
        GameConfig::resetInstance();
        BetLevelConfig::resetForTests();
        CoreServicesTest::TearDown();
    }

    std::shared_ptr<Player> player;
};

TEST_F(PlayerTest, RecordKeysAreCopiedConvertedAndTheIdTakesOver) {
    int playerData = 0;
    SlotSignals::playerData.add([&] { ++playerData; });
    // The record mixes types on purpose: "12000" and "3" become numbers, 7.9 becomes 7 and 1
    // becomes true. extId keeps its login value, and the unknown key is only logged.
    player->loadComplete({
        {"id", "p9"},
        {"name", "Ann"},
        {"balance", "12000"},
        {"xp", 340},
        {"level", 7.9},
        {"numberOfSessions", "3"},
        {"hasRated", 1},
        {"group", "B"},
        {"facebookId", "fb-1"},
        {"extId", "someone else"},
        {"noSuchKey", true},
        {"pickBaseLine", 4},
    });
    EXPECT_EQ(player->getId(), "p9");
    EXPECT_EQ(Player::myPlayerId, "p9");
    EXPECT_EQ(player->extId(), "ext-1") << "read-only keys are skipped";
    EXPECT_EQ(player->facebookId(), "fb-1");
    EXPECT_EQ(player->balance, 12000) << "texts become numbers";
    EXPECT_EQ(player->level, 7) << "whole numbers are cut toward zero";
    EXPECT_EQ(player->numberOfSessions, 3);
    EXPECT_TRUE(player->hasRated);
    EXPECT_EQ(player->group, "B");
    EXPECT_EQ(player->pickBaseLine, 4);
    // The name in the record ends guest mode; the next test shows that an empty name leaves it on.
    EXPECT_FALSE(ClientConfig::guest);
    EXPECT_EQ(playerData, 1);
    EXPECT_TRUE(log->has("DEBUG", "noSuchKey")) << log->all();
    // The record brought a Facebook id of its own, so a login is needed unless the argument is
    // true.
    EXPECT_TRUE(player->isFacebookLoginRequired(false));
    EXPECT_FALSE(player->isFacebookLoginRequired(true));
}

TEST_F(PlayerTest, WithoutIdOrNameTheLoginValuesStay) {
    ClientConfig::guest = true;
    player->loadComplete({{"name", ""}, {"balance", 6000}});
    EXPECT_EQ(player->getId(), "ext-1");
    EXPECT_EQ(Player::myPlayerId, "ext-1");
    EXPECT_TRUE(ClientConfig::guest);
    // Without a facebookId in the record the login id is given instead, and no Facebook login is
    // asked for.
    EXPECT_EQ(player->facebookId(), "ext-1");
    EXPECT_FALSE(player->isFacebookLoginRequired(false));
}

TEST_F(PlayerTest, ALowBalanceDropsTheBetToTheFirstLevel) {
    struct Case {
        double balance;
        double betLevel;
        int updates;
    };
    for (const Case& c : {Case{5999, 0, 1}, Case{6000, 2, 0}}) {
        SCOPED_TRACE(c.balance);
        // Set before the listeners are connected, so that nothing it may send is counted. The two
        // scoped connections end with each round, before the counters they write to.
        BetLevelConfig::setBetLevel(2);
        std::vector<double> changed;
        int updates = 0;
        pf::core::ScopedConnection a =
            SlotSignals::betLevelChanged.add([&](double index) { changed.push_back(index); });
        pf::core::ScopedConnection b = SlotSignals::updateBetLevel.add([&] { ++updates; });
        player->loadComplete({{"balance", c.balance}});
        EXPECT_EQ(BetLevelConfig::betLevel(), c.betLevel);
        EXPECT_EQ(updates, c.updates);
        // At 5999 the drop is announced once, with the new index 0. At 6000 the level holds and
        // neither signal is sent.
        EXPECT_EQ(changed, c.updates ? std::vector<double>{0} : std::vector<double>{});
    }
}

TEST(PlayerCreatedDate, TextsAndNumbersGiveTheSameInstant) {
    // The same instant as the big prize boundary in the picking game rules, so an error of a
    // millisecond here would change a prize.
    const double instant = 1434463200000;  // 2015-06-16 14:00:00 UTC
    EXPECT_EQ(Player::parseCreated("2015-06-16T14:00:00.000Z"), instant);
    EXPECT_EQ(Player::parseCreated("2015/06/16 14:00:00"), instant)
        << "any single character between the parts";
    EXPECT_EQ(Player::parseCreated(instant), instant);
    // A text without milliseconds or zone is read as UTC. 2000 is divisible by 400 and so a leap
    // year, which makes 29 February valid.
    EXPECT_EQ(Player::parseCreated("2000-02-29T00:00:01"), 951782401000.0);
    EXPECT_FALSE(Player::parseCreated("yesterday"));
    // Month 13 is refused, not carried over into the next year, and the result is empty as for
    // text that is no date.
    EXPECT_FALSE(Player::parseCreated("2015-13-16T14:00:00"));
    EXPECT_FALSE(Player::parseCreated(nullptr));
}

TEST_F(PlayerTest, PromotionsFollowTheLevelWhenTheConfigurationLoads) {
    // Each entry holds a kind, a lowest level and a value, and the first entry the level reaches
    // wins. Level 15 misses 20 and reaches 10, which gives 9; the entry for level 1 is not tried.
    ClientConfig::diamondPromotions = {{"pick", 20, 12}, {"pick", 10, 9}, {"pick", 1, 6}};
    ClientConfig::coinPromotions = {{"coin", 10, 1}, {"coin", 1, 1.5}};
    player->level = 15;
    player->setCoinMultiplier(1.2);
    GameConfig::configLoaded.dispatch();
    EXPECT_EQ(player->pickBaseLine, 9);
    // The search stops at the level 10 entry although its value of 1 changes nothing, so the 1.5
    // behind it is not used either.
    EXPECT_EQ(player->getCoinMultiplier(), 1.2) << "the first promotion that applies has value 1";

    ClientConfig::coinPromotions = {{"coin", 10, 2}};
    GameConfig::configLoaded.dispatch();
    EXPECT_EQ(player->getCoinMultiplier(), 2);
    EXPECT_TRUE(log->has("DEBUG", "set coinMultiplier: 2"));
}

TEST_F(PlayerTest, TheSessionNumberReachesSessionCallsButNoLog) {
    const std::string session = ProtectedNumber(123456789012.0).get();
    player->loadComplete({{"id", "p9"}, {"sessionID", session}});
    // The record keeps the session in the protected form it came in; only SessionPlayer turns it
    // back into the number.
    EXPECT_EQ(player->sessionID(), session);
    EXPECT_EQ(log->all().find(session), std::string::npos) << log->all();

    // Loading a record does not publish it. SessionPlayer reads ClientConfig::player, so it
    // answers 0 until that is set.
    EXPECT_EQ(SessionPlayer::sessionNumber(), 0) << "only the published record counts";
    ClientConfig::player = player;
    EXPECT_EQ(SessionPlayer::id(), "p9");
    EXPECT_EQ(SessionPlayer::sessionNumber(), 123456789012.0);
    EXPECT_EQ(LoggedPlayer::id(), "p9");
}

TEST_F(PlayerTest, RequestFieldsCarryTheLoginValues) {
    // A second init() replaces the login values from the fixture, so "ext-2" appears both as
    // player id and as extId.
    player->init("ext-2", "ad", "friend", {{"campaign", "x"}}, "tfb");
    const Value fields = player->playerRequestFields({{"device", "desktop"}});
    EXPECT_EQ(fields["playerId"], "ext-2");
    EXPECT_EQ(fields["extId"], "ext-2");
    EXPECT_EQ(fields["promoCode"], "");
    EXPECT_EQ(fields["fbSource"], "ad");
    EXPECT_EQ(fields["ref"], "friend");
    // params travels as JSON text inside the fields, so it is parsed before comparing.
    // claimFreespins is added to the caller's own parameters.
    EXPECT_EQ(Value::parse(fields["params"].get<std::string>()),
              (Value{{"campaign", "x"}, {"claimFreespins", false}}));
    EXPECT_EQ(fields["device"], "desktop");
    EXPECT_EQ(fields["token_for_business"], "tfb");
    EXPECT_EQ(fields["noCache"], static_cast<double>(clock->wallMs()));

    auto other = std::make_shared<Player>();
    other->init("ext-3");
    // The token field is left out entirely when none was given, not sent empty. Null is accepted
    // in place of extra fields.
    EXPECT_FALSE(other->playerRequestFields(nullptr).contains("token_for_business"));
}

TEST_F(PlayerTest, ResetEmptiesTheRecordButKeepsTheSocialValues) {
    player->init("ext-1", "", "", Value::object(), "tfb");
    // Sets the fields away from their reset values first, so that the checks below show the work
    // of reset() and not a fresh object.
    player->loadComplete({{"id", "p9"},
                          {"name", "Ann"},
                          {"balance", 100},
                          {"level", 4},
                          {"facebookId", "fb"},
                          {"sessionID", ProtectedNumber(5.0).get()},
                          {"coinMultiplier", 3}});
    player->reset();
    EXPECT_FALSE(Player::myPlayerId);
    EXPECT_FALSE(player->id);
    EXPECT_FALSE(player->extId());
    EXPECT_EQ(player->name, "");
    // An emptied balance is NaN, which is unequal even to itself, so it cannot be checked with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(player->balance));
    EXPECT_EQ(player->level, 0);
    EXPECT_FALSE(player->sessionID());
    EXPECT_EQ(player->getCoinMultiplier(), 1);
    EXPECT_EQ(player->token_for_business, "tfb");
    EXPECT_EQ(player->facebookId(), "fb");
}

}  // namespace
}  // namespace velloran::test
