#pragma once

#include <optional>
#include <string>

#include "boot/Upstart.h"

namespace velloran {

// What a link names: a gift, a game and a promotion code, each optional.
struct DeepLinkParams {
    std::optional<std::string> reward;
    std::optional<std::string> game;
    std::optional<std::string> promoCode;

    StartParameters toStartParameters() const {
        return {.reward = reward, .game = game, .promoCode = promoCode};
    }
};

// Reads a launch URL or a deferred app link: every non-overlapping "key/value" pair, scanning
// from the left, where the key is one or more ASCII letters and the value one or more ASCII
// letters, digits, "-" or "_". The keys "reward", "game" and "promoCode" (case-sensitive) set
// their field, a later pair winning; anything else is ignored. The word before a "/" always
// pairs with the word after it, so a host's last label pairs with the first path word.
//
// A link is untrusted text: one longer than MAX_URL_LENGTH is refused whole (empty parameters).
class DeepLinkParser {
public:
    static constexpr std::size_t MAX_URL_LENGTH = 2048;

    static DeepLinkParams parse(const std::optional<std::string>& url);
};

}  // namespace velloran
