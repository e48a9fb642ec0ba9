#pragma once

#include <string>

namespace velloran {

// The drawn pay lines over the reels; the reels views place it at the definition's payline x, y.
class IPaylineGraphics {
public:
    virtual ~IPaylineGraphics() = default;
    virtual void win() = 0;
    virtual void reset() = 0;
    // (x, y) in reel-art units.
    virtual void add(double x, double y, const std::string& initialState = "idle") = 0;
    virtual void destroy() = 0;
};

}  // namespace velloran
