#pragma once

namespace velloran {

// A display of an amount that a NumberCounter drives.
class ISettableNumber {
public:
    virtual ~ISettableNumber() = default;
    // Show this value.
    virtual void setValueCallback(double value) = 0;
    // The count went back to 0.
    virtual void resetCallback() = 0;
};

}  // namespace velloran
