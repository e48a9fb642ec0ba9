#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velloran {

// The faults found while reading one game definition, one line each, in the order they were met.
// A definition with any fault is refused as a whole; the list names every fault found, so a
// broken file is mended in one go. Past kMaxFaults further faults are only counted.
class DefinitionFaults {
public:
    static constexpr std::size_t kMaxFaults = 100;

    void add(std::string fault);
    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }
    // The lines kept, plus one that counts the ones left out.
    std::vector<std::string> lines() const;
    // Every line joined by "; ".
    std::string summary() const;

private:
    std::vector<std::string> faults_;
    std::size_t count_ = 0;
};

}  // namespace velloran
