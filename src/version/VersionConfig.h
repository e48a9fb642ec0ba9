#pragma once

#include <memory>
#include <optional>
#include <string>

#include "version/IVersionConfig.h"

namespace velloran {

// The build information of this app: its declared version, read once and kept for the run.
class VersionConfig : public IVersionConfig {
public:
    // The lowest server version this build accepts.
    static constexpr const char* MIN_SERVER_VERSION = "1.33.0";

    static std::shared_ptr<VersionConfig> getInstance();
    // Tests only: the next getInstance() makes a fresh instance.
    static void resetForTests();

    // `version` stands in for the app's declared version (tests); none reads the declared one.
    explicit VersionConfig(std::optional<std::string> version = std::nullopt);

    std::string getBuildNumber() override;

private:
    std::optional<std::string> version_;
    inline static std::shared_ptr<VersionConfig> instance_;
};

}  // namespace velloran
