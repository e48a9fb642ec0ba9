#pragma once

#include "platform/json/Json.h"

namespace velloran {

// The runtime's capability report as the remote event "appStart" carries it: 32 fields, copied
// from the runtime when first asked for.
class LoggedCapabilities {
public:
    static const pf::json::Value& toJson();
};

}  // namespace velloran
