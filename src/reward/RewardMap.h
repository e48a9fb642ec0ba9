#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velloran {

class Reward;

// The gifts waiting for their dialog: gift id to gift, in the order the ids were first put. A
// gift put again under a known id replaces the waiting one in its place.
class RewardMap {
public:
    void put(const std::string& id, std::shared_ptr<Reward> gift);
    std::shared_ptr<Reward> get(const std::string& id) const;
    // Removes and answers the gift of that id; null when the id is not waiting.
    std::shared_ptr<Reward> pop(const std::string& id);
    bool hasKey(const std::string& id) const;
    const std::vector<std::string>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<std::string> keys_;
    std::map<std::string, std::shared_ptr<Reward>> gifts_;
};

}  // namespace velloran
