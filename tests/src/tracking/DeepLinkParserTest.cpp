/*
 * Feeds literal links to the static parser and compares the optional fields it returns, so a field
 * that stays empty is checked as strictly as one that is set. Together the rows pin down a scan
 * that consumes word/value pairs from the left and never reuses text already consumed. The second
 * test covers the length limit.
 */
#include "tracking/DeepLinkParser.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

using Text = std::optional<std::string>;

class DeepLinkParserTest : public ProcessStateTest {};

TEST_F(DeepLinkParserTest, EveryNonOverlappingKeyValuePairFromTheLeftSetsItsField) {
    // A field left out of a row defaults to nullopt, and the loop still compares it. The row with
    // two rewards expects b2, so a later pair overwrites an earlier one.
    struct Row {
        const char* url;
        Text reward{};
        Text game{};
        Text promoCode{};
    } rows[] = {
        {.url = "myapp://game/prism", .game = "prism"},
        // Behind a host, the host's last label pairs with "game", and "prism" starts no pair.
        {.url = "myapp://links.example.com/game/prism"},
        {.url = "myapp://reward/a1/reward/b2", .reward = "b2"},
        {.url = "myapp://Game/prism"},
        // "x" pairs with "reward"; "abc" is followed by "-", so "promoCode/SUMMER" is the next pair.
        {.url = "myapp://x/reward/abc-1_2/promoCode/SUMMER", .promoCode = "SUMMER"},
        // A stray word shifts the pairing: "x/promoCode", then "SUMMER/game".
        {.url = "myapp://reward/r/x/promoCode/SUMMER/game/prism", .reward = "r"},
        {.url = "myapp://reward/abc-1_2/promoCode/SUMMER/game/osmultistep",
         .reward = "abc-1_2",
         .game = "osmultistep",
         .promoCode = "SUMMER"},
        {.url = "https://example.com/?game/prism&reward/r9", .reward = "r9", .game = "prism"},
        {.url = "game/", .game = std::nullopt},
        {.url = "game//prism"},
        {.url = "1game/prism", .game = "prism"},
        {.url = "game/pr.ism", .game = "pr"},
        {.url = "", .reward = std::nullopt},
    };
    for (const Row& row : rows) {
        const DeepLinkParams params = DeepLinkParser::parse(std::string(row.url));
        EXPECT_EQ(params.reward, row.reward) << row.url;
        EXPECT_EQ(params.game, row.game) << row.url;
        EXPECT_EQ(params.promoCode, row.promoCode) << row.url;
    }
    EXPECT_FALSE(DeepLinkParser::parse(std::nullopt).game);
}

TEST_F(DeepLinkParserTest, ALinkPastItsBoundIsRefusedWhole) {
    std::string url = "myapp://game/prism/";
    // The filler brings the link to exactly MAX_URL_LENGTH and forms no pair of its own. One more
    // character loses even game/prism near the front, so the link is rejected, not cut short.
    const std::string atEdge = url + std::string(DeepLinkParser::MAX_URL_LENGTH - url.size(), 'a');
    EXPECT_EQ(DeepLinkParser::parse(atEdge).game, "prism");
    EXPECT_FALSE(DeepLinkParser::parse(atEdge + "a").game);
}

}  // namespace
}  // namespace velloran::test
