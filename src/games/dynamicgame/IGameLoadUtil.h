#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

class GameData;

// Fetches or reads the files of one downloaded game for its definition reader: the definition file
// first, then the graphics and sound assets it lists. Every call-back comes once per file, either
// inside the call (the file is stored) or later from a download's completion, in any order. A file
// that fails to load never calls back: the loader reports the failure itself.
//
// Only what has been read and accepted is kept: the definition's call-back tells whether its reader
// accepted the bytes, so that a loader that stores files stores a fetched definition only then,
// and drops a stored copy that was refused, so that the next start fetches it again.
class IGameLoadUtil {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    // Returns true when the definition was read and accepted.
    using ConfigCallback = std::function<bool(Bytes bytes)>;
    using GraphicCallback =
        std::function<void(Bytes bytes, const std::string& type, const std::string& name)>;
    using SoundCallback = std::function<void(Bytes bytes, const std::string& name)>;

    virtual ~IGameLoadUtil() = default;

    // First call: the game whose files follow; reload true fetches every file again.
    virtual void init(std::shared_ptr<GameData> gameData, bool reload) = 0;
    virtual void loadConfig(ConfigCallback callback, const std::string& fileName) = 0;
    // `assets` is the definition's "graphicsAssets" list: {url, name, type} per entry.
    virtual void parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) = 0;
    // `assets` is the definition's "soundAssets" list: {url, name} per entry.
    virtual void parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) = 0;
    virtual void destroy() = 0;
};

}  // namespace velloran
