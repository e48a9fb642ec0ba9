/*
 * Keeps one process-wide map from extension id to maker. Opening an extension looks up its maker
 * and runs it, so the maker is called again for each opening.
 */
#include "platform/ext/ExtensionContext.h"

#include <map>

namespace pf::ext {

namespace {

std::map<std::string, ExtensionContext::Maker>& makers() {
    static std::map<std::string, ExtensionContext::Maker> installed;
    return installed;
}

}  // namespace

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(const std::string& extensionId) {
    auto found = makers().find(extensionId);
    if (found == makers().end()) return nullptr;
    return found->second();
}

void ExtensionContext::install(const std::string& extensionId, Maker maker) {
    if (maker) {
        // Installing an id again replaces its maker; contexts created earlier are not touched.
        makers()[extensionId] = std::move(maker);
    } else {
        makers().erase(extensionId);
    }
}

bool ExtensionContext::isInstalled(const std::string& extensionId) {
    return makers().count(extensionId) != 0;
}

void ExtensionContext::uninstallAll() {
    makers().clear();
}

}  // namespace pf::ext
