#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velloran::devserver {

class Server;

enum class ContentLookup { Found, Missing, Refused };

struct ContentFile {
    ContentLookup lookup = ContentLookup::Missing;
    std::filesystem::path path{};  // when Found
    std::string reason{};          // when Refused
};

// The read-only content tree served under /content/. A request names a file by a relative path of
// plain segments; absolute paths, "." and ".." segments, empty segments, backslashes and NUL are
// refused, and so is any path that leads out of the tree through a symbolic link.
class ContentDirectory {
public:
    explicit ContentDirectory(std::filesystem::path root);

    ContentFile find(std::string_view relative) const;
    static std::string contentType(const std::filesystem::path& file);

private:
    std::filesystem::path root_;  // canonical
};

// GET /content/<path>: the file's bytes, 404 when there is no such file, 403 when the path is
// refused. Without a content directory every such request is a 404.
void addContentRoutes(Server& server);

}  // namespace velloran::devserver
