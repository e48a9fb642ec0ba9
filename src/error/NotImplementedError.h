#pragma once

#include <exception>

namespace velloran {

// Thrown by an operation of a base class that its subclass must override.
class NotImplementedError : public std::exception {
public:
    const char* what() const noexcept override;
};

}  // namespace velloran
