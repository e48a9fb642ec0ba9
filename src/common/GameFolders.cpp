/*
 * Builds storage paths for game files, checking each part before it is joined; gameFile relies on
 * gameFolder for the id.
 */
#include "common/GameFolders.h"

#include "platform/io/Storage.h"

namespace velloran {

using pf::core::Result;

bool GameFolders::isFolderName(std::string_view text) {
    // The slash test is separate because confine also accepts paths of several segments, as
    // gameFile needs.
    return !text.empty() && text.find('/') == std::string_view::npos && pf::io::Storage::confine(text).ok();
}

Result<std::string> GameFolders::gameFolder(std::string_view gameId) {
    if (!isFolderName(gameId)) {
        return Result<std::string>::failure("game id \"" + std::string(gameId) + "\" is not one folder name");
    }
    return GAMES_FOLDER + std::string(gameId);
}

Result<std::string> GameFolders::gameFile(std::string_view gameId, std::string_view relativePath) {
    Result<std::string> folder = gameFolder(gameId);
    if (!folder) {
        return folder;
    }
    // A trailing "/" names a folder, not a file.
    Result<std::string> file = pf::io::Storage::confine(relativePath);
    // The failed check comes first; the slash is looked at only in an accepted path, so "img/" is
    // refused as a folder.
    if (!file || relativePath.back() == '/') {
        return Result<std::string>::failure(
            "game file \"" + std::string(relativePath) + "\" is refused" +
            (file ? std::string(": it names a folder") : ": " + file.error()));
    }
    return folder.value() + "/" + file.value();
}

}  // namespace velloran
