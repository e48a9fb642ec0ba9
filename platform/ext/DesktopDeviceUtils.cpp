/*
 * Answers the extension's native calls by function name and settles which device id the run uses.
 * The first request for the id tries the chosen one, then the stored file, then a freshly made
 * UUID, and caches the result, so later requests touch neither storage nor the random source. An
 * unusable stored file or a failed write is reported as a LOGGING status event, and an id is still
 * returned.
 */
#include "platform/ext/DesktopDeviceUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

#include "platform/core/Random.h"
#include "platform/io/Storage.h"

namespace pf::ext {

namespace {

bool isUuid(const std::string& text) {
    static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    // regex_match must cover the whole text, so a stored id with a trailing newline is refused.
    return std::regex_match(text, uuid);
}

// The file's bytes when it is no longer than a stored id can be; a bigger file is not read.
std::optional<std::string> readSmallFile(const io::Storage& storage, const char* relative) {
    constexpr std::uintmax_t kMaxBytes = 64;
    auto path = storage.resolve(relative);
    std::error_code error;
    // On an error file_size returns the largest uintmax_t value, so a missing file also leaves
    // here.
    if (!path || std::filesystem::file_size(*path, error) > kMaxBytes || error) return std::nullopt;
    auto bytes = storage.readAll(relative);
    if (!bytes) return std::nullopt;
    return *bytes;
}

}  // namespace

DesktopDeviceUtils::DesktopDeviceUtils(Definition definition) : definition_(std::move(definition)) {}

bool DesktopDeviceUtils::isValidDeviceId(const std::string& id) {
    return !id.empty() && id.size() <= MAX_DEVICE_ID_LENGTH && std::all_of(id.begin(), id.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative char values.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
    });
}

std::string DesktopDeviceUtils::makeUuid() {
    std::shared_ptr<core::Random> random = core::Random::nonDeterministic();
    unsigned char bytes[16];
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random->intInclusive(0, 255));
    // Keeps the low four bits and sets the high four: 0xAB becomes 0x4B, so the third group starts
    // with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Fixes only the top two bits: 0xFF becomes 0xBF, so the fourth group starts with 8, 9, a or
    // b, as isUuid demands.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

void DesktopDeviceUtils::log(const std::string& line) {
    status.dispatch("LOGGING", line);
}

std::string DesktopDeviceUtils::deviceId() {
    if (deviceId_) return *deviceId_;
    if (definition_.deviceId && isValidDeviceId(*definition_.deviceId)) {
        deviceId_ = definition_.deviceId;
        return *deviceId_;
    }
    io::Storage& storage = definition_.storage != nullptr ? *definition_.storage : io::Storage::instance();
    if (auto stored = readSmallFile(storage, DEVICE_ID_FILE); stored && isUuid(*stored)) {
        deviceId_ = *stored;
        return *deviceId_;
    } else if (storage.exists(DEVICE_ID_FILE)) {
        // A missing file is the ordinary first run and gets no log line.
        log("the stored device id is unreadable or malformed; making a new one");
    }
    std::string made = makeUuid();
    if (core::Status written = storage.writeAll(DEVICE_ID_FILE, made); !written) {
        // The id still serves this run; the next run makes another (a new guest).
        log("cannot store the device id: " + written.error());
    }
    deviceId_ = made;
    return made;
}

ExtensionValue DesktopDeviceUtils::call(const std::string& functionName) {
    if (functionName == "velloranutils_getDevice") return definition_.device;
    if (functionName == "velloranutils_getDeviceId") return deviceId();
    // The explicit std::string selects the text alternative; under older variant rules a bare
    // const char* would convert to bool.
    if (functionName == "velloranutils_getPlatformPrefix") return std::string(PLATFORM_PREFIX);
    if (functionName == "velloranutils_isAdvertisingEnabled") return false;
    return std::monostate{};
}

}  // namespace pf::ext
