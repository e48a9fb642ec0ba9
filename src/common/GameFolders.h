#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace velloran {

// Where the files of downloaded games lie below the storage directory, built from server and
// content data (game ids, versions, asset urls) only through these checks: a game id or a version
// is one plain path segment, and a file of a game is a relative path below the game's folder
// (no "..", no absolute path, no empty segment, no backslash or NUL).
//
//   "dynamic_resources/games/" + game id              the game's folder
//   "dynamic_resources/games/" + game id + "/" + url  one of its files
class GameFolders {
public:
    static constexpr const char* GAMES_FOLDER = "dynamic_resources/games/";

    // One confined segment: usable as a game id or a version folder.
    static bool isFolderName(std::string_view text);
    // The game's folder, or why the id is refused.
    static pf::core::Result<std::string> gameFolder(std::string_view gameId);
    // A file of the game's folder, or why the id or the path is refused.
    static pf::core::Result<std::string> gameFile(std::string_view gameId, std::string_view relativePath);
};

}  // namespace velloran
