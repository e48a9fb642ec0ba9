#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran {

class SoundData;

// Sound id to the sounds that play together under it. One SoundData may stand in several lists.
// Owned by the game's definition; the game's sound player makes its sounds playable and, when the
// game goes, releases them and empties the map.
class SoundMap {
public:
    using Sounds = std::vector<std::shared_ptr<SoundData>>;

    SoundMap() = default;
    // keys[i] with values[i]. With fewer values than keys the keys without a value are left out
    // (and a WARN line says how many); values past the last key are ignored.
    SoundMap(const std::vector<std::string>& keys, const std::vector<Sounds>& values);

    // Replaces an earlier list under the key.
    void put(const std::string& key, Sounds list);
    // Null when absent.
    const Sounds* get(const std::string& key) const;
    std::size_t size() const { return table_.size(); }
    // Removes every key.
    void clear() { table_.clear(); }

    // initSound on every SoundData of every list (a shared one once).
    void initSounds();
    // destroySound on every SoundData of every list, then removes every key.
    void destroySounds();

private:
    std::unordered_map<std::string, Sounds> table_;
};

}  // namespace velloran
