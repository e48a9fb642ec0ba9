/*
 * Checks the Base64 encoder and its two decoders. The strict decoder reports malformed text as an
 * error, while the forgiving one returns bytes for whatever it is given, so their tests differ:
 * the first looks for refusals, the second pins the exact bytes that come out of odd input. A last
 * test ties the two together on well-formed text.
 */
#include "platform/codec/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace pf::codec {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},  // the two last characters of the alphabet
        {std::string("\x00\x00\x00", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        auto back = Base64::decode(c.text);
        ASSERT_TRUE(back.ok()) << c.text << ": " << back.error();
        EXPECT_EQ(*back, c.bytes) << c.text;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    // These lengths leave 1, 2, 0 and 1 bytes after the last whole group of three, so each form of
    // padding occurs; only the length of 256 includes the byte 0xff.
    for (std::size_t length : {253u, 254u, 255u, 256u}) {
        auto back = Base64::decode(Base64::encode(all.substr(0, length)));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(*back, all.substr(0, length));
    }
}

TEST(Base64, StrictDecodeRefusesMalformedText) {
    const char* bad[] = {
        "Zm9",     // not a multiple of four
        "Zm9vY",   // not a multiple of four
        "Zm9v\n",  // whitespace is not skipped
        "Zm 9",    // nor inside
        "Zm9-",    // URL-safe alphabet
        "Zm9_",
        "Z===",  // too much padding
        "====",
        "Zg==Zm9v",  // padding before the end
        "Zm=v",      // padding inside a group
        "Zm9v%3D",
    };
    for (const char* text : bad) {
        auto r = Base64::decode(text);
        EXPECT_FALSE(r.ok()) << '"' << text << '"';
        EXPECT_FALSE(r.error().empty());
    }
}

TEST(Base64, ForgivingDecodeFollowsTheMaskedNumberRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    // In "%Ym" the percent sign goes and "Ym" is completed to "YmAA": the values 24, 38, 0, 0 give
    // the bytes 0x62, 0x60 and 0x00. In "Zm=v" the second byte is dropped but the third is still
    // made, from v alone: 47, or 0x2f. Expected strings with zero bytes carry an explicit length,
    // since a plain literal would end at the first zero.
    const Case cases[] = {
        {"whole groups", "Zm9vYmFy", "foobar"},
        {"padding drops bytes", "Zm9vYg==", "foob"},
        {"one pad", "Zm8=", "fo"},
        {"space and line break dropped", "Zm9v\r\n Ym Fy", "foobar"},
        {"percent dropped, its digits kept", "Zm9v%Ym", std::string("foo\x62\x60\x00", 6)},
        {"url-safe characters dropped, not translated", "Zm-9v_", "foo"},
        {"short last group completed with A, all three bytes", "Zg", std::string("f\x00\x00", 3)},
        {"short last group of three", "Zm8", std::string("fo\x00", 3)},
        {"= in third place only drops the second byte", "Zm=v", std::string("f\x2f", 2)},
        {"empty", "", ""},
        {"nothing usable", " -_%\n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::decodeForgiving(c.text), c.bytes) << c.name;
    }
}

TEST(Base64, ForgivingDecodeOfAStrictTextEqualsStrictDecode) {
    // Twelve bytes give sixteen characters without padding, the masked-number wire form.
    const std::string twelve("\x01\x80\xff\x10\x20\x30\x40\x50\x60\x70\xc7\x00", 12);
    const auto text = Base64::encode(twelve);
    // Twelve bytes are four groups of three, each giving four characters.
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(text.find('='), std::string::npos);
    EXPECT_EQ(Base64::decodeForgiving(text), twelve);
}

}  // namespace
}  // namespace pf::codec
