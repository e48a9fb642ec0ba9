/*
 * Turns the server's JSON event record into a PlayerEvent. fromJson starts from a default event
 * and fills it key by key, so a bad value costs its own field and not the whole event. The helpers
 * share isPresent, which decides what counts as absent, and warn, which logs what was dropped or
 * cut. Nothing is kept between calls.
 */
#include "events/PlayerEvent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/DebugConsole.h"
#include "platform/io/Storage.h"
#include "platform/json/Fields.h"
#include "platform/json/Numbers.h"

namespace velloran {

namespace {

// A value that counts as absent: missing, null, false, 0 or an empty text.
bool isPresent(const pf::json::Value& record, std::string_view key) {
    const pf::json::Value* value = pf::json::find(record, key);
    if (!value || value->is_null()) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    if (value->is_string()) return !value->get_ref<const std::string&>().empty();
    // Arrays and objects count as present even when empty.
    return true;
}

void warn(const std::string& line) {
    DebugConsole::getInstance().warn("PlayerEvent: " + line);
}

std::optional<std::string> boundedText(const pf::json::Value& record, std::string_view key) {
    if (!isPresent(record, key)) return std::nullopt;
    // The lookup can be dereferenced because isPresent has already found the key.
    const pf::json::Value& value = *pf::json::find(record, key);
    // A value that is not text is kept as its JSON form, so the number 25 becomes "25".
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // The limit counts bytes, not characters: 1024 bytes pass, 1025 drop the whole text, and
    // accented letters in UTF-8 use up more than one each.
    if (text.size() > PlayerEvent::MAX_TEXT_LENGTH) {
        warn(std::string(key) + " is longer than " + std::to_string(PlayerEvent::MAX_TEXT_LENGTH) +
             " bytes and is left out");
        return std::nullopt;
    }
    return text;
}

std::vector<std::string> boundedList(const pf::json::Value& record, std::string_view key) {
    std::vector<std::string> list;
    if (!isPresent(record, key)) return list;
    const pf::json::Value& value = *pf::json::find(record, key);
    if (!value.is_array()) {
        warn(std::string(key) + " is not a list and is left out");
        return list;
    }
    // Too many entries drop the whole list, so 65 names give none and not the first 64. A bad
    // entry inside an accepted list costs only itself.
    if (value.size() > PlayerEvent::MAX_LIST_LENGTH) {
        warn(std::string(key) + " holds more than " + std::to_string(PlayerEvent::MAX_LIST_LENGTH) +
             " names and is left out");
        return list;
    }
    for (const pf::json::Value& item : value) {
        if (!item.is_string()) continue;
        const std::string& name = item.get_ref<const std::string&>();
        if (name.size() > PlayerEvent::MAX_TEXT_LENGTH) {
            warn(std::string(key) + " holds an over-long name, left out");
            continue;
        }
        list.push_back(name);
    }
    return list;
}

double number(const pf::json::Value& record, std::string_view key) {
    // NaN stands for "not named". A 0 sent by the server ends up here too, because isPresent
    // treats it as absent.
    if (!isPresent(record, key)) return std::numeric_limits<double>::quiet_NaN();
    return pf::json::toNumber(*pf::json::find(record, key));
}

}  // namespace

bool PlayerEvent::hasResource(const std::string& file) const {
    return std::find(graphicsResources.begin(), graphicsResources.end(), file) != graphicsResources.end();
}

bool PlayerEvent::hasFeature(const std::string& feature) const {
    return std::find(features.begin(), features.end(), feature) != features.end();
}

uint32_t PlayerEvent::parseColor(std::string_view text) {
    if (text.empty()) return 0;
    // The first character is dropped whatever it is, so "#FFAA00" reads as FFAA00 but "FFAA00"
    // loses its first F and gives 0x0FAA00. The empty check above keeps substr(1) in range.
    std::string_view rest = text.substr(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) rest.remove_prefix(2);
    uint32_t value = 0;
    for (const char c : rest) {
        // Reading stops at the first character that is not a hex digit, keeping what came before:
        // "#12G4" gives 0x12.
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        const uint32_t digit =
            std::isdigit(static_cast<unsigned char>(c))
                ? static_cast<uint32_t>(c - '0')
                : static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        // Only the low 24 bits are kept, so the digits beyond them may wrap.
        value = (value << 4) | digit;
    }
    return value & 0xFFFFFFu;
}

std::shared_ptr<PlayerEvent> PlayerEvent::fromJson(const pf::json::Value& record) {
    auto event = std::make_shared<PlayerEvent>();
    if (!record.is_object()) {
        warn("the event record is not an object");
        return event;
    }
    // id and endTime are copied whatever they hold.
    if (const pf::json::Value* id = pf::json::find(record, "id"); id && !id->is_null()) {
        // isPresent is not asked here, so an id of 0 becomes "0". An over-long id is cut, not
        // dropped, so the event still has one to be told apart by.
        std::string text = id->is_string() ? id->get<std::string>() : id->dump();
        if (text.size() > MAX_TEXT_LENGTH) {
            warn("the id is longer than " + std::to_string(MAX_TEXT_LENGTH) + " bytes and is cut");
            text.resize(MAX_TEXT_LENGTH);
        }
        event->id = std::move(text);
    }
    if (const pf::json::Value* end = pf::json::find(record, "endTime")) {
        const double ms = pf::json::toNumber(*end);
        // NaN or infinity leaves the end time unset, while a plain 0 is stored as a real time.
        if (std::isfinite(ms)) event->endTime = ms;
    }
    // splash_timer is copied as a truth value.
    event->splashTimer = isPresent(record, "splash_timer");

    event->features = boundedList(record, "features");
    event->graphicsResources = boundedList(record, "graphicsResources");
    event->saleMultiplier = number(record, "sale_multiplier");
    event->levelBoostMultiplier = number(record, "level_boost_multiplier");
    event->saleTitle = boundedText(record, "sale_title");
    if (const std::optional<std::string> color = boundedText(record, "sale_title_color")) {
        event->saleTitleColor = parseColor(*color);
    }
    event->splashTitle = boundedText(record, "splash_title");
    event->splashDescription = boundedText(record, "splash_description");
    event->upgradeTitle = boundedText(record, "upgrade_title");
    event->upgradeDescription = boundedText(record, "upgrade_description");
    event->upgradeDescriptionForce = boundedText(record, "upgrade_description_force");

    // A count of 0 also comes back as NaN, so the field stays unset, which means no limit.
    const double count = number(record, "splash_displayCount");
    if (!std::isnan(count)) {
        // Clamping comes before the cast because converting a double outside the int32 range is
        // undefined behaviour. For example, 3000000000 becomes 2147483647 and 2.9 becomes 2.
        const double cut = std::trunc(std::clamp(count, -2147483648.0, 2147483647.0));
        event->splashDisplayCount = static_cast<int32_t>(cut);
    }

    // The folder name becomes part of content paths: it must be a confined relative path.
    if (const std::optional<std::string> folder = boundedText(record, "graphics")) {
        // Confinement judges the name as a path only. In a URL a '?' or '#' would end the path
        // early, and the file name appended after the folder would land in the query or fragment,
        // so "sale?x" is refused as well.
        if (auto confined = pf::io::Storage::confine(*folder);
            confined && folder->find('?') == std::string::npos && folder->find('#') == std::string::npos) {
            event->graphics = *folder;
        } else {
            warn("the art folder name is refused: " + (confined ? "a query in it" : confined.error()));
        }
    }
    return event;
}

}  // namespace velloran
