#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran {

class SoundData;

// Sound id to the sounds that play together under it. One SoundData may stand in several lists.
class SoundMap {
public:
    using Sounds = std::vector<std::shared_ptr<SoundData>>;

    SoundMap() = default;
    // keys[i] with values[i] for every i below the length of keys (missing values are empty lists).
    SoundMap(const std::vector<std::string>& keys, const std::vector<Sounds>& values);

    // Replaces an earlier list under the key.
    void put(const std::string& key, Sounds list);
    // Null when absent.
    const Sounds* get(const std::string& key) const;
    std::size_t size() const { return table_.size(); }
    // Removes every key.
    void clear() { table_.clear(); }

private:
    std::unordered_map<std::string, Sounds> table_;
};

}  // namespace velloran
