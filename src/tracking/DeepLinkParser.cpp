/*
 * Scans a link for letters/value pairs in one pass from left to right and keeps the values of
 * three known keys. Other pairs are skipped, and without a link or with one that is too long the
 * result stays empty.
 */
#include "tracking/DeepLinkParser.h"

#include "common/DebugConsole.h"

namespace velloran {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isValueCharacter(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

DeepLinkParams DeepLinkParser::parse(const std::optional<std::string>& url) {
    DeepLinkParams params;
    if (!url) return params;
    const std::string& text = *url;
    if (text.size() > MAX_URL_LENGTH) {
        DebugConsole::getInstance().warn("link refused: " + std::to_string(text.size()) +
                                         " characters, more than " + std::to_string(MAX_URL_LENGTH));
        return params;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        // Every start inside this run of letters ends at the same place, so a failed match
        // skips the whole run.
        std::size_t keyEnd = i;
        while (keyEnd < text.size() && isLetter(text[keyEnd])) ++keyEnd;
        if (keyEnd >= text.size() || text[keyEnd] != '/') {
            i = keyEnd;
            continue;
        }
        std::size_t valueEnd = keyEnd + 1;
        while (valueEnd < text.size() && isValueCharacter(text[valueEnd])) ++valueEnd;
        // A slash with no value after it makes no pair, as in game//x; the scan goes on behind
        // that slash.
        if (valueEnd == keyEnd + 1) {
            i = keyEnd + 1;
            continue;
        }
        const std::string key = text.substr(i, keyEnd - i);
        std::string value = text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
        // Keys are case-sensitive, and a later pair overwrites an earlier one: game/a/game/b gives
        // b.
        if (key == "reward") {
            params.reward = std::move(value);
        } else if (key == "game") {
            params.game = std::move(value);
        } else if (key == "promoCode") {
            params.promoCode = std::move(value);
        }
        // A value is never read again as a key: reward/game/x sets reward to game and leaves the
        // game field unset.
        i = valueEnd;
    }
    return params;
}

}  // namespace velloran
