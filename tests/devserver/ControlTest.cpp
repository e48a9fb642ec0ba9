/*
 * Drives the control routes of a live development server and checks how they change its ordinary
 * answers. A test scripts something through server_, such as a fault rule, a player or a
 * configuration, then sends ordinary requests through client_ and looks at the result. Rules form
 * an ordered list in the server's memory, while players, prizes and the start count go to its
 * database, which is why a restart keeps one and loses the other. Further tests send malformed,
 * mistyped, too large or too deeply nested input and then check that nothing was stored and that
 * the server still answers.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>

#include "devserver/Migrations.h"
#include "tests/support/DeepJson.h"
#include "tests/support/DevServer.h"

namespace velloran::test {
namespace {

using namespace std::chrono_literals;

class DevServerControlTest : public ::testing::Test {
protected:
    // Gives 0 when no reply arrives at all, a value no HTTP status has, so a lost connection fails
    // the comparison instead of dereferencing an empty result.
    int statusOf(const std::string& path) {
        auto reply = client_.Get(path);
        return reply ? reply->status : 0;
    }
    nlohmann::json rules() { return server_.control("rules")["rules"]; }

    DevServer server_;
    // Takes its port from server_, so it has to be declared after it: members are built in the
    // order of their declaration.
    httplib::Client client_{"127.0.0.1", server_.port()};
};

TEST_F(DevServerControlTest, RulesCountDownAndAreGoneWhenSpent) {
    server_.fail("/unrouted/call", 503, 2, "busy");
    ASSERT_EQ(rules().size(), 1u);
    EXPECT_EQ(rules()[0]["remaining"], 2);

    // The rule names the bare path, yet a request with a query still matches and uses up one of
    // its two answers.
    auto first = client_.Get("/unrouted/call?id=1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 503);
    EXPECT_EQ(first->body, "busy");
    EXPECT_EQ(rules()[0]["remaining"], 1);
    EXPECT_EQ(statusOf("/unrouted/call"), 503);
    // The second answer brings the count from 1 to 0, and the rule leaves the list rather than
    // staying there with nothing left.
    EXPECT_TRUE(rules().empty());
    EXPECT_EQ(statusOf("/unrouted/call"), 404) << "back to the normal answer";
}

TEST_F(DevServerControlTest, TheFirstMatchingRuleAppliesAndPrefixRulesCoverTheirTree) {
    // The order of these calls matters. Both of the first two rules match icon.jpg of game g, and
    // the one added first wins until its single use is spent; the second then takes over.
    server_.respond("/content/games/*", 200, R"({"scripted":true})", 1);
    // No count is given here or in the next rule, so they go on answering until they are cleared.
    server_.fail("/content/games/g/icon.jpg", 500);
    server_.fail("/unrouted/poll", 500);

    auto scripted = client_.Get("/content/games/g/icon.jpg");
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->status, 200);
    EXPECT_EQ(scripted->body, R"({"scripted":true})");
    EXPECT_EQ(scripted->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(statusOf("/content/games/g/icon.jpg"), 500) << "the next rule in line";
    // Game h was covered by the prefix rule alone, so with that spent it gets the ordinary 404.
    EXPECT_EQ(statusOf("/content/games/h/icon.jpg"), 404) << "prefix rule spent";
    EXPECT_EQ(statusOf("/unrouted/poll?x=1"), 500) << "matched without the query";
    EXPECT_EQ(statusOf("/unrouted/pollX"), 404) << "exact rules match exactly";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(statusOf("/unrouted/poll"), 500) << "until cleared";
    }
    server_.clear();
    EXPECT_TRUE(rules().empty());
    EXPECT_EQ(statusOf("/unrouted/poll"), 404);
}

TEST_F(DevServerControlTest, DroppedConnectionsGiveNoCompleteAnswer) {
    server_.drop("/gone", 1);
    auto dropped = client_.Get("/gone");
    // The client may report a drop as no reply or as a partial one. Both pass; what must not
    // happen is a 200 with the full 4096 bytes.
    EXPECT_FALSE(dropped && dropped->status == 200 && dropped->body.size() == 4096)
        << "a complete answer arrived";
    EXPECT_EQ(statusOf("/gone"), 404) << "one drop only";
}

TEST_F(DevServerControlTest, ADelayedPathDoesNotHoldUpOtherRequests) {
    server_.delay("/slow", 1500, 1);
    const auto started = std::chrono::steady_clock::now();
    // The slow request runs on its own thread with its own client, so that it cannot block
    // client_. The port is copied into the lambda, which leaves the thread no need of the fixture.
    auto slow = std::async(std::launch::async, [port = server_.port()] {
        httplib::Client other("127.0.0.1", port);
        auto reply = other.Get("/slow");
        return reply ? reply->status : 0;
    });
    // Gives the slow request time to reach the server first; otherwise the quick ones could be
    // answered before any delay was under way.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(statusOf("/_control/status"), 200);
    EXPECT_EQ(statusOf("/other"), 404);
    // Had the quick requests waited behind the slow one, at least 1500 ms would have passed by
    // now. The bound of 1000 ms leaves room for a slow machine and still tells the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
    EXPECT_EQ(slow.get(), 404) << "a delay answers as usual afterwards";
    // The lower bound shows that the delay really took place: get() waits for the thread, whose
    // reply is held for 1500 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1500ms);
}

TEST_F(DevServerControlTest, MalformedRulesAreRefused) {
    // One defect per entry: no path, a path without its leading slash, an unknown action, a delay
    // with no length, zero uses, a status below 100, a negative delay, a body that is not text, a
    // rule aimed at a control route, and a list where an object is expected.
    const nlohmann::json malformed[] = {
        {{"action", "fail"}},
        {{"path", "getPlayer"}, {"action", "fail"}},
        {{"path", "/x"}, {"action", "explode"}},
        {{"path", "/x"}, {"action", "delay"}},
        {{"path", "/x"}, {"action", "fail"}, {"times", 0}},
        {{"path", "/x"}, {"action", "fail"}, {"status", 99}},
        {{"path", "/x"}, {"action", "fail"}, {"delayMs", -1}},
        {{"path", "/x"}, {"action", "respond"}, {"body", 5}},
        {{"path", "/_control/echo"}, {"action", "drop"}},
        nlohmann::json::array(),
    };
    for (const auto& definition : malformed) {
        auto reply = client_.Post("/_control/rules", definition.dump(), "application/json");
        ASSERT_TRUE(reply) << definition;
        EXPECT_EQ(reply->status, 400) << definition;
    }
    auto notJson = client_.Post("/_control/rules", "{", "application/json");
    ASSERT_TRUE(notJson);
    EXPECT_EQ(notJson->status, 400);
    // A refused definition leaves nothing behind, not even a rule filled in with defaults.
    EXPECT_TRUE(rules().empty());
}

TEST_F(DevServerControlTest, BodiesNestedTooDeepAreRefusedAndTheServerStaysUp) {
    struct Route {
        const char* path;
        bool checksItsBody;  // the others take a body that is not an object as {}
    };
    const Route routes[] = {
        {"/inputs/0f8e2c1a/tag/MobileTest", true},
        {"/_control/stateBlock", true},
        {"/_control/rules", true},
        {"/_control/environment", true},
        {"/_control/gifts", true},
        {"/_control/tournamentPrizes", true},
        {"/_control/tournaments", true},
        {"/_control/gameConfig", false},
        {"/_control/player", false},
        {"/_control/players", false},
        {"/_control/players/renewSession", false},
    };
    // Deep enough that code which recurses once per level, in parsing or in freeing the value,
    // could run out of stack and take the process down.
    const std::string deep = nestedArrays(100000);
    for (const Route& route : routes) {
        SCOPED_TRACE(route.path);
        auto reply = client_.Post(route.path, deep, "application/json");
        ASSERT_TRUE(reply) << "the server went down";
        // For the other routes any reply will do, since the test asks there whether the process
        // survived and not how it judged the body.
        if (route.checksItsBody) {
            EXPECT_GE(reply->status, 400);
            EXPECT_LT(reply->status, 500);
        }
    }
    EXPECT_EQ(statusOf("/_control/echo"), 200);

    // The edge: a state block nested to the limit is taken, one level more is a parse error.
    auto script = [this](int depth) {
        // The outer object counts as one level, so the block itself gets depth - 1: script(64)
        // wraps 63 levels and script(65) wraps 64.
        auto reply = client_.Post("/_control/stateBlock", "{\"block\":" + objectNested(depth - 1, "x") + "}",
                                  "application/json");
        return reply ? reply->status : 0;
    };
    EXPECT_EQ(script(64), 200);
    EXPECT_EQ(script(65), 400);
}

TEST_F(DevServerControlTest, ResetDropsEveryRule) {
    server_.fail("/a", 500);
    server_.delay("/b", 100, 3);
    // One rule without a count and one with uses left: a reset removes both kinds.
    server_.reset();
    EXPECT_TRUE(rules().empty());
    EXPECT_EQ(statusOf("/a"), 404);
}

// A fresh guest's first record says session 1 (the welcome dialog), the third start 3 (the
// rating prompt at start-up); the loyalty promotions of the configuration are the test's to set.
TEST_F(DevServerControlTest, SessionsAreCountedPerLoginAndThePromotionListsAreScriptable) {
    // The same external id is used each time, so the first request creates the guest and the later
    // ones log the same player in again. The count goes 1, 2, 3, and newPlayer holds for the first
    // alone.
    for (int start = 1; start <= 3; ++start) {
        auto reply = client_.Get("/getPlayer?extId=guest_sessions");
        ASSERT_TRUE(reply);
        const auto record = nlohmann::json::parse(reply->body);
        EXPECT_EQ(record["numberOfSessions"], start);
        EXPECT_EQ(record["newPlayer"], start == 1);
        EXPECT_EQ(record["hasRated"], false);
    }
    // Mixes whole and fractional values, so the comparison also shows that the list comes back
    // unaltered.
    const nlohmann::json tiers = nlohmann::json::array(
        {{{"type", "pick"}, {"level", 50}, {"value", 7}}, {{"type", "coin"}, {"level", 30}, {"value", 1.2}}});
    server_.control("gameConfig", {{"promotions", tiers}});
    auto config = client_.Get("/gameConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(nlohmann::json::parse(config->body)["promotions"], tiers);
    // An empty list must replace the tiers set above; a server that took it for "not given" would
    // still send them.
    server_.control("gameConfig", {{"promotions", nlohmann::json::array()}});
    config = client_.Get("/gameConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(nlohmann::json::parse(config->body)["promotions"], nlohmann::json::array())
        << "empty lists too";
}

TEST_F(DevServerControlTest, TheDatabaseSurvivesARestartOnTheSamePort) {
    const int port = server_.port();
    const auto before = server_.control("status");
    EXPECT_EQ(before["starts"], 1);
    // A fresh database is brought up to the last migration in the list, so this needs no change
    // when a migration is added.
    EXPECT_EQ(before["schemaVersion"], velloran::devserver::schemaMigrations().back().version);
    // Added before the restart to give the rule count at the end something to lose.
    server_.fail("/x", 500);

    server_.restart();
    EXPECT_EQ(server_.port(), port);
    const auto after = server_.control("status");
    EXPECT_EQ(after["starts"], 2) << "the start count kept in the database";
    EXPECT_EQ(after["schemaVersion"], before["schemaVersion"]);
    EXPECT_EQ(after["rules"], 0) << "fault rules live in memory only";
}

}  // namespace
}  // namespace velloran::test

namespace velloran::test {
namespace {

// A termination signal that arrives while the server is still getting ready must stop it too.
TEST(DevServerLifecycle, StopsCleanlyEvenRightAfterStarting) {
    for (int i = 0; i < 5; ++i) {
        DevServer server;
        const auto started = std::chrono::steady_clock::now();
        // The server is stopped straight after its constructor returns, and five rounds give the
        // timing several chances to go wrong. The result 0 stands for an orderly end, and the time
        // limit catches a signal that was missed.
        EXPECT_EQ(server.stop(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    }
}

// Control inputs of the wrong type are refused with a clear message. A text balance used to reach
// the database, a later claim then threw inside its transaction and left it open, and from then
// on every login failed.
TEST_F(DevServerControlTest, ControlInputsOfTheWrongTypeAreRefusedAndTheServerKeepsServing) {
    const auto post = [&](const std::string& route, const nlohmann::json& body) {
        return client_.Post("/_control/" + route, body.dump(), "application/json");
    };
    auto ann = post("players", {{"externalId", "ann"}});
    ASSERT_TRUE(ann);
    ASSERT_EQ(ann->status, 200);
    const std::string playerId = nlohmann::json::parse(ann->body)["playerId"];

    // The error is a part of the message to look for, so a case passes only if the field at fault
    // is named.
    struct Case {
        std::string route;
        nlohmann::json body;
        std::string error;
    };
    // A fraction, a null and a number written as text are refused as well as plain words: 12.5 is
    // a number but not a whole one, and "7000" is not converted.
    const Case cases[] = {
        {"player", {{"playerId", playerId}, {"balance", "lots"}}, "balance must be a whole number"},
        {"player", {{"playerId", playerId}, {"balance", 12.5}}, "balance must be a whole number"},
        {"player", {{"playerId", playerId}, {"xp", nullptr}}, "xp must be a whole number"},
        {"player", {{"playerId", playerId}, {"name", 7}}, "name must be a text"},
        {"tournamentPrizes",
         {{"playerId", playerId}, {"tournamentId", "t1"}, {"price", "7000"}},
         "price must be a whole number"},
        {"tournamentPrizes",
         {{"playerId", playerId}, {"tournamentId", "t1"}, {"price", 7000}, {"position", "1st"}},
         "position must be a whole number"},
        {"gifts",
         {{"playerId", playerId}, {"type", "COINS"}, {"value", "a lot"}},
         "value must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump());
        auto refused = post(c.route, c.body);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
        EXPECT_NE(refused->body.find(c.error), std::string::npos) << refused->body;
    }

    // The same fields are now sent with proper values, and the claim has to go through its
    // transaction to the end after all the refusals.
    ASSERT_EQ(post("player", {{"playerId", playerId}, {"balance", 1000}})->status, 200);
    ASSERT_EQ(
        post("tournamentPrizes", {{"playerId", playerId}, {"tournamentId", "t1"}, {"price", 7000}})->status,
        200);
    auto claimed = client_.Get("/claimTournamentPrice?playerId=" + playerId + "&tournamentId=t1");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->status, 200);
    EXPECT_EQ(nlohmann::json::parse(claimed->body)["claimed"], false)
        << "not claimed before: " << claimed->body;
    EXPECT_EQ(nlohmann::json::parse(claimed->body)["status"], "paid") << claimed->body;
    // Creating another player needs a further write, which would fail if the claim had left its
    // transaction open.
    auto bob = post("players", {{"externalId", "bob"}});
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->status, 200) << bob->body;
}

// Numbers past the amounts the system handles are refused before anything is stored: 2^64 - 1
// used to be stored as -1, and a balance near 2^63 let a claim commit and then answer 500 (as
// did any claim that took the balance past what its answer can carry).
// /_control/versionCheck takes texts (and a list of texts) only, null removing a member.
TEST_F(DevServerControlTest, ControlInputsOutOfRangeAreRefusedBeforeAnythingIsStored) {
    const auto post = [&](const std::string& route, const nlohmann::json& body) {
        return client_.Post("/_control/" + route, body.dump(), "application/json");
    };
    const std::string playerId = server_.control("players", {{"externalId", "ann"}})["playerId"];
    ASSERT_EQ(post("player", {{"playerId", playerId}, {"balance", 1000}})->status, 200);
    // Reads the balance back through the server, so the checks below see what is stored and not
    // what a reply claimed.
    const auto balance = [&] {
        return server_.control("player?playerId=" + playerId)["balance"].get<int64_t>();
    };
    // 2^51 is the largest amount accepted, and its negative the smallest. The first two cases go
    // one past either end.
    const int64_t max = int64_t{1} << 51;

    struct Case {
        std::string route;
        nlohmann::json body;
        std::string error;
    };
    // The texts ending in "from" match the start of the allowed range in the message, which tells
    // a range refusal apart from a plain type refusal. The price of 2^63 fits an unsigned number
    // but not a signed one.
    const Case cases[] = {
        {"player", {{"playerId", playerId}, {"balance", max + 1}}, "balance must be a whole number from"},
        {"player", {{"playerId", playerId}, {"balance", -max - 1}}, "balance must be a whole number from"},
        {"player", {{"playerId", playerId}, {"balance", INT64_MAX}}, "balance must be a whole number from"},
        {"player", {{"playerId", playerId}, {"balance", UINT64_MAX}}, "balance must be a whole number from"},
        {"player", {{"startingBalance", UINT64_MAX}}, "startingBalance must be a whole number from"},
        {"tournamentPrizes",
         {{"playerId", playerId}, {"tournamentId", "t1"}, {"price", uint64_t{1} << 63}},
         "price must be a whole number from"},
        {"gifts",
         {{"playerId", playerId}, {"type", "COINS"}, {"value", max + 1}},
         "value must be a whole number"},
        {"versionCheck", {{"minMobileClientVersion", 2}}, "minMobileClientVersion must be a text or null"},
        {"versionCheck", {{"result", true}}, "result must be a text or null"},
        {"versionCheck", {{"blockedVersions", "1.0.0"}}, "blockedVersions must be a list of texts"},
        {"versionCheck", {{"blockedVersions", {"1.0.0", 2}}}, "blockedVersions must be a list of texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump());
        auto refused = post(c.route, c.body);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
        EXPECT_NE(refused->body.find(c.error), std::string::npos) << refused->body;
    }
    EXPECT_EQ(balance(), 1000);
    const auto versionAnswer = nlohmann::json::parse(client_.Get("/versionCheck")->body);
    // Still the default answer: none of the refused version settings left a trace, not even the
    // list whose first entry was a valid text.
    EXPECT_EQ(versionAnswer["minMobileClientVersion"], "0.0.0");
    EXPECT_EQ(versionAnswer["blockedVersions"], nlohmann::json::array());
    auto claimed = client_.Get("/claimTournamentPrice?playerId=" + playerId + "&tournamentId=t1");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(nlohmann::json::parse(claimed->body)["status"], "failed") << "no prize was stored";

    // The edges themselves are taken. A claim that would take the balance past the largest amount
    // is refused whole and stays owed; one that reaches it exactly is paid.
    ASSERT_EQ(post("player", {{"playerId", playerId}, {"balance", -max}})->status, 200);
    ASSERT_EQ(post("player", {{"playerId", playerId}, {"balance", max}})->status, 200);
    EXPECT_EQ(balance(), max);
    // The prize alone is within range, and so is the balance, but their sum would be 2^52, twice
    // the limit. The claim therefore has to check the sum and not just the two amounts.
    ASSERT_EQ(
        post("tournamentPrizes", {{"playerId", playerId}, {"tournamentId", "t1"}, {"price", max}})->status,
        200);
    claimed = client_.Get("/claimTournamentPrice?playerId=" + playerId + "&tournamentId=t1");
    ASSERT_TRUE(claimed);
    ASSERT_EQ(claimed->status, 200) << claimed->body;
    EXPECT_EQ(nlohmann::json::parse(claimed->body)["claimed"], false) << claimed->body;
    EXPECT_EQ(nlohmann::json::parse(claimed->body)["status"], "failed") << claimed->body;
    // Neither added to nor cut to fit: a refused claim leaves the balance alone.
    EXPECT_EQ(balance(), max);
    // Makes room for the prize: 0 + 2^51 lands exactly on the limit. The second claim needs no new
    // prize, because the refused one did not use it up.
    ASSERT_EQ(post("player", {{"playerId", playerId}, {"balance", 0}})->status, 200);
    claimed = client_.Get("/claimTournamentPrice?playerId=" + playerId + "&tournamentId=t1");
    ASSERT_TRUE(claimed);
    ASSERT_EQ(claimed->status, 200) << claimed->body;
    EXPECT_EQ(nlohmann::json::parse(claimed->body)["status"], "paid") << claimed->body;
    EXPECT_EQ(balance(), max);
    // Sets one member and removes another in a single request; the null must not cause a refusal.
    const auto scripted = post("versionCheck", {{"blockedVersions", {"1.0.0"}}, {"serverVersion", nullptr}});
    ASSERT_EQ(scripted->status, 200) << scripted->body;
    EXPECT_EQ(nlohmann::json::parse(scripted->body)["answer"]["blockedVersions"], nlohmann::json({"1.0.0"}));
}

// A batch of queued spin reports is one form POST far larger than the HTTP library's own limit
// for URL-encoded bodies; the server must read it whole.
TEST_F(DevServerControlTest, LargeFormBodiesAreReadWhole) {
    const std::string content(300 * 1024, 'A');
    auto echoed = client_.Post("/_control/echo?from=query", "player_id=p%201&content=" + content,
                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(echoed);
    ASSERT_EQ(echoed->status, 200);
    const auto answer = nlohmann::json::parse(echoed->body);
    // The encoded space is decoded, and form fields are kept apart from the query, so a value from
    // the address does not turn up among those of the body.
    EXPECT_EQ(answer["form"]["player_id"], "p 1");
    // The size is enough to show a body cut short: all 307200 characters must arrive.
    EXPECT_EQ(answer["form"]["content"].get<std::string>().size(), content.size());
    EXPECT_EQ(answer["query"]["from"], "query");
}

}  // namespace
}  // namespace velloran::test
