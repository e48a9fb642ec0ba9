#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace velloran {

// Texts by text key.
class StringMap {
public:
    void put(const std::string& key, std::string value);
    // None when absent.
    std::optional<std::string> get(const std::string& key) const;
    bool containsKey(const std::string& key) const;
    // True when the key was present.
    bool remove(const std::string& key);

private:
    std::unordered_map<std::string, std::string> table_;
};

}  // namespace velloran
