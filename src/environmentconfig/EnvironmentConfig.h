#pragma once

#include <string>

namespace velloran {

// The settings of one server environment, chosen once at start (see EnvironmentConfigRequest)
// and kept for the whole run: where the game server is, how much the logs say, which social
// application and attribution settings apply, and two developer switches.
class EnvironmentConfig {
public:
    virtual ~EnvironmentConfig() = default;

    // Short server name shown in the profile dialog.
    virtual std::string getServerName() const = 0;
    // The game server's base URL, without a trailing "/".
    virtual std::string getServerUrl() const = 0;
    // "Prod", "Dev" or "Test": ends every fatal error text.
    virtual std::string getEnvironment() const = 0;
    // Level name for the debug log.
    virtual std::string getLogLevel() const = 0;
    // Tag of the remote event log.
    virtual std::string getLogglyEnvironment() const = 0;
    virtual std::string getAppId() const = 0;
    // A secret of the deployment: never logged.
    virtual std::string getAdjustAppToken() const = 0;
    virtual std::string getAdjustEnvironment() const = 0;
    virtual std::string getAdjustLogLevel() const = 0;
    virtual bool getShowConsole() const = 0;
    virtual bool getShowFPS() const = 0;
};

}  // namespace velloran
