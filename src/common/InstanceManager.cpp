#include "common/InstanceManager.h"

#include <utility>

namespace velloran {

void InstanceManager::init(std::shared_ptr<IFileUtil> fileUtil, std::shared_ptr<ILoadUtil> loadUtil,
                           std::shared_ptr<IErrorHandler> errorHandler, std::shared_ptr<ITheme> theme,
                           std::shared_ptr<IVersionConfig> versionConfig) {
    fileUtil_ = std::move(fileUtil);
    loadUtil_ = std::move(loadUtil);
    errorHandler_ = std::move(errorHandler);
    theme_ = std::move(theme);
    versionConfig_ = std::move(versionConfig);
}

const std::shared_ptr<IFileUtil>& InstanceManager::fileUtil() {
    return fileUtil_;
}

const std::shared_ptr<ILoadUtil>& InstanceManager::loadUtil() {
    return loadUtil_;
}

const std::shared_ptr<IErrorHandler>& InstanceManager::errorHandler() {
    return errorHandler_;
}

const std::shared_ptr<ITheme>& InstanceManager::theme() {
    return theme_;
}

const std::shared_ptr<IVersionConfig>& InstanceManager::versionConfig() {
    return versionConfig_;
}

void InstanceManager::resetForTests() {
    init(nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace velloran
