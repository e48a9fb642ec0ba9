/*
 * Pins down how JSON text becomes values and how values become text again. Parse failures come
 * back as results carrying a message, nesting past kMaxDepth is refused, and a reply wrapped in a
 * JSON string is unwrapped by one level. The depth limit is checked on raw text, through both
 * parse functions, after unwrapping and on values built in code. Round trips through stringify and
 * parse then tie the two directions together.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/DeepJson.h"

namespace pf::json {
namespace {

TEST(Json, ParseFailuresAreResultsNotExceptions) {
    // The rows hold the parser to strict JSON: blank input, single quotes, a trailing comma, text
    // after the document and NaN are all refused.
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
        // It starts as a success holding null, so a failure seen below can only come from parse.
        // Declaring it outside the macro keeps it readable afterwards.
        core::Result<Value> r = Value();
        EXPECT_NO_THROW(r = parse(text)) << text;
        EXPECT_FALSE(r.ok()) << '"' << text << '"';
        EXPECT_NE(r.error().find("invalid JSON"), std::string::npos) << r.error();
    }
}

TEST(Json, NestingIsLimitedBeforeTheParserSeesIt) {
    using velloran::test::nestedArrays;
    using velloran::test::objectNested;
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // Both sides of the limit are tried. The row with brackets inside a text has 1,001 '['
    // characters but one real level, so the scan has to follow quotes and escapes. In the sibling
    // row the outer array adds one to kMaxDepth - 1 and lands exactly on the limit; adding both
    // siblings up would give 127 for a limit of 64.
    const Case cases[] = {
        {"arrays at the limit", nestedArrays(kMaxDepth), true},
        {"arrays one past it", nestedArrays(kMaxDepth + 1), false},
        {"a member at the limit", objectNested(kMaxDepth), true},
        {"a member one past it", objectNested(kMaxDepth + 1), false},
        {"100,000 arrays", nestedArrays(100000), false},
        {"100,000 objects",
         [] {
             std::string text;
             for (int i = 0; i < 100000; ++i) text += "{\"a\":";
             return text + "1" + std::string(100000, '}');
         }(),
         false},
        {"brackets inside texts do not count", "[\"" + std::string(1000, '[') + "\\\"{\"]", true},
        {"siblings do not add up",
         "[" + nestedArrays(kMaxDepth - 1) + "," + nestedArrays(kMaxDepth - 1) + "]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nestingWithin(c.text), c.accepted);
        const auto parsed = parse(c.text);
        EXPECT_EQ(parsed.ok(), c.accepted) << parsed.error();
        // This variant has no message: the failure is carried by the value itself.
        EXPECT_EQ(parseOrDiscarded(c.text).is_discarded(), !c.accepted);
        if (!c.accepted) {
            // The number is spelled out, so a change of kMaxDepth has to be made here too.
            EXPECT_NE(parsed.error().find("nested deeper than 64 levels"), std::string::npos)
                << parsed.error();
        }
    }
    // A reply wrapped in a JSON text is held to the limit once unwrapped, too.
    const auto wrapped = parseUnwrapped(stringify(Value(nestedArrays(100000))));
    // The outer document is a single string without nesting, so only the second parse can refuse
    // it.
    ASSERT_FALSE(wrapped.ok());
    EXPECT_NE(wrapped.error().find("nested deeper"), std::string::npos) << wrapped.error();
}

TEST(Json, NestingOfValuesBuiltInCode) {
    // Wraps the number 1 in `depth` arrays, moving each level into the next.
    auto deep = [](int depth) {
        Value v = 1;
        for (int i = 0; i < depth; ++i) v = Value::array({std::move(v)});
        return v;
    };
    EXPECT_TRUE(valueNestingWithin(Value(1), 0));
    EXPECT_TRUE(valueNestingWithin(deep(kMaxDepth)));
    EXPECT_FALSE(valueNestingWithin(deep(kMaxDepth + 1)));
    // An empty object already counts as one level, while a bare number counts as none.
    EXPECT_TRUE(valueNestingWithin(Value::object(), 1));
    EXPECT_FALSE(valueNestingWithin(Value::object(), 0));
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
    // Plain parsing stops at the string; looking inside it is left to parseUnwrapped.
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

    // The outer string is valid in this case and the next; it is the contents that fail, and empty
    // contents are no document either.
    EXPECT_FALSE(parseUnwrapped(R"("SESSION expired")").ok());
    EXPECT_FALSE(parseUnwrapped(R"("")").ok());
    EXPECT_FALSE(parseUnwrapped("<html>").ok());
}

TEST(Json, StringifyIsCompactAndRoundTrips) {
    // None of these values contains a space, so any space in the output would be padding. The
    // escaped quote and the non-ASCII letters test the round trip.
    Value v = {{"b", 1}, {"a", {1.5, "x\"y", nullptr, false}}, {"u", "gr\xc3\xbc\xc3\x9f"}};
    const auto text = stringify(v);
    EXPECT_EQ(text.find(' '), std::string::npos);
    auto back = parse(text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, v);
}

TEST(Json, StringifyNeverThrowsOnValuesJsonCannotHold) {
    // JSON has no literal for NaN or infinity, and these two bytes are not valid UTF-8. The
    // numbers become null, while the bad text stays a string whose contents are left open.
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
