/*
 * Deployment values are looked up on every call, so configs made before
 * DeploymentSettings::setCurrent() follow the new settings; the attribution token ignores kind_.
 */
#include "environmentconfig/EnvironmentConfigs.h"

namespace velloran {

std::string ConstantEnvironmentConfig::getServerUrl() const {
    return DeploymentSettings::current().serverUrl(kind_);
}

std::string ConstantEnvironmentConfig::getAppId() const {
    return DeploymentSettings::current().socialAppId(kind_);
}

std::string ConstantEnvironmentConfig::getAdjustAppToken() const {
    return DeploymentSettings::current().attributionAppToken();
}

}  // namespace velloran
