#include "platform/io/KeyValueStore.h"

#include <iostream>

#include "platform/io/Storage.h"

namespace pf::io {

namespace {

// How many set-aside copies are kept: "<file>.corrupt" and "<file>.corrupt.1" to ".corrupt.9".
// Beyond that the newest slot is overwritten, so that a file that keeps breaking cannot fill
// the disk.
constexpr int kCorruptCopies = 10;

}  // namespace

KeyValueStore::KeyValueStore(Storage& storage, std::string fileName, WarningHandler onWarning)
    : storage_(storage), fileName_(std::move(fileName)), onWarning_(std::move(onWarning)) {}

json::Value KeyValueStore::read(std::string_view store) {
    load();
    const auto it = data_.find(store);
    return it == data_.end() ? json::Value::object() : *it;
}

void KeyValueStore::put(std::string_view store, std::string_view member, json::Value value) {
    load();
    // The file holds the value two levels down (store, member): deeper than that, the whole file
    // would be refused, and set aside, at the next start.
    if (!json::valueNestingWithin(value, json::kMaxDepth - 2)) {
        warn("settings store " + fileName_ + ": \"" + std::string(member) + "\" of \"" + std::string(store) +
             "\" not kept: nested deeper than the file can hold");
        return;
    }
    data_[std::string(store)][std::string(member)] = std::move(value);
    dirty_ = true;
}

void KeyValueStore::remove(std::string_view store, std::string_view member) {
    load();
    const auto it = data_.find(store);
    if (it == data_.end() || it->erase(std::string(member)) == 0) {
        return;
    }
    if (it->empty()) {
        data_.erase(it);
    }
    dirty_ = true;
}

core::Status KeyValueStore::flush() {
    load();
    if (!loaded_) {
        // Writing now would replace members the file may still hold with only those put since.
        return core::Status::failure("settings store " + fileName_ +
                                     " not written: the file there could not be read");
    }
    auto status = storage_.writeAll(fileName_, json::stringify(data_));
    if (status) {
        dirty_ = false;
    }
    return status;
}

void KeyValueStore::load() {
    if (loaded_) {
        return;
    }
    if (!storage_.exists(fileName_)) {
        loaded_ = true;
        return;
    }

    auto text = storage_.readAll(fileName_);
    if (!text) {
        // Unreadable is not corrupt: leave the file alone and try again on the next use, since it
        // may be readable then. Until it is, changes stay in memory and flush() refuses to write.
        if (!unreadable_) {
            warn("settings store " + fileName_ + " could not be read, starting empty: " + text.error());
        }
        unreadable_ = true;
        return;
    }
    loaded_ = true;
    unreadable_ = false;
    auto parsed = json::parse(*text);
    if (!parsed) {
        return setAside(parsed.error());
    }
    if (!parsed->is_object()) {
        return setAside("the file does not hold a JSON object");
    }
    for (const auto& [name, members] : parsed->items()) {
        if (!members.is_object()) {
            return setAside("store \"" + name + "\" is not a JSON object");
        }
    }
    // Members put while the file could not be read are newer than the file's.
    for (const auto& [name, members] : data_.items()) {
        for (const auto& [member, value] : members.items()) {
            (*parsed)[name][member] = value;
        }
    }
    data_ = std::move(*parsed);
}

void KeyValueStore::setAside(const std::string& reason) {
    std::string target;
    for (int i = 0; i < kCorruptCopies; ++i) {
        target = fileName_ + ".corrupt" + (i == 0 ? "" : "." + std::to_string(i));
        if (!storage_.exists(target)) {
            break;
        }
    }
    const auto moved = storage_.rename(fileName_, target);
    if (moved) {
        warn("settings store " + fileName_ + " is corrupt (" + reason + "); set aside as " + target +
             ", starting empty");
    } else {
        warn("settings store " + fileName_ + " is corrupt (" + reason + ") and could not be set aside (" +
             moved.error() + "); starting empty, the next flush replaces it");
    }
}

void KeyValueStore::warn(const std::string& message) const {
    if (onWarning_) {
        onWarning_(message);
    } else {
        std::cerr << "warning: " << message << '\n';
    }
}

}  // namespace pf::io
