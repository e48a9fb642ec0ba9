#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pf::json {
namespace {

TEST(Json, ParseFailuresAreResultsNotExceptions) {
    const char* bad[] = {"",
                         "   ",
                         "{",
                         "{\"a\":}",
                         "[1,2",
                         "{'a':1}",
                         "{\"a\":1} trailing",
                         "nul",
                         "NaN",
                         "\"unterminated",
                         "{\"a\":1,}"};
    for (const char* text : bad) {
        core::Result<Value> r = Value();
        EXPECT_NO_THROW(r = parse(text)) << text;
        EXPECT_FALSE(r.ok()) << '"' << text << '"';
        EXPECT_NE(r.error().find("invalid JSON"), std::string::npos) << r.error();
    }
}

TEST(Json, ParsesDocumentsOfEveryKind) {
    auto r = parse(R"({"a":[1,2.5,"x",true,null],"b":{"c":-3}})");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ((*r)["a"][1].get<double>(), 2.5);
    EXPECT_EQ((*r)["b"]["c"].get<int>(), -3);
    ASSERT_TRUE(parse("42").ok());
    ASSERT_TRUE(parse("\"text\"").ok());
}

TEST(Json, ReplyWrappedInAJsonTextIsParsedTwice) {
    // The body is a JSON string whose contents are the JSON of an object.
    const std::string body = R"("{\"result\":\"OK\",\"v2\":{\"keepAliveEnabled\":true},\"n\":5}")";
    auto plainParse = parse(body);
    ASSERT_TRUE(plainParse.ok());
    EXPECT_TRUE(plainParse->is_string());

    auto reply = parseUnwrapped(body);
    ASSERT_TRUE(reply.ok()) << reply.error();
    ASSERT_TRUE(reply->is_object());
    EXPECT_EQ((*reply)["result"], "OK");
    EXPECT_EQ((*reply)["v2"]["keepAliveEnabled"], true);
    EXPECT_EQ((*reply)["n"], 5);
}

TEST(Json, UnwrappingLeavesOtherRepliesAndFailsOnWrappedGarbage) {
    auto object = parseUnwrapped(R"({"result":"OK"})");
    ASSERT_TRUE(object.ok());
    EXPECT_EQ((*object)["result"], "OK");

    // Only one level: a doubly wrapped object comes back as the inner text.
    auto twice = parseUnwrapped(R"("\"{}\"")");
    ASSERT_TRUE(twice.ok());
    EXPECT_EQ(*twice, "{}");

    EXPECT_FALSE(parseUnwrapped(R"("SESSION expired")").ok());
    EXPECT_FALSE(parseUnwrapped(R"("")").ok());
    EXPECT_FALSE(parseUnwrapped("<html>").ok());
}

TEST(Json, StringifyIsCompactAndRoundTrips) {
    Value v = {{"b", 1}, {"a", {1.5, "x\"y", nullptr, false}}, {"u", "gr\xc3\xbc\xc3\x9f"}};
    const auto text = stringify(v);
    EXPECT_EQ(text.find(' '), std::string::npos);
    auto back = parse(text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, v);
}

TEST(Json, StringifyNeverThrowsOnValuesJsonCannotHold) {
    Value v = {{"nan", std::numeric_limits<double>::quiet_NaN()},
               {"inf", std::numeric_limits<double>::infinity()},
               {"bad", std::string("\xff\xfe")}};
    std::string text;
    ASSERT_NO_THROW(text = stringify(v));
    auto back = parse(text);
    ASSERT_TRUE(back.ok()) << text;
    EXPECT_TRUE((*back)["nan"].is_null());
    EXPECT_TRUE((*back)["inf"].is_null());
    EXPECT_TRUE((*back)["bad"].is_string());
}

}  // namespace
}  // namespace pf::json
