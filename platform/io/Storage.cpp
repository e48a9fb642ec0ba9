/*
 * Performs file operations below one root folder, with files named by relative paths. Operations
 * that take such a path first send it through resolve, which has confine check the text and then
 * joins the result to root_; a refusal comes back as a failure, or as false from the yes/no
 * queries. Writing goes through a temporary file that is flushed and then renamed over the target,
 * so the old contents stay in place until the new ones are complete. One shared instance sits in a
 * slot that is filled on first use or replaced from outside.
 */
#include "platform/io/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace pf::io {

namespace fs = std::filesystem;
using core::Result;
using core::Status;

namespace {

std::shared_ptr<Storage>& instanceSlot() {
    static std::shared_ptr<Storage> slot;
    return slot;
}

// A NUL is spelled out as \0 so that a message cannot be cut short where it is handled as a C
// string; other characters are copied unchanged.
std::string quoted(std::string_view path) {
    std::string out = "\"";
    for (const char c : path) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

std::string errnoText(int error) {
    return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a write error can surface here).
    bool close() {
        const int fd = fd_;
        // The descriptor is forgotten before the close, even one that fails, so the destructor
        // does not close a number that may by then belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// One write may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the next
// round offers the remaining 6. On false, errno still holds the cause, which writeAll reports.
bool writeFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The hidden temporary that writeAll makes beside a target: "." + name + ".tmp-" + six characters
// of mkstemp.
constexpr std::string_view TEMP_MARK = ".tmp-";
constexpr std::size_t TEMP_SUFFIX = 6;

bool isTemporaryName(std::string_view name) {
    // The shortest match has 13 characters: the dot, one of the name, five of the mark and six of
    // the suffix, as in ".a.tmp-Ab12Cd", where the mark starts at 2. The size test must come
    // first, since it also keeps the subtraction below from wrapping around.
    if (name.size() < 2 + TEMP_MARK.size() + TEMP_SUFFIX || name.front() != '.') {
        return false;
    }
    const std::size_t mark = name.size() - TEMP_SUFFIX - TEMP_MARK.size();
    if (name.substr(mark, TEMP_MARK.size()) != TEMP_MARK) {
        return false;
    }
    return std::all_of(name.end() - TEMP_SUFFIX, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporaries that interrupted writes (a crash, a kill, a power loss) left in the
// folder. Writes run one at a time on the app's thread, so none of these belongs to a write in
// progress. Best effort: what cannot be removed stays for the next write.
void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Each entry gets error codes of its own, because the loop stops once ec is set and one
        // stubborn entry should not end the sweep.
        std::error_code kindEc;
        if (isTemporaryName(it->path().filename().string()) && it->is_regular_file(kindEc)) {
            std::error_code removeEc;
            fs::remove(it->path(), removeEc);
        }
    }
}

}  // namespace

Storage::Storage(fs::path root) : root_(std::move(root)) {}

// The reference points at the object the slot holds. After setInstance it stays valid only if
// something else still shares ownership of the old object; setting null makes the next call build
// a default one.
Storage& Storage::instance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_shared<Storage>(defaultRoot());
    }
    return *slot;
}

void Storage::setInstance(std::shared_ptr<Storage> storage) {
    instanceSlot() = std::move(storage);
}

fs::path Storage::defaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An unset variable becomes an empty string, because a string_view must not be built from a
    // null pointer.
    return defaultRootFor(xdg ? xdg : "", home ? home : "");
}

fs::path Storage::defaultRootFor(std::string_view xdgDataHome, std::string_view home) {
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
        return fs::path(xdgDataHome) / "velloran";
    }
    if (!home.empty()) {
        return fs::path(home) / ".local" / "share" / "velloran";
    }
    // This last resort is relative, so it depends on the working directory of the process.
    return fs::path("velloran-data");
}

