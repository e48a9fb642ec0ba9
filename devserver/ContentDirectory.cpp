/*
 * Resolves the relative path of a content request to a file on disk and serves its bytes over
 * HTTP. A request passes two gates in order: the text of the path is checked first, without
 * touching the disk, then the path is resolved through symbolic links and the result compared with
 * the root. The outcome travels as a ContentFile, whose lookup state the route turns into a status
 * code. The route shares one ContentDirectory among its requests, and nothing changes it after
 * construction.
 */
#include "devserver/ContentDirectory.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "devserver/Server.h"

namespace velloran::devserver {
namespace {

// Compares whole path components, not characters: with root /srv/content, /srv/content2/a fails at
// the second component although the text begins the same. The root itself counts as inside. Both
// paths must be resolved already, since a ".." would be compared as an ordinary name.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Links in the root are resolved once here, because find() compares resolved files with it. A root
// that cannot be resolved does not throw; the path is kept as it was given.
ContentDirectory::ContentDirectory(std::filesystem::path root) {
    std::error_code ec;
    root_ = std::filesystem::canonical(root, ec);
    if (ec) {
        root_ = std::move(root);
    }
}

ContentFile ContentDirectory::find(std::string_view relative) const {
    const auto refuse = [](std::string reason) {
        return ContentFile{ContentLookup::Refused, {}, std::move(reason)};
    };
    if (relative.empty()) {
        return {};
    }
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos) {
        return refuse("NUL and backslash are not allowed in content paths");
    }
    if (relative.front() == '/') {
        return refuse("content paths are relative");
    }
    std::size_t start = 0;
    // The bound is <=, so that a trailing slash is seen as an empty last segment: for "a/" start
    // becomes 2, equal to the size, and the path is refused. "a/b" ends with start at 4, past its
    // size of 3.
    while (start <= relative.size()) {
        const auto end = std::min(relative.find('/', start), relative.size());
        const auto segment = relative.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return refuse("content paths are made of plain segments");
        }
        start = end + 1;
    }
    std::error_code ec;
    // canonical() needs the file to exist, so an absent file or dangling link is Missing before
    // the containment test runs.
    const auto file = std::filesystem::canonical(root_ / std::filesystem::path(relative), ec);
    if (ec) {
        return {};
    }
    if (!isInside(root_, file)) {
        return refuse("the path leads out of the content tree");
    }
    // A directory inside the tree is reported as Missing, not listed.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return {};
    }
    return {ContentLookup::Found, file, {}};
}

// The match is case-sensitive: "a.PNG" gets the fallback type.
std::string ContentDirectory::contentType(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    if (ext == ".json") {
        return "application/json";
    }
    if (ext == ".png") {
        return "image/png";
    }
    if (ext == ".jpg" || ext == ".jpeg") {
        return "image/jpeg";
    }
    if (ext == ".mp3") {
        return "audio/mpeg";
    }
    if (ext == ".xml") {
        return "application/xml";
    }
    if (ext == ".txt") {
        return "text/plain";
    }
    return "application/octet-stream";
}

void addContentRoutes(Server& server) {
    std::shared_ptr<ContentDirectory> content;
    if (!server.options().contentDir.empty()) {
        content = std::make_shared<ContentDirectory>(server.options().contentDir);
    }
    // The handler's copy of the shared pointer keeps the directory alive after this function
    // returns. It is null when no directory is configured, and the default ContentFile then leads
    // to the 404.
    server.addHandler(
        Method::Get, "/content/(.*)",
        [content](const httplib::Request& request, httplib::Response& response) {
            const std::string relative = request.matches[1];
            const ContentFile found = content ? content->find(relative) : ContentFile{};
            if (found.lookup == ContentLookup::Refused) {
                sendJson(response, {{"error", found.reason}}, 403);
                return;
            }
            std::ifstream in(found.path, std::ios::binary);
            if (found.lookup == ContentLookup::Missing || !in) {
                sendJson(response, {{"error", "not found"}}, 404);
                return;
            }
            // Read in one go: large files (tests of size limits) are served without delay.
            std::error_code sizeError;
            const auto size = std::filesystem::file_size(found.path, sizeError);
            // file_size() returns the largest possible value on an error, so it must not reach the
            // string's constructor.
            std::string bytes(sizeError ? 0 : size, '\0');
            // A read that comes up short, as when the file shrinks after it was measured, sets the
            // stream's fail state and gives a 500 rather than a padded body.
            if (sizeError || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
                sendJson(response, {{"error", "not readable"}}, 500);
                return;
            }
            response.set_content(std::move(bytes), ContentDirectory::contentType(found.path));
        });
}

}  // namespace velloran::devserver
