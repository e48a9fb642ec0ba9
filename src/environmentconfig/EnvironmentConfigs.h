#pragma once

#include <string>

#include "config/DeploymentSettings.h"
#include "environmentconfig/EnvironmentConfig.h"

namespace velloran {

// The five fixed environments. Names, levels and tags are constants of each class; the server
// address, the social application id and the attribution token are deployment settings
// (DeploymentSettings::current()), read when asked for.
class ConstantEnvironmentConfig : public EnvironmentConfig {
public:
    struct Constants {
        const char* serverName;
        const char* environment;
        const char* logLevel;
        const char* logglyEnvironment;
        const char* adjustEnvironment;
        const char* adjustLogLevel;
    };

    std::string getServerName() const override { return constants_.serverName; }
    std::string getServerUrl() const override;
    std::string getEnvironment() const override { return constants_.environment; }
    std::string getLogLevel() const override { return constants_.logLevel; }
    std::string getLogglyEnvironment() const override { return constants_.logglyEnvironment; }
    std::string getAppId() const override;
    std::string getAdjustAppToken() const override;
    std::string getAdjustEnvironment() const override { return constants_.adjustEnvironment; }
    std::string getAdjustLogLevel() const override { return constants_.adjustLogLevel; }
    bool getShowConsole() const override { return false; }
    bool getShowFPS() const override { return false; }

    ServerEnvironment serverEnvironment() const { return kind_; }

protected:
    ConstantEnvironmentConfig(ServerEnvironment kind, Constants constants)
        : kind_(kind), constants_(constants) {}

private:
    ServerEnvironment kind_;
    Constants constants_;
};

class ProdConfig : public ConstantEnvironmentConfig {
public:
    static constexpr Constants CONSTANTS{"prod", "Prod", "warn", "MobileProd", "production", "warn"};
    ProdConfig() : ConstantEnvironmentConfig(ServerEnvironment::Prod, CONSTANTS) {}
};

class ProdBConfig : public ConstantEnvironmentConfig {
public:
    static constexpr Constants CONSTANTS{"prod", "Prod", "warn", "MobileProd", "production", "warn"};
    ProdBConfig() : ConstantEnvironmentConfig(ServerEnvironment::ProdB, CONSTANTS) {}
};

class DevConfig : public ConstantEnvironmentConfig {
public:
    static constexpr Constants CONSTANTS{"dev", "Dev", "debug", "MobileTest", "sandbox", "verbose"};
    DevConfig() : ConstantEnvironmentConfig(ServerEnvironment::Dev, CONSTANTS) {}
};

// A developer's own machine. On the desktop this is the loopback address of the deployment
// settings, never an address of a network interface.
class LocalConfig : public ConstantEnvironmentConfig {
public:
    static constexpr Constants CONSTANTS{"local", "Dev", "debug", "MobileTest", "sandbox", "verbose"};
    LocalConfig() : ConstantEnvironmentConfig(ServerEnvironment::Local, CONSTANTS) {}
};

class ReviewConfig : public ConstantEnvironmentConfig {
public:
    static constexpr Constants CONSTANTS{"review", "Test", "debug", "MobileTest", "sandbox", "verbose"};
    ReviewConfig() : ConstantEnvironmentConfig(ServerEnvironment::Review, CONSTANTS) {}
};

}  // namespace velloran
