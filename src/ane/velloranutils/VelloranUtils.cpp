/*
 * Wraps a native extension behind one shared object. String queries go through text(), which turns
 * an absent native side or a non-string answer into an empty optional; the advertising flag is
 * read the same way as a bool. getInstance() opens the context, subscribes to its status signal
 * and then calls velloranutils_init. Status messages with the code LOGGING flow into log(), which
 * hands them to the runtime's log and to this object's listeners.
 */
#include "ane/velloranutils/VelloranUtils.h"

#include <stdexcept>
#include <variant>

#include "ane/velloranutils/VelloranUtilsLogEvent.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

VelloranUtils::VelloranUtils() {
    if (instance_) throw std::logic_error(SINGLETON_ERROR);
}

VelloranUtils::~VelloranUtils() {
    connections_.disconnectAll();
}

std::shared_ptr<VelloranUtils> VelloranUtils::getInstance() {
    if (instance_) return instance_;
    auto utils = std::make_shared<VelloranUtils>();
    utils->context_ = pf::ext::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!utils->context_) {
        utils->log("ERROR - Extension context is null. Please check if extension.xml is setup correctly.");
        return utils;
    }
    // Weak, because the connection is stored in the object itself and a shared capture would keep
    // it alive through its own handler.
    std::weak_ptr<VelloranUtils> weak = utils;
    utils->connections_ +=
        utils->context_->status.add([weak](const std::string& code, const std::string& level) {
            // For this code the level argument carries the text of the log line.
            if (code != "LOGGING") return;
            if (auto self = weak.lock()) self->log(level);
        });
    // Held before the init call, so a getInstance() made while that call runs finds this object
    // instead of opening a second context.
    instance_ = utils;
    utils->context_->call("velloranutils_init");
    return utils;
}

void VelloranUtils::resetInstance() {
    instance_.reset();
}

bool VelloranUtils::isSupported() {
    const std::string& maker = pf::runtime::Runtime::instance().capabilities().manufacturer;
    return maker.find("iOS") != std::string::npos || maker.find("Android") != std::string::npos ||
           pf::ext::ExtensionContext::isInstalled(EXTENSION_ID);
}

std::optional<std::string> VelloranUtils::text(const char* functionName) const {
    if (!isSupported() || !context_) return std::nullopt;
    pf::ext::ExtensionValue value = context_->call(functionName);
    if (const std::string* answer = std::get_if<std::string>(&value)) return *answer;
    return std::nullopt;
}

std::optional<std::string> VelloranUtils::getDevice() const {
    return text("velloranutils_getDevice");
}

std::optional<std::string> VelloranUtils::getDeviceId() const {
    return text("velloranutils_getDeviceId");
}

std::optional<std::string> VelloranUtils::getAdvertisingId() const {
    return text("velloranutils_getAdvertisingId");
}

bool VelloranUtils::isAdvertisingEnabled() const {
    if (!isSupported() || !context_) return false;
    pf::ext::ExtensionValue value = context_->call("velloranutils_isAdvertisingEnabled");
    const bool* answer = std::get_if<bool>(&value);
    return answer != nullptr && *answer;
}

std::optional<std::string> VelloranUtils::getPlatformPrefix() const {
    return text("velloranutils_getPlatformPrefix");
}

std::string VelloranUtils::getGuestId() const {
    // With the prefix "x" and no device id this gives "x_"; with neither it gives "_".
    return getPlatformPrefix().value_or("") + "_" + getDeviceId().value_or("");
}

void VelloranUtils::log(const std::string& message) {
    if (!logEnabled_) return;
    pf::runtime::Runtime::instance().log("[VelloranUtils] " + message);
    dispatchEvent(VelloranUtilsLogEvent(message));
}

}  // namespace velloran
