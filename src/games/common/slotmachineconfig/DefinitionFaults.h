#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

// The faults found while reading one game definition, one line each, in the order they were met.
// A definition with any fault is refused as a whole; the list names every fault found, so a
// broken file is mended in one go. Past kMaxFaults further faults are only counted.
//
// Fault lines end up in logs and on a console, and they echo text of the definition: text taken
// from the file goes in through quote(), and every line is kept to one line of bounded length.
class DefinitionFaults {
public:
    static constexpr std::size_t kMaxFaults = 100;
    // Bytes of definition text that quote() keeps, and bytes of one fault line.
    static constexpr std::size_t kMaxQuotedBytes = 64;
    static constexpr std::size_t kMaxLineBytes = 400;

    // Definition text as it appears in a fault: in double quotes, with quotes, backslashes and
    // control characters escaped, cut after kMaxQuotedBytes (at a character boundary) with the
    // length of the whole text said after it.
    static std::string quote(std::string_view text);

    // Control characters in the line are escaped; a line longer than kMaxLineBytes is cut.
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
