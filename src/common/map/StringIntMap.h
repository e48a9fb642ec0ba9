#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace velloran {

// Whole numbers by text key; 0 for an absent key.
class StringIntMap {
public:
    void put(const std::string& key, int32_t value);
    int32_t get(const std::string& key) const;

private:
    std::unordered_map<std::string, int32_t> table_;
};

}  // namespace velloran
