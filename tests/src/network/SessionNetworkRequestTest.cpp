/*
 * Checks how a session request packs its body, by building bodies and then opening them as a
 * receiver would. The fixture installs a player id and session number, createRequestData()
 * enciphers the content under a fresh key and masks that key with the session number, and open()
 * reverses both steps. The controlled clock makes the time fields predictable. Nothing is sent:
 * the bodies are examined in memory. A last table covers the text forms of plain request
 * variables.
 */
#include "network/SessionNetworkRequest.h"

#include <string>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "network/SessionPlayer.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Des.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

using pf::json::Value;

// Opens a session body the way the game server does: k = msg_id - S, key = k's digits.
struct Opened {
    double messageKey = 0;
    Value content;
};

// With session number 777 and key 12345678, msg_id holds 12346455; the subtraction gives the key
// back, and its eight digits are the eight bytes DES needs. A wrong session number therefore
// yields a wrong key. If decoding or deciphering fails, the failure is recorded and the content
// stays at its default.
Opened open(const Value& body, double sessionNumber) {
    Opened opened;
    opened.messageKey = ProtectedNumber(body["msg_id"].get<std::string>()).getValue() - sessionNumber;
    auto cipher = pf::codec::Base64::decode(body["content"].get<std::string>());
    EXPECT_TRUE(cipher) << cipher.error();
    if (!cipher) {
        return opened;
    }
    // The cast to an integer matters: std::to_string on the double would append a decimal point
    // and zeros to the key.
    auto plain = pf::codec::Des::decryptEcb(std::to_string(static_cast<int64_t>(opened.messageKey)), *cipher);
    EXPECT_TRUE(plain) << plain.error();
    if (plain) {
        opened.content = Value::parse(*plain);
    }
    return opened;
}

class SessionNetworkRequestTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        ClientConfig::serverUrl = "http://127.0.0.1:9";
        ClientConfig::serverTimeDiff = 5000;
        SessionPlayer::reset();
    }
    void TearDown() override {
        SessionPlayer::reset();
        CoreServicesTest::TearDown();
    }

    void login(const std::string& id, double sessionNumber) {
        const std::string sessionText = ProtectedNumber(sessionNumber).get();
        // The hooks hold copies of the id and the text, because they are called long after login()
        // has returned.
        SessionPlayer::install(
            {.id = [id] { return id; }, .sessionID = [sessionText] { return sessionText; }});
    }
};

TEST_F(SessionNetworkRequestTest, BodyHoldsOnlyTheEncipheredContentAndItsMaskedKey) {
    // Twelve digits do not fit in 32 bits but stay far below 2^53, so adding and subtracting an
    // eight-digit key in doubles is exact.
    const double sessionNumber = 123456789012.0;
    login("p42", sessionNumber);
    SessionNetworkRequest request("qBundle", Value{{"amount", 50}, {"playerId", "someone else"}});
    EXPECT_EQ(request.url(), "http://127.0.0.1:9/qBundle");
    EXPECT_TRUE(request.usePost());

    const Value body = request.createRequestData();
    ASSERT_EQ(body.size(), 3u) << body.dump();
    EXPECT_EQ(body["player_id"], "p42");
    EXPECT_TRUE(ProtectedNumber::looksLikeTextForm(body["msg_id"].get<std::string>()));

    const Opened opened = open(body, sessionNumber);
    EXPECT_GE(opened.messageKey, 10000000);
    EXPECT_LE(opened.messageKey, 99999999);
    const Value& content = opened.content;
    EXPECT_EQ(content["amount"], 50);
    EXPECT_EQ(content["playerId"], "p42") << "the player's id replaces the caller's";
    EXPECT_EQ(content["clientType"], "unknown");
    EXPECT_TRUE(content["build"].is_string());
    EXPECT_EQ(content["guest"], true) << "a JSON flag inside the content";
    EXPECT_EQ(content["noCache"], clock->wallMs());
    // The server difference is subtracted from the local time: a wall clock of 1000000 ms gives a
    // requestId of 995000, while noCache keeps 1000000.
    EXPECT_EQ(ProtectedNumber(content["requestId"].get<std::string>()).getValue(),
              static_cast<double>(clock->wallMs()) - 5000)
        << "requestId is the server's time";
}

TEST_F(SessionNetworkRequestTest, EveryAttemptIsEncipheredAfresh) {
    login("p42", 777.0);
    SessionNetworkRequest request("v2/crossUpdate", Value{{"bet", 10}});
    const Value first = request.createRequestData();
    // Both bodies come from the same request object. Without this step the two time fields would
    // be equal and the comparisons below would fail.
    clock->advance(10);
    const Value second = request.createRequestData();
    EXPECT_NE(first["msg_id"], second["msg_id"]);
    EXPECT_NE(first["content"], second["content"]);

    Value a = open(first, 777).content;
    Value b = open(second, 777).content;
    EXPECT_NE(a["requestId"], b["requestId"]);
    EXPECT_NE(a["noCache"], b["noCache"]);
    // Once the two time fields are removed, the contents must match, which shows that a retry
    // changes nothing else.
    for (Value* content : {&a, &b}) {
        content->erase("requestId");
        content->erase("noCache");
    }
    EXPECT_EQ(a, b);
}

TEST_F(SessionNetworkRequestTest, WithoutASessionTheKeyTravelsAsItself) {
    SessionNetworkRequest request("rating", Value{{"stars", 5}});
    const Value body = request.createRequestData();
    EXPECT_EQ(body["player_id"], "");
    const double key = ProtectedNumber(body["msg_id"].get<std::string>()).getValue();
    EXPECT_EQ(std::to_string(static_cast<int64_t>(key)).size(), 8u);
    // With no session the mask counts as 0, so msg_id is the key itself and the body opens with
    // session number 0.
    EXPECT_EQ(open(body, 0).content["stars"], 5);
}

TEST(NetworkRequestVariables, TravelAsTheirTextForms) {
    struct Case {
        Value value;
        std::string text;
    };
    // The doubles are the delicate rows: 5.0 loses its fraction, 1.5 keeps it, and a millisecond
    // time is written out in full, not with an exponent. Arrays become compact JSON.
    const Case cases[] = {{"a b", "a b"},
                          {5, "5"},
                          {-3, "-3"},
                          {5.0, "5"},
                          {1.5, "1.5"},
                          {true, "true"},
                          {false, "false"},
                          {1700000000000.0, "1700000000000"},
                          {Value::array({1, 2}), "[1,2]"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkRequest::variableText(c.value), c.text) << c.value.dump();
    }
}

}  // namespace
}  // namespace velloran::test
