#include "common/LogRedactor.h"
#include "tests/support/ProcessState.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

class LogRedactorTest : public test::ProcessStateTest {
protected:
};

TEST_F(LogRedactorTest, SecretMemberNames) {
    const std::pair<const char*, bool> cases[] = {
        {"sessionID", true},
        {"session_id", true},
        {"sessionNumber", true},
        {"msg_id", true},
        {"token", true},
        {"customerToken", true},
        {"business_token", true},
        {"token_for_business", true},
        {"gameDefinitionKey", true},
        {"key", true},
        {"clientSecret", true},
        {"password", true},
        {"numberOfSessions", false},
        {"player_id", false},
        {"balance", false},
        {"tokens_left", false},
        {"keyboard", false},
        {"Authorization", true},
        {"Proxy-Authorization", true},
        {"Cookie", true},
        {"Set-Cookie", true},
        {"cookies", false},
    };
    for (const auto& [name, secret] : cases) {
        EXPECT_EQ(LogRedactor::isSecretName(name), secret) << name;
    }
}

TEST_F(LogRedactorTest, TextPairsLoseTheirValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"/keepAlive?player_id=7&sessionID=123456&build=1.2",
         "/keepAlive?player_id=7&sessionID=<redacted>&build=1.2"},
        {R"({"sessionID":"AAAABBBB","balance":5})", R"({"sessionID":"<redacted>","balance":5})"},
        {R"({"token": 99887766})", R"({"token": <redacted>})"},
        {"msg_id=QUJDRA&content=xyz", "msg_id=<redacted>&content=xyz"},
        {"plain words, no pairs", "plain words, no pairs"},
        {"numberOfSessions=3", "numberOfSessions=3"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LogRedactor::redactText(std::string_view(text)), expected) << text;
    }
    // A long value (an enciphered message in a logged form) is masked whole.
    EXPECT_EQ(LogRedactor::redactText("msg_id=" + std::string(1 << 20, 'Q') + "&x=1"),
              "msg_id=<redacted>&x=1");
}

TEST_F(LogRedactorTest, SecretsInEveryWayTextsWriteThem) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;  // null: left untouched
    };
    const Case cases[] = {
        {"JSON escaped inside a JSON text", R"({"body":"{\"sessionID\":\"AAAABBBB\",\"n\":1}"})",
         R"({"body":"{\"sessionID\":\"<redacted>\",\"n\":1}"})"},
        {"JSON escaped twice", R"(\\\"token\\\":\\\"abc def\\\",)", R"(\\\"token\\\":\\\"<redacted>\\\",)"},
        {"a quoted value with blanks and an escaped quote", R"({"password": "a b\"c", "x": 1})",
         R"({"password": "<redacted>", "x": 1})"},
        {"URL-encoded pair", "next=%2Fspin%3FsessionID%3DAB%2BCD%3D%3D%26bet%3D5",
         "next=%2Fspin%3FsessionID%3D<redacted>%26bet%3D5"},
        {"URL-encoded JSON", "q=%7B%22token%22%3A%22abcdef%22%7D", "q=%7B%22token%22%3A%22<redacted>%22%7D"},
        {"lower-case escapes", "x%3fsessionid%3d1234%26y", "x%3fsessionid%3d<redacted>%26y"},
        {"single-quoted members", "{'sessionID': 'AAAABBBB', 'level': 3}",
         "{'sessionID': '<redacted>', 'level': 3}"},
        {"bearer token", "Authorization: Bearer eyJhbGciOi.J9.x\r\nAccept: */*",
         "Authorization: <redacted>\r\nAccept: */*"},
        {"header as a JSON member", R"({"Authorization":"Bearer abc","Accept":"*/*"})",
         R"({"Authorization":"<redacted>","Accept":"*/*"})"},
        {"cookie header", "cookie: sid=1; theme=dark", "cookie: <redacted>"},
        {"set-cookie header", "Set-Cookie: session=9f8e7d; Path=/; HttpOnly\nnext",
         "Set-Cookie: <redacted>\nnext"},
        {"URL with user information", "GET http://user:PASSWORD@127.0.0.1:8640/x?y=1",
         "GET http://<redacted>@127.0.0.1:8640/x?y=1"},
        {"user information in a JSON text", R"({"url":"https://PASSWORD@127.0.0.1"})",
         R"({"url":"https://<redacted>@127.0.0.1"})"},
        {"a value cut short", R"(reply {"sessionID":"AAAAB)", R"(reply {"sessionID":"<redacted>)"},
        // What must stay as it is.
        {"an @ in a path", "http://127.0.0.1/users/@me?x=1", nullptr},
        {"an address without user information", "http://127.0.0.1:8640/keepAlive", nullptr},
        {"percent signs", "100% done, 50%3 left, %zz", nullptr},
        {"escapes around ordinary names", "q=%22balance%22%3A5%26level%3D2", nullptr},
        {"names that only end like a header", "cookies=3, authorizationPending: yes", nullptr},
        {"quotes in prose", R"(it's "quoted" and 'single' text)", nullptr},
        {"escaped ordinary JSON", R"({\"balance\":\"5\"})", nullptr},
        {"a secret name without a value", R"(the "token" was "" and sessionID: )", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LogRedactor::redactText(std::string_view(c.text)), c.expected ? c.expected : c.text);
    }
}

TEST_F(LogRedactorTest, RegisteredSecretsAreMaskedInAnyCase) {
    LogRedactor::addSecret("9F8E7D6C5B4A");
    LogRedactor::addSecret("QUJDREVGR0g");
    EXPECT_EQ(
        LogRedactor::redactText(std::string_view("key 9f8e7d6c5b4a, KEY 9F8E7D6C5B4A, b64 qujdrevgr0g.")),
        "key <redacted>, KEY <redacted>, b64 <redacted>.");
    EXPECT_EQ(LogRedactor::redactText(std::string_view("nothing here: 9F8E7D")), "nothing here: 9F8E7D");
}

TEST_F(LogRedactorTest, RegisteredSecretsAreMaskedAnywhere) {
    LogRedactor::addSecret("0d0d0d0d-1111-4222-8333-444444444444");
    LogRedactor::addSecret("77");  // too short to mask safely
    EXPECT_EQ(LogRedactor::redactText(
                  std::string_view("POST /inputs/0d0d0d0d-1111-4222-8333-444444444444/tag/x 77")),
              "POST /inputs/<redacted>/tag/x 77");
    LogRedactor::addSecret("90817263");
    const pf::json::Value redacted = LogRedactor::redact(pf::json::Value{
        {"nested", {{"list", {"id 90817263", 90817263, 5}}}}, {"sessionID", "x"}, {"level", 4}});
    EXPECT_EQ(redacted, (pf::json::Value{{"nested", {{"list", {"id <redacted>", "<redacted>", 5}}}},
                                         {"sessionID", "<redacted>"},
                                         {"level", 4}}));
}

}  // namespace
}  // namespace velloran
