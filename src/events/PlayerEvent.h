#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/JsonValue.h"

namespace velloran {

// A running promotion event as the screens read it: its id, the name of its art folder on the
// content server and the files that folder holds (override bundles and pictures such as
// "splash_v2.png"), the features it switches on ("splash", "sale", "level_boost") and how often
// its start-up splash may be shown (none: without limit). The economy makes it from the state
// block's "event" record; the version check makes one from its own answer.
//
// fromJson() reads the server's record: `id`, `endTime` and `splash_timer` are always read; any
// other key whose value is missing, 0, an empty text, false or null keeps its default. The record
// is server input and is held to bounds: a text longer than MAX_TEXT_LENGTH, a list longer than
// MAX_LIST_LENGTH and an art folder name that the storage layer's confinement check refuses are
// dropped with a warning (the field keeps its default).
class PlayerEvent {
public:
    static constexpr std::size_t MAX_TEXT_LENGTH = 1024;
    static constexpr std::size_t MAX_LIST_LENGTH = 64;

    std::string id;
    std::string graphics;
    std::vector<std::string> graphicsResources;
    std::vector<std::string> features;
    std::optional<int32_t> splashDisplayCount;
    // The factor on the experience points of paid spins while "level_boost" is on; NaN when the
    // event names none.
    double levelBoostMultiplier = std::numeric_limits<double>::quiet_NaN();
    // When the event ends, in server time (ms since the epoch); unset when it names none.
    std::optional<double> endTime;
    // The factor on the coins of every package while "sale" is on; NaN when the event names none.
    double saleMultiplier = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::string> saleTitle;
    // 24-bit RGB read from "#RRGGBB"; 0 when none or unreadable.
    uint32_t saleTitleColor = 0;
    std::optional<std::string> splashTitle;
    std::optional<std::string> splashDescription;
    bool splashTimer = false;
    std::optional<std::string> upgradeTitle;
    // The upgrade dialog's texts for an optional and for a forced upgrade, when the event has them.
    std::optional<std::string> upgradeDescription;
    std::optional<std::string> upgradeDescriptionForce;

    bool hasResource(const std::string& file) const;
    bool hasFeature(const std::string& feature) const;
    bool isFeatureActive(const std::string& feature) const { return hasFeature(feature); }

    // The record of one "event" object; a value that is not an object gives an event without id.
    static std::shared_ptr<PlayerEvent> fromJson(const pf::json::Value& record);
    // Everything after the first character read as a hexadecimal number, cut to 24 bits; 0 when
    // nothing can be read ("#FFAA00" gives 0xFFAA00).
    static uint32_t parseColor(std::string_view text);
};

}  // namespace velloran
