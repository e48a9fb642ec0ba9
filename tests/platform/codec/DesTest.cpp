/*
 * Checks DES in ECB mode with its padding against three kinds of evidence: published vectors,
 * round trips, and the openssl command line. Padding is always added, one to eight bytes that each
 * hold their own count, so the cipher text is longer than the plain text and decryption can check
 * the tail. The refusal tests rely on that check as well as on the key and text lengths. The
 * comparison with openssl is skipped where the tool or its DES support is not available.
 */
#include "platform/codec/Des.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/codec/Hex.h"
#include "tests/support/TempDir.h"

namespace pf::codec {
namespace {

// Uses EXPECT and an empty fallback because the fatal ASSERT macros return without a value, which
// a function returning a string cannot do.
std::string fromHex(std::string_view hex) {
    auto bytes = Hex::decode(hex);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? *bytes : std::string();
}

struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published single-block vectors: the classic worked example, then samples of the NBS
// variable-plaintext (under the weak key 0101...01) and variable-key tables.
const KnownAnswer kKnownAnswers[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"0101010101010101", "1000000000000000", "4BD388FF6CD81D4F"},
    {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
    {"0801010101010101", "0000000000000000", "809F5F873C1FD761"},
    {"0101010101010102", "0000000000000000", "869EFD7F9F265A09"},
};

class DesKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(DesKnownAnswer, FirstBlockMatchesAndFullBlockOfPaddingFollows) {
    const auto& v = GetParam();
    const auto key = fromHex(v.key);
    const auto plain = fromHex(v.plain);

    auto cipher = Des::encryptEcb(key, plain);
    ASSERT_TRUE(cipher.ok()) << cipher.error();
    // A plain text of one whole block gains a second block of eight 0x08 bytes.
    ASSERT_EQ(cipher->size(), 16u);
    // The vector goes through fromHex and back so that both sides have the same letter case.
    EXPECT_EQ(Hex::encode(cipher->substr(0, 8)), Hex::encode(fromHex(v.cipher)));

    auto back = Des::decryptEcb(key, *cipher);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, plain);
}

INSTANTIATE_TEST_SUITE_P(PublishedVectors, DesKnownAnswer, testing::ValuesIn(kKnownAnswers));

TEST(Des, MultiBlockTextMatchesPublishedEcbExample) {
    auto cipher = Des::encryptEcb(fromHex("0123456789ABCDEF"), "Now is the time for all ");
    ASSERT_TRUE(cipher.ok());
    // The text is 24 bytes, three whole blocks; the fourth block of the cipher text is padding,
    // which the published example does not have.
    EXPECT_EQ(Hex::encode(cipher->substr(0, 24)), "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53");
}

TEST(Des, PaddingRoundTripsEveryLengthAroundTheBlockSize) {
    const std::string key = "12345678";  // the ASCII-digit keys of session calls
    for (std::size_t length = 0; length <= 17; ++length) {
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) {
            // High byte values check that the text survives with its top bit set; at length 17 the
            // last one, 0xf0 + 16, wraps to 0x00.
            plain.push_back(static_cast<char>(0xf0 + i));
        }
        auto cipher = Des::encryptEcb(key, plain);
        ASSERT_TRUE(cipher.ok());
        // Always up to the next whole block, never zero extra bytes: length 7 gives 8, length 8
        // gives 16 and length 17 gives 24.
        EXPECT_EQ(cipher->size(), (length / 8 + 1) * 8) << "length " << length;
        auto back = Des::decryptEcb(key, *cipher);
        ASSERT_TRUE(back.ok()) << "length " << length << ": " << back.error();
        EXPECT_EQ(*back, plain) << "length " << length;
    }
}

TEST(Des, RefusesBadKeysLengthsAndPadding) {
    const std::string key = "87654321";
    // Fifteen bytes plus one byte of padding make two blocks, which the cut, lengthened and
    // damaged cases below start from.
    auto good = Des::encryptEcb(key, "some plain text");
    ASSERT_TRUE(good.ok());

    std::string flipped = *good;
    flipped.back() = static_cast<char>(flipped.back() ^ 0x01);  // garbles the last block's padding

    struct Case {
        const char* name;
        std::string key;
        std::string cipher;
    };
    // The length cases fail before any padding matters. The damaged block and the wrong key have
    // valid lengths and can only be noticed because the deciphered tail is not proper padding.
    const Case cases[] = {
        {"empty cipher text", key, ""},      {"not a whole block", key, good->substr(0, 15)},
        {"one byte over", key, *good + "x"}, {"damaged last block", key, flipped},
        {"wrong key", "12345678", *good},    {"short key", "1234567", *good},
        {"long key", "123456789", *good},
    };
    for (const auto& c : cases) {
        auto r = Des::decryptEcb(c.key, c.cipher);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_FALSE(r.error().empty()) << c.name;
    }
    EXPECT_FALSE(Des::encryptEcb("short", "x").ok());
}

