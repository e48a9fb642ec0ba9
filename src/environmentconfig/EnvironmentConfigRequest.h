#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/JsonValue.h"
#include "environmentconfig/EnvironmentConfig.h"
#include "platform/core/Signal.h"

namespace velloran {

// Asks a server (the production server of the deployment settings) which of the five
// environments this build must use: GET base + "/getEnvironment" with the build number as
// `version`, fatal with error id 2002. An answer that names none of the five is a fatal 2002
// as well, whose alert asks again.
//
// Made with std::make_shared; the owner keeps it until `completed`.
class EnvironmentConfigRequest : public std::enable_shared_from_this<EnvironmentConfigRequest> {
public:
    explicit EnvironmentConfigRequest(std::string baseUrl);

    void load();
    // Chooses from the answer's `environment` (case ignored): "local"; "dev", "test" or "";
    // "prod"; "prodb"; "review".
    void loadComplete(const pf::json::Value& answer);

    // The settings for an environment name; null when it names none.
    static std::shared_ptr<EnvironmentConfig> configFor(std::string_view environment);

    // Dispatched once, with the chosen settings.
    pf::core::Signal<std::shared_ptr<EnvironmentConfig>> completed;

    const std::string& baseUrl() const { return baseUrl_; }

private:
    std::string baseUrl_;
};

}  // namespace velloran
