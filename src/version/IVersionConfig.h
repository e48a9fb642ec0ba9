#pragma once

#include <string>

namespace velloran {

// The build information every server call carries.
class IVersionConfig {
public:
    virtual ~IVersionConfig() = default;
    // The app's build number, a dotted version text.
    virtual std::string getBuildNumber() = 0;
};

}  // namespace velloran
