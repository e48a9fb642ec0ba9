#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velloran {

// Classes by name, as factories that construct an instance without arguments (the table of
// built-in games). Filled only by the constructor, which pairs keys and classes by index.
template <class Base>
class StringClassMap {
public:
    using Factory = std::function<std::shared_ptr<Base>()>;

    StringClassMap(std::vector<std::string> keys, const std::vector<Factory>& classes);

    // An empty factory when absent.
    Factory get(const std::string& key) const;
    bool containsKey(const std::string& key) const;
    // The keys given to the constructor, in their order.
    const std::vector<std::string>& getKeys() const { return keys_; }

private:
    std::unordered_map<std::string, Factory> table_;
    std::vector<std::string> keys_;
};

template <class Base>
StringClassMap<Base>::StringClassMap(std::vector<std::string> keys, const std::vector<Factory>& classes)
    : keys_(std::move(keys)) {
    for (std::size_t i = 0; i < keys_.size() && i < classes.size(); ++i) {
        table_.insert_or_assign(keys_[i], classes[i]);
    }
}

template <class Base>
typename StringClassMap<Base>::Factory StringClassMap<Base>::get(const std::string& key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? Factory() : found->second;
}

template <class Base>
bool StringClassMap<Base>::containsKey(const std::string& key) const {
    const auto found = table_.find(key);
    return found != table_.end() && static_cast<bool>(found->second);
}

}  // namespace velloran
