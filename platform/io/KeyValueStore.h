#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/json/Json.h"

namespace pf::io {

class Storage;

// The persisted key-value store: named stores, each an object of JSON members, kept in one JSON
// file below the storage directory ({"store": {"member": value, ...}, ...}). The app's user
// preferences are the member "settings" of the store "settings".
//
// The file is read on first use. A file that is not such an object is set aside (renamed to
// "<file>.corrupt", or "<file>.corrupt.1" and so on when an earlier one is there, so that the
// earlier one is kept), reported through the warning handler, and the store starts empty. Changes
// stay in memory until flush(), which writes the whole file atomically; a failed write is returned
// and the changes stay pending for the next flush. A file that is there but cannot be read is
// left alone: it is tried again on each use, flush() fails until it can be read, and then what
// was put meanwhile is laid over what it holds.
//
// The store refers to the Storage it is given, which must outlive it.
class KeyValueStore {
public:
    using WarningHandler = std::function<void(const std::string& message)>;

    // fileName is relative to the storage directory. Without a handler, warnings go to standard
    // error.
    KeyValueStore(Storage& storage, std::string fileName, WarningHandler onWarning = {});

    // The members of a store; an empty object when the store holds nothing.
    json::Value read(std::string_view store);

    // Sets one member of a store (in memory). A value nested too deep for the file to be read back
    // (deeper than json::kMaxDepth - 2) is refused with a warning and the member is left as it was.
    void put(std::string_view store, std::string_view member, json::Value value);

    // Removes one member; the store itself goes when it becomes empty.
    void remove(std::string_view store, std::string_view member);

    // Writes every store to the file.
    core::Status flush();

    // True when put or remove made changes that no successful flush has written yet.
    bool dirty() const { return dirty_; }

    const std::string& fileName() const { return fileName_; }

private:
    void load();
    void warn(const std::string& message) const;
    void setAside(const std::string& reason);

    Storage& storage_;
    std::string fileName_;
    WarningHandler onWarning_;
    json::Value data_ = json::Value::object();
    bool loaded_ = false;
    bool unreadable_ = false;  // the file is there but could not be read (yet)
    bool dirty_ = false;
};

}  // namespace pf::io
