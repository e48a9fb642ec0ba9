/*
 * Asks a server which environment this build belongs to and hands the matching settings to whoever
 * listens on completed. load() sends the build number and routes the answer to loadComplete(),
 * which maps the name through configFor(). An unusable answer becomes a fatal error whose retry
 * calls load() again, so the request can go round several times before completed is dispatched.
 * The callbacks hold only weak references, so listeners must be connected and the object kept
 * alive until then.
 */
#include "environmentconfig/EnvironmentConfigRequest.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/DebugConsole.h"
#include "common/InstanceManager.h"
#include "environmentconfig/EnvironmentConfigs.h"
#include "error/ErrorIds.h"
#include "error/IErrorHandler.h"
#include "network/RequestLoader.h"
#include "version/IVersionConfig.h"
#include "version/VersionConfig.h"

namespace velloran {

EnvironmentConfigRequest::EnvironmentConfigRequest(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

void EnvironmentConfigRequest::load() {
    const std::shared_ptr<IVersionConfig>& registered = InstanceManager::versionConfig();
    // A registered version config takes precedence; the VersionConfig singleton serves when none
    // is registered.
    const std::string build =
        registered ? registered->getBuildNumber() : VersionConfig::getInstance()->getBuildNumber();
    std::weak_ptr<EnvironmentConfigRequest> weak = weak_from_this();
    RequestLoader::GET(
        baseUrl_ + "/getEnvironment",
        [weak](const pf::json::Value& answer) {
            // An answer that arrives after the owner has dropped the request is ignored.
            if (auto self = weak.lock()) {
                self->loadComplete(answer);
            }
        },
        true, ErrorIds::NR_ENVIRONMENT, pf::json::Value{{"version", build}});
}

std::shared_ptr<EnvironmentConfig> EnvironmentConfigRequest::configFor(std::string_view environment) {
    std::string name(environment);
    // The cast to unsigned char matters: std::tolower is undefined for negative char values.
    // "ProdB" becomes "prodb", and since whole names are compared it cannot be taken for "prod".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "local") {
        return std::make_shared<LocalConfig>();
    }
    // An empty name selects development, whereas an answer without the member is an error in
    // loadComplete().
    if (name == "dev" || name == "test" || name.empty()) {
        return std::make_shared<DevConfig>();
    }
    if (name == "prod") {
        return std::make_shared<ProdConfig>();
    }
    if (name == "prodb") {
        return std::make_shared<ProdBConfig>();
    }
    if (name == "review") {
        return std::make_shared<ReviewConfig>();
    }
    return nullptr;
}

void EnvironmentConfigRequest::loadComplete(const pf::json::Value& answer) {
    const auto member = answer.is_object() ? answer.find("environment") : answer.end();
    std::shared_ptr<EnvironmentConfig> chosen;
    // A member of another type counts as unknown: a number 5 leaves chosen null and is reported as
    // "5", a missing member as "none".
    if (answer.is_object() && member != answer.end() && member->is_string()) {
        chosen = configFor(member->get_ref<const std::string&>());
    }
    if (!chosen) {
        // Without an environment the app cannot go on: report it like a failed call, so that the
        // alert asks the server again.
        const std::string named =
            answer.is_object() && member != answer.end() ? pf::json::stringify(*member) : "none";
        DebugConsole::getInstance().error(
            "EnvironmentConfigRequest: the answer names no known environment: " + named);
        if (const std::shared_ptr<IErrorHandler>& handler = InstanceManager::errorHandler()) {
            std::weak_ptr<EnvironmentConfigRequest> weak = weak_from_this();
            handler->handleError(true, false, ErrorIds::NR_ENVIRONMENT, "unknownEnvironment", -1, -1,
                                 baseUrl_ + "/getEnvironment", "environment: " + named, [weak] {
                                     if (auto self = weak.lock()) {
                                         self->load();
                                     }
                                 });
        }
        return;
    }
    DebugConsole::getInstance().debug("Environment set to: " + chosen->getEnvironment());
    completed.dispatch(chosen);
}

}  // namespace velloran
