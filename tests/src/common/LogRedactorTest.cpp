#include "common/LogRedactor.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

class LogRedactorTest : public ::testing::Test {
protected:
    void TearDown() override { LogRedactor::clearSecrets(); }
};

TEST_F(LogRedactorTest, SecretMemberNames) {
    const std::pair<const char*, bool> cases[] = {
        {"sessionID", true},  {"session_id", true},    {"sessionNumber", true},  {"msg_id", true},
        {"token", true},      {"customerToken", true}, {"business_token", true}, {"gameDefinitionKey", true},
        {"key", true},        {"clientSecret", true},  {"password", true},       {"numberOfSessions", false},
        {"player_id", false}, {"balance", false},      {"tokens_left", false},   {"keyboard", false},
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
