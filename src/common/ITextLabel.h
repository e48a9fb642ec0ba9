#pragma once

#include <string>

namespace velloran {

// A label of the UI kit as the counters see it.
class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void setText(const std::string& text) = 0;
    virtual void dispose() = 0;
};

}  // namespace velloran
