#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran {

// Lists of texts by whole-number key; values() keeps every list put, in put order.
class IntVectorStringMap {
public:
    using Texts = std::vector<std::string>;

    void put(int32_t key, Texts value);
    // None when absent.
    std::optional<Texts> get(int32_t key) const;
    // Every key of keyLists[i] is put with values[i] (so the shared list enters values() once per
    // key); pairs beyond the shorter list are ignored.
    void populateByKeyList(const std::vector<std::vector<int32_t>>& keyLists,
                           const std::vector<Texts>& values);
    const std::vector<Texts>& values() const { return values_; }
    void destroy();

private:
    std::unordered_map<int32_t, Texts> table_;
    std::vector<Texts> values_;
};

}  // namespace velloran