// Works on the text alone, so the path need not exist. "a/b/" gives "a/b", while "a//b" and
// "a/../b" are refused rather than simplified.
Result<std::string> Storage::confine(std::string_view relative) {
    using R = Result<std::string>;
    const auto refuse = [&](const char* why) {
        return R::failure("refused storage path " + quoted(relative) + ": " + why);
    };

    if (relative.empty()) {
        return refuse("empty path");
    }
    // Joining an absolute path to root_ would discard root_ altogether.
    if (relative.front() == '/') {
        return refuse("absolute path");
    }
    if (relative.find('\\') != std::string_view::npos) {
        return refuse("backslash in path");
    }
    // The system calls take C strings and would stop at the NUL, acting on a shorter name than the
    // one checked here.
    if (relative.find('\0') != std::string_view::npos) {
        return refuse("NUL in path");
    }

    std::string_view rest = relative;
    // Only one slash is dropped: "a//" becomes "a/", whose last segment is empty and is refused
    // below.
    if (rest.back() == '/') {
        rest.remove_suffix(1);  // a folder written with its trailing "/"
    }

    std::string normal;
    normal.reserve(rest.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = rest.find('/', start);
        const std::string_view segment =
            rest.substr(start, slash == std::string_view::npos ? rest.npos : slash - start);
        if (segment.empty()) {
            return refuse("empty segment");
        }
        if (segment == ".") {
            return refuse("\".\" segment");
        }
        if (segment == "..") {
            return refuse("\"..\" segment");
        }
        if (!normal.empty()) {
            normal.push_back('/');
        }
        normal.append(segment);
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return normal;
}

Result<fs::path> Storage::resolve(std::string_view relative) const {
    auto confined = confine(relative);
    if (!confined) {
        return Result<fs::path>::failure(confined.error());
    }
    return root_ / *confined;
}

Result<std::string> Storage::readAll(std::string_view relative) const {
    using R = Result<std::string>;
    auto path = resolve(relative);
    if (!path) {
        return R::failure(path.error());
    }

    Fd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return R::failure("cannot open " + quoted(relative) + " for reading: " + errnoText(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return R::failure("cannot stat " + quoted(relative) + ": " + errnoText(errno));
    }
    // Opening a folder for reading succeeds, so the kind is checked here, on the opened descriptor
    // rather than on the path.
    if (!S_ISREG(st.st_mode)) {
        return R::failure("cannot read " + quoted(relative) + ": not a regular file");
    }

    std::string bytes;
    // The size only sets the reservation; the loop reads to the end, so a file that changes length
    // meanwhile is still read as far as it goes.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return R::failure("cannot read " + quoted(relative) + ": " + errnoText(errno));
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

Status Storage::writeAll(std::string_view relative, std::string_view bytes) {
    auto path = resolve(relative);
    if (!path) {
        return Status::failure(path.error());
    }
    const fs::path folder = path->parent_path();
    const auto fail = [&](const std::string& what, int error) {
        return Status::failure("cannot write " + quoted(relative) + ": " + what + ": " + errnoText(error));
    };

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return Status::failure("cannot write " + quoted(relative) +
                               ": cannot create its folder: " + ec.message());
    }

    // This must run before mkstemp, or it would delete the temporary of this very write.
    removeStaleTemporaries(folder);

    // A hidden temporary next to the target, so that the rename stays within one file system.
    std::string temp = (folder / ("." + path->filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp replaces the X's inside temp, which from here on holds the real name for the unlink
    // and the rename. The file is created with owner-only permissions, and the rename carries them
    // over to the target.
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) {
        return fail("cannot create a temporary file", errno);
    }
    // The error number is passed by value, so the unlink cannot change what is reported.
    const auto discard = [&](const std::string& what, int error) {
        ::unlink(temp.c_str());
        return fail(what, error);
    };

    if (!writeFully(fd.get(), bytes)) {
        return discard("write failed", errno);
    }
    // The data must reach the disk before the rename does; otherwise a power loss could leave the
    // target's name on an incomplete file.
    if (::fsync(fd.get()) != 0) {
        return discard("fsync failed", errno);
    }
    if (!fd.close()) {
        return discard("close failed", errno);
    }
    if (::rename(temp.c_str(), path->c_str()) != 0) {
        return discard("cannot replace the file", errno);
    }

    // Flush the folder so that the rename itself survives a power loss.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // At this point the new contents are already in place and the temporary is gone, so there is
    // nothing to discard. The failure says only that the rename may not be durable;
    // KeyValueStore::flush then keeps its changes pending.
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        return fail("written, but the folder could not be flushed", errno);
    }
    return Status::success();
}

// A refused path and a failed query both give false, and the reason is dropped.
bool Storage::exists(std::string_view relative) const {
    auto path = resolve(relative);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

bool Storage::isDirectory(std::string_view relative) const {
    auto path = resolve(relative);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

// Removing something that is not there counts as success. The root itself cannot be named, since
// confine refuses both "" and ".".
Status Storage::removeTree(std::string_view relative) {
    auto path = resolve(relative);
    if (!path) {
        return Status::failure(path.error());
    }
    std::error_code ec;
    fs::remove_all(*path, ec);
    if (ec) {
        return Status::failure("cannot remove " + quoted(relative) + ": " + ec.message());
    }
    return Status::success();
}

// An existing file at the target is replaced, which KeyValueStore::setAside relies on once all its
// slots are taken. The target's folder is not created here and must exist.
Status Storage::rename(std::string_view from, std::string_view to) {
    auto source = resolve(from);
    if (!source) {
        return Status::failure(source.error());
    }
    auto target = resolve(to);
    if (!target) {
        return Status::failure(target.error());
    }
    std::error_code ec;
    fs::rename(*source, *target, ec);
    if (ec) {
        return Status::failure("cannot move " + quoted(from) + " to " + quoted(to) + ": " + ec.message());
    }
    return Status::success();
}

Status Storage::createDirectories(std::string_view relative) {
    auto path = resolve(relative);
    if (!path) {
        return Status::failure(path.error());
    }
    std::error_code ec;
    fs::create_directories(*path, ec);
    // The second code keeps the check from overwriting ec, whose message is preferred below. A
    // folder that already exists is a success.
    std::error_code kindEc;
    if (ec || !fs::is_directory(*path, kindEc)) {
        return Status::failure("cannot create folder " + quoted(relative) + ": " +
                               (ec ? ec.message() : std::string("a file is in the way")));
    }
    return Status::success();
}

Result<std::vector<std::string>> Storage::listDirectory(std::string_view relative) const {
    using R = Result<std::vector<std::string>>;
    auto path = resolve(relative);
    if (!path) {
        return R::failure(path.error());
    }
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // A failed step also ends the loop above, so this test keeps a partial list from passing as a
    // whole one.
    if (ec) {
        return R::failure("cannot list " + quoted(relative) + ": " + ec.message());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

Status Storage::setDoNotBackUp() {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) {
        return Status::failure("cannot create the storage directory: " + ec.message());
    }
    return Status::success();
}

}  // namespace pf::io
