/*
 * Drives the version check, promotion code and player routes over HTTP and compares their JSON
 * answers. The app-facing routes go through client_, while server_.control() sets up players,
 * scripts answers and reads back what was stored. A promotion code needs a player and that
 * player's current session, so the test creates the player first and passes the returned ids on.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "tests/support/DevServer.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// The stand-in server's version rules and promotion codes, as the app's start road meets them.
class DevServerStartCallsTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // With no reply it returns JSON null, and a body that does not parse gives a discarded value
    // instead of an exception.
    json getJson(const std::string& path, int expectedStatus = 200) {
        auto reply = client_.Get(path);
        EXPECT_TRUE(reply) << path;
        if (!reply) return nullptr;
        EXPECT_EQ(reply->status, expectedStatus) << path << ": " << reply->body;
        return json::parse(reply->body, nullptr, false);
    }

    json promoCodes(const std::string& playerId) {
        return server_.control("promoCodes?playerId=" + playerId)["codes"];
    }

    // Must stay above client_, which takes its port during initialisation.
    DevServer server_;
    httplib::Client client_{"127.0.0.1", server_.port()};
};

TEST_F(DevServerStartCallsTest, EveryBuildIsUpToDateUnlessScripted) {
    const json answer = getJson("/versionCheck?build=1.2.3&clientType=desktop");
    EXPECT_EQ(answer["minMobileClientVersion"], "0.0.0");
    EXPECT_EQ(answer["currentClientVersion"], "0.0.0");
    EXPECT_EQ(answer["blockedVersions"], json::array());
    EXPECT_EQ(answer["serverVersion"], "1.33.0");

    // The given members are laid over the default answer: one is replaced, and the null one
    // disappears.
    server_.control("versionCheck", {{"minMobileClientVersion", "2.0.0"}, {"serverVersion", nullptr}});
    const json scripted = getJson("/versionCheck");
    EXPECT_EQ(scripted["minMobileClientVersion"], "2.0.0");
    EXPECT_FALSE(scripted.contains("serverVersion")) << "null removes a member";

    // A reset drops the script, so the default minimum version is back.
    server_.reset();
    EXPECT_EQ(getJson("/versionCheck")["minMobileClientVersion"], "0.0.0");
}

TEST_F(DevServerStartCallsTest, APromotionCodeIsKeptOnlyUnderThePlayersCurrentSession) {
    const json login = server_.control("players", {{"externalId", "desktop_promo"}});
    const std::string player = login["playerId"];
    const std::string session = login["sessionID"];
    // The player stays fixed while the session and code vary. append_query_params() encodes the
    // values, so they need no escaping here.
    auto ask = [&](const std::string& sessionId, const std::string& code, int status = 200) {
        httplib::Params params{{"playerId", player}, {"sessionId", sessionId}, {"promoCode", code}};
        return getJson(httplib::append_query_params("/updatePromocode", params), status);
    };

    EXPECT_EQ(ask(session, "SPRING24")["result"], "OK");
    EXPECT_EQ(ask("AAAAAAAAAAAAAAAA", "FORGED")["result"], "SESSION") << "a session that is not the player's";
    EXPECT_EQ(ask("", "EMPTY")["result"], "SESSION");
    // Even with a valid session, an empty code and one of 257 characters get a 400, whereas a
    // wrong session gets a 200 whose result is "SESSION". The limit is 256.
    ask(session, "", 400);
    ask(session, std::string(257, 'x'), 400);
    EXPECT_EQ(ask(session, std::string(256, 'x'))["result"], "OK") << "the longest code";

    // Renewing replaces the session id, so the one from the login stops working at once.
    const json renewed = server_.control("players/renewSession", {{"playerId", player}});
    EXPECT_EQ(ask(session, "STALE")["result"], "SESSION") << "the session before the renewal";
    EXPECT_EQ(ask(renewed["sessionID"], "AUTUMN")["result"], "OK");

    // Just the three codes answered "OK" are kept, in the order they were sent; FORGED, EMPTY and
    // STALE are absent.
    EXPECT_EQ(promoCodes(player), json({"SPRING24", std::string(256, 'x'), "AUTUMN"}));
    server_.restart();
    EXPECT_EQ(promoCodes(player).size(), 3u) << "kept in the database";
}

TEST_F(DevServerStartCallsTest, ThePlayerCallIsRecordedWithEveryField) {
    getJson("/getPlayer?extId=desktop_abc&device=Desktop&advertisingEnabled=false");
    const json calls = server_.control("playerCalls");
    EXPECT_EQ(calls["calls"], 1);
    // Values are compared as they stood in the query, so "false" is a string and not a boolean.
    EXPECT_EQ(calls["lastQuery"],
              json({{"extId", "desktop_abc"}, {"device", "Desktop"}, {"advertisingEnabled", "false"}}));
}

}  // namespace
}  // namespace velloran::test