TEST(Des, PaddingCheckRejectsEveryMalformedTail) {
    // Build cipher blocks whose deciphered tail is chosen by us, to hit each branch of the check.
    const std::string key = "00000000";
    auto encryptRaw = [&](const std::string& block) {
        // Enciphering block + a full padding block gives block's cipher as the first 8 bytes.
        auto c = Des::encryptEcb(key, block);
        EXPECT_TRUE(c.ok());
        // Dropping the padding block makes the chosen block the last one, so decryptEcb reads its
        // tail as padding.
        return c->substr(0, 8);
    };
    // The last byte claims how many bytes to strip. In "abcde" 02 03 03 it claims three, but the
    // first of those three is 2; in the final entry it claims all eight, but the first is 7.
    const std::string tails[] = {
        std::string("abcdefg") + '\x00',                     // pad byte 0
        std::string("abcdefg") + '\x09',                     // pad byte above the block size
        std::string("abcde") + "\x02\x03\x03",               // inconsistent pad bytes
        std::string("\x07\x08\x08\x08\x08\x08\x08\x08", 8),  // 8 claimed, one differs
    };
    for (const auto& tail : tails) {
        EXPECT_FALSE(Des::decryptEcb(key, encryptRaw(tail)).ok()) << Hex::encode(tail);
    }
    // A whole block of padding deciphers to nothing.
    auto empty = Des::decryptEcb(key, encryptRaw(std::string(8, '\x08')));
    // The counterpart to the refusals: a count of eight is still valid and leaves an empty text,
    // not an error.
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

TEST(Des, KeyFromHexTakesSixteenDigitsOfEitherCase) {
    auto lower = Des::keyFromHex("133457799bbcdff1");
    auto upper = Des::keyFromHex("133457799BBCDFF1");
    ASSERT_TRUE(lower.ok());
    ASSERT_TRUE(upper.ok());
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(lower->size(), 8u);
    EXPECT_FALSE(Des::keyFromHex("133457799BBCDF").ok());
    EXPECT_FALSE(Des::keyFromHex("133457799BBCDFF1AA").ok());
    // Has the right length, so it is the letter G that must be refused.
    EXPECT_FALSE(Des::keyFromHex("133457799BBCDFG1").ok());
}

// Cross-check against OpenSSL's command line, an implementation we did not write: each side
// deciphers what the other enciphered.
class DesAgainstOpenSsl : public testing::Test {
protected:
    // Enciphers an empty file as a trial run. A skip in SetUp also keeps the test body from
    // running, so a machine without a usable openssl does not report a failure.
    void SetUp() override {
        write("probe.in", "");
        if (runOpenSsl("0000000000000000", false, "probe.in", "probe.out") != 0) {
            GTEST_SKIP() << "openssl with its legacy provider (for DES) is not available: "
                         << read("openssl.err");
        }
    }

    // The key is passed as raw hex with -K and no salt, so the output holds nothing but cipher
    // blocks and can be compared byte for byte. Error output goes to openssl.err, which the
    // callers print on failure. Returns the status from std::system, where 0 means success.
    int runOpenSsl(const std::string& hexKey, bool decrypt, const std::string& in, const std::string& out) {
        const std::string cmd = "openssl enc -des-ecb " + std::string(decrypt ? "-d " : "") + "-K " + hexKey +
                                " -nosalt -provider legacy -provider default -in '" +
                                (dir.path() / in).string() + "' -out '" + (dir.path() / out).string() +
                                "' 2>'" + (dir.path() / "openssl.err").string() + "'";
        return std::system(cmd.c_str());
    }

    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as they are, and the stream closes on return, so the data is
        // on file before openssl reads it.
        std::ofstream f(dir.path() / name, std::ios::binary);
        f << bytes;
    }

    std::string read(const std::string& name) {
        std::ifstream f(dir.path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    velloran::test::TempDir dir;
};

TEST_F(DesAgainstOpenSsl, BothDirectionsAgree) {
    struct Case {
        std::string key;
        std::string plain;
    };
    // The plain texts cover no bytes at all, one byte short of a block, exactly one block, bytes
    // with zeros and the top bit set, and 125 blocks in a row.
    const Case cases[] = {
        {"31415926", R"({"playerId":"p-1","amount":250,"text":"gr\u00fc\u00dfe"})"},
        {"99999999", ""},
        {"10000000", std::string("1234567")},
        {"55555555", std::string("12345678")},
        {fromHex("0101010101010101"), std::string("\x00\xff\x80 binary\n", 11)},  // a weak key
        {fromHex("133457799BBCDFF1"), std::string(1000, 'z')},
    };
    for (const auto& c : cases) {
        const std::string hexKey = Hex::encode(c.key);

        // OpenSSL enciphers, we decipher.
        write("plain", c.plain);
        ASSERT_EQ(runOpenSsl(hexKey, false, "plain", "theirs"), 0) << read("openssl.err");
        auto ours = Des::decryptEcb(c.key, read("theirs"));
        ASSERT_TRUE(ours.ok()) << hexKey << ": " << ours.error();
        EXPECT_EQ(*ours, c.plain) << hexKey;

        // We encipher, OpenSSL deciphers (it checks the padding too).
        auto cipher = Des::encryptEcb(c.key, c.plain);
        ASSERT_TRUE(cipher.ok());
        // ECB takes no initialisation vector and the padding is fixed by the length, so both sides
        // must produce identical cipher text, not just text the other can read.
        EXPECT_EQ(*cipher, read("theirs")) << hexKey;
        write("mine", *cipher);
        ASSERT_EQ(runOpenSsl(hexKey, true, "mine", "back"), 0) << read("openssl.err");
        EXPECT_EQ(read("back"), c.plain) << hexKey;
    }
}

}  // namespace
}  // namespace pf::codec
