#pragma once

#include <memory>

namespace velloran {

class IErrorHandler;
class IFileUtil;
class ILoadUtil;
class ITheme;
class IVersionConfig;

// The registry of the app's service objects, each held by its interface. The shell fills it once
// while it is constructed, before any server call; components reach the services through it
// rather than through the singletons, so tests can register their own.
class InstanceManager {
public:
    static void init(std::shared_ptr<IFileUtil> fileUtil, std::shared_ptr<ILoadUtil> loadUtil,
                     std::shared_ptr<IErrorHandler> errorHandler, std::shared_ptr<ITheme> theme,
                     std::shared_ptr<IVersionConfig> versionConfig);

    // Null until init.
    static const std::shared_ptr<IFileUtil>& fileUtil();
    static const std::shared_ptr<ILoadUtil>& loadUtil();
    static const std::shared_ptr<IErrorHandler>& errorHandler();
    static const std::shared_ptr<ITheme>& theme();
    static const std::shared_ptr<IVersionConfig>& versionConfig();

    // Tests only: empties the registry.
    static void resetForTests();

private:
    inline static std::shared_ptr<IFileUtil> fileUtil_;
    inline static std::shared_ptr<ILoadUtil> loadUtil_;
    inline static std::shared_ptr<IErrorHandler> errorHandler_;
    inline static std::shared_ptr<ITheme> theme_;
    inline static std::shared_ptr<IVersionConfig> versionConfig_;
};

}  // namespace velloran
