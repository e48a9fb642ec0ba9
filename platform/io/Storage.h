#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace pf::io {

// The app's private storage directory: downloaded games, cached icons, the persisted settings.
// Every operation takes a path relative to the root and runs it through confine() first, so that
// paths built from server or content data (game ids, versions, asset urls) can never reach a file
// outside the root. The process-wide instance is set by the app at start (from --data-dir or the
// XDG data directory); tests make their own over a temporary folder.
class Storage {
public:
    explicit Storage(std::filesystem::path root);

    // The process-wide storage; made over defaultRoot() on first use unless one was set.
    static Storage& instance();
    // Replaces the process-wide storage; nullptr drops it (tests), the next instance() makes the
    // default again.
    static void setInstance(std::shared_ptr<Storage> storage);

    // $XDG_DATA_HOME/velloran when that variable is an absolute path, else
    // $HOME/.local/share/velloran, else ./velloran-data.
    static std::filesystem::path defaultRoot();
    // The same rule over given values (empty = unset).
    static std::filesystem::path defaultRootFor(std::string_view xdgDataHome, std::string_view home);

    const std::filesystem::path& root() const { return root_; }

    // Checks a relative path and gives it back in normal form. Refused, with a message naming the
    // path: an empty path, an absolute path, backslashes, NUL, "." or ".." segments and empty
    // segments ("a//b"). One trailing "/" is accepted for folders and dropped.
    static core::Result<std::string> confine(std::string_view relative);

    // root() / the confined path.
    core::Result<std::filesystem::path> resolve(std::string_view relative) const;

    // The whole file. Fails when it is missing, a folder, or unreadable.
    core::Result<std::string> readAll(std::string_view relative) const;

    // Replaces the file whole, atomically: the bytes go to a temporary file in the same folder,
    // which is flushed to disk and renamed over the target, and the folder is flushed too. Missing
    // parent folders are created. On any failure the old file (or its absence) is left as it was
    // and no temporary file remains. Temporaries that earlier, interrupted writes left in the
    // folder are removed first.
    core::Status writeAll(std::string_view relative, std::string_view bytes);

    // A file or a folder exists at the path (false for a refused path).
    bool exists(std::string_view relative) const;
    bool isDirectory(std::string_view relative) const;

    // Deletes the file or folder with everything in it; a missing path is success.
    core::Status removeTree(std::string_view relative);

    // Moves a file or folder to another path, replacing a file there.
    core::Status rename(std::string_view from, std::string_view to);

    // Creates the folder and its missing parents.
    core::Status createDirectories(std::string_view relative);

    // The names of the folder's entries, sorted.
    core::Result<std::vector<std::string>> listDirectory(std::string_view relative) const;

    // Excludes the storage directory from the device's cloud backup. The desktop build has no
    // such backup, so this only makes sure the root exists.
    core::Status setDoNotBackUp();

private:
    std::filesystem::path root_;
};

}  // namespace pf::io
