#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace velloran {

// Shared objects by key; null for an absent key, and a stored null counts as absent. The base of
// the maps of display objects, labels and loaders.
template <class Key, class T>
class ObjectMap {
public:
    void put(const Key& key, std::shared_ptr<T> value) { table_.insert_or_assign(key, std::move(value)); }
    std::shared_ptr<T> get(const Key& key) const {
        const auto found = table_.find(key);
        return found == table_.end() ? nullptr : found->second;
    }
    bool containsKey(const Key& key) const { return get(key) != nullptr; }
    // True when the key was present.
    bool remove(const Key& key) { return table_.erase(key) != 0; }
    void destroy() { table_.clear(); }

protected:
    std::unordered_map<Key, std::shared_ptr<T>> table_;
};

}  // namespace velloran
