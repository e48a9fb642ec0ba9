#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran {

// Texts by whole-number key.
class IntStringMap {
public:
    void put(int32_t key, std::string value);
    // None when absent.
    std::optional<std::string> get(int32_t key) const;
    // Every key of keyLists[i] is put with values[i]; pairs beyond the shorter list are ignored.
    void populateByKeyList(const std::vector<std::vector<int32_t>>& keyLists,
                           const std::vector<std::string>& values);
    void destroy();

private:
    std::unordered_map<int32_t, std::string> table_;
};

}  // namespace velloran
