#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velloran {

// Whole numbers by whole-number key, with the keys in the order of their first put.
class IntMap {
public:
    // Replaces any earlier value; the key joins the key list only the first time.
    void put(int32_t key, int32_t value);
    // 0 when absent.
    int32_t get(int32_t key) const;
    bool containsKey(int32_t key) const;
    // Drops the key from the table and the key list; an absent key changes nothing.
    void remove(int32_t key);
    // Keys in the order of their first put, without removed ones.
    const std::vector<int32_t>& getKeys() const { return keys_; }
    bool isEmpty() const { return keys_.empty(); }
    void destroy();

private:
    std::unordered_map<int32_t, int32_t> table_;
    std::vector<int32_t> keys_;
};

}  // namespace velloran
