#pragma once

namespace velloran {

// A pay table screen as the game sees it.
class PayTableInterface {
public:
    virtual ~PayTableInterface() = default;
    // Re-prices the screen for the current bet (coins).
    virtual void update(double betAmount) = 0;
    virtual void destroy() = 0;
};

}  // namespace velloran
