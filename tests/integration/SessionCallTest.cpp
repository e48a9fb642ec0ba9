/*
 * Sends session calls through RequestLoader to the server's echo endpoint and compares three views
 * of each: the reply the app gets, the reading the server recorded, and what was logged. A test
 * logs a player in first, since a call carries that player's session, then sends and pumps until a
 * reply or an error arrives. The cases cover a good session, one replaced elsewhere, a server
 * restart and repeated 503 answers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProtectedNumber.h"
#include "error/ErrorIds.h"
#include "network/RequestLoader.h"
#include "network/SessionNetworkRequest.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

using nlohmann::json;

class SessionCallTest : public ServerCallTest {
protected:
    // Sends a session call to the server's echo and returns what came back.
    struct Outcome {
        // Replies are collected in a list so that a continuation run twice would show.
        std::vector<json> replies;
        int extraErrors = 0;
    };
    std::shared_ptr<Outcome> send(const json& fields, bool fatal = false) {
        // The callbacks run while the test pumps, after send() has returned, so each holds its own
        // share of the outcome.
        auto outcome = std::make_shared<Outcome>();
        RequestLoader::POST_withSession(
            "echoSession", [outcome](const json& reply) { outcome->replies.push_back(reply); }, fatal,
            ErrorIds::NR_RATING, fields, [outcome] { ++outcome->extraErrors; });
        return outcome;
    }

    std::vector<json> serverReadings() {
        return server->control("sessionCalls")["calls"].get<std::vector<json>>();
    }
};

TEST_F(SessionCallTest, TheServerReadsWhatTheAppEnciphered) {
    const Login login = loginPlayer("device-1");
    const double session = ProtectedNumber(login.sessionID).getValue();
    // The check value is the session number plus 250, masked again. The server echoes it, and
    // taking the session number off once more must leave 250.
    const std::string check = ProtectedNumber(250 + session).get();
    auto outcome = send({{"stars", 5}, {"context", "after big win"}, {"ccap", check}});
    ASSERT_TRUE(pumpUntil([&] { return !outcome->replies.empty(); }));

    const json& reply = outcome->replies[0];
    ASSERT_EQ(reply["result"], "OK") << reply.dump();
    const json& content = reply["content"];
    EXPECT_EQ(content["stars"], 5);
    EXPECT_EQ(content["context"], "after big win");
    EXPECT_EQ(ProtectedNumber(content["ccap"].get<std::string>()).getValue() - session, 250)
        << "the server opens the check field with the session number it issued";
    EXPECT_EQ(content["playerId"], login.playerId);
    EXPECT_EQ(content["guest"], true);
    EXPECT_EQ(content["build"], kBuild);
    // The request id is the masked wall time in milliseconds. The clock is manual, so it still
    // shows the same time when the reply is compared.
    EXPECT_EQ(ProtectedNumber(content["requestId"].get<std::string>()).getValue(),
              static_cast<double>(clock->wallMs()));
    EXPECT_EQ(serverReadings().back()["outcome"], "ok");

    // Neither the session number, nor the check field, nor the key material reaches a log.
    const std::string logged = log->all();
    // The session is looked for in both forms, masked text and plain number, along with the masked
    // check field.
    for (const std::string& secret :
         {login.sessionID, check, std::to_string(static_cast<int64_t>(session))}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in\n" << logged;
    }
    EXPECT_EQ(logged.find("msg_id"), std::string::npos);
    EXPECT_NE(logged.find("echoSession"), std::string::npos) << "the call itself is logged";
}

TEST_F(SessionCallTest, AStaleSessionSurfacesAsTheMultipleSessionsAlert) {
    const Login login = loginPlayer("device-1");
    // The player logs in elsewhere: the server issues a new session number.
    server->control("players/renewSession", {{"playerId", login.playerId}});
    // The app still sends the old number, because loginPlayer installed a copy that the renewal
    // does not touch.
    auto outcome = send({{"stars", 4}}, true);
    ASSERT_TRUE(pumpUntil([&] { return outcome->extraErrors > 0; }));
    // The error alone does not prove the end of it: a retry, a late reply or a second alert would
    // turn up in this extra time.
    pumpFor(200);

    EXPECT_EQ(outcome->extraErrors, 1);
    EXPECT_TRUE(outcome->replies.empty()) << "the caller's continuation does not run";
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown[0]->spec.title, "Multiple Sessions Detected");
    EXPECT_EQ(alerts->labels(0), (std::vector<std::string>{"RELOAD"}));
    EXPECT_EQ(serverReadings().back()["outcome"], "stale");
    EXPECT_EQ(serverReadings().size(), 1u) << "SESSION is no failure: not retried";
    EXPECT_TRUE(remoteEvents("network_error_retry").empty());
    EXPECT_TRUE(remoteEvents("error").empty()) << "not reported through handleError";
}

TEST_F(SessionCallTest, PlayersAndTheirSessionsSurviveARestart) {
    loginPlayer("device-1");
    server->restart();
    // There is no new login after the restart, so an OK means the server still knows the session
    // it issued before.
    auto outcome = send({{"stars", 3}});
    ASSERT_TRUE(pumpUntil([&] { return !outcome->replies.empty(); }));
    EXPECT_EQ(outcome->replies[0]["result"], "OK");
    EXPECT_EQ(outcome->replies[0]["content"]["stars"], 3);
}

TEST_F(SessionCallTest, RetriesAreEncipheredAfreshAndStillReadable) {
    loginPlayer("device-1");
    // Two failures, then success: the third attempt delivers the reply, and two retries are
    // reported.
    server->fail("/echoSession", 503, 2);
    auto outcome = send({{"stars", 2}}, true);
    ASSERT_TRUE(pumpUntil([&] { return !outcome->replies.empty(); }));
    EXPECT_EQ(outcome->replies[0]["content"]["stars"], 2);
    // Remote events travel over HTTP as well, so they may reach the collector after the reply
    // does.
    ASSERT_TRUE(waitForRemoteEvents("network_error_retry", 2));
}

}  // namespace
}  // namespace velloran::test
