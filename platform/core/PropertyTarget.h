#pragma once

#include <optional>
#include <string_view>

namespace pf::core {

// An object whose numeric properties can be read and written by name, so that the frame clock can
// tween them without knowing the object's type (display objects expose x, y, scaleX, alpha, ...;
// a counter exposes its shown amount).
class PropertyTarget {
public:
    virtual ~PropertyTarget() = default;

    // Empty when the object has no numeric property of that name.
    virtual std::optional<double> getProperty(std::string_view name) const = 0;
    // False when the object has no writable numeric property of that name.
    virtual bool setProperty(std::string_view name, double value) = 0;
};

}  // namespace pf::core
