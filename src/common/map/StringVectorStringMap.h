#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran {

// Lists of texts by text key; values() keeps every list put, in put order.
class StringVectorStringMap {
public:
    using Texts = std::vector<std::string>;

    void put(const std::string& key, Texts value);
    // None when absent.
    std::optional<Texts> get(const std::string& key) const;
    // One entry per put, also when a key was put again.
    const std::vector<Texts>& values() const { return values_; }
    void destroy();

private:
    std::unordered_map<std::string, Texts> table_;
    std::vector<Texts> values_;
};

}  // namespace velloran
