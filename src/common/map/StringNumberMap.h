#pragma once

#include <string>
#include <unordered_map>

namespace velloran {

// Numbers by text key; NaN for an absent key.
class StringNumberMap {
public:
    void put(const std::string& key, double value);
    double get(const std::string& key) const;
    // A stored NaN counts as present.
    bool containsKey(const std::string& key) const;
    void destroy();

private:
    std::unordered_map<std::string, double> table_;
};

}  // namespace velloran
