#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/EventDispatcher.h"

namespace pf::ext {
class ExtensionContext;
}

namespace velloran {

// The app side of its own device-utils native extension: the device description, a device id that
// stays the same across runs, the advertising id and flag, and the platform prefix. It opens the
// extension's context, calls its functions by name and forwards the extension's log lines as
// VelloranUtilsLogEvent (type LOG) while logEnabled is on. Where no native side answers, every
// query gives nothing (false for the advertising flag) without touching an extension.
//
// One instance for the run once the context opened (getInstance(); a failed open is tried again
// at the next call).
class VelloranUtils : public pf::core::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.velloran.VelloranUtils";
    static constexpr const char* SINGLETON_ERROR =
        "This is a singleton, use getInstance(), do not call the constructor directly.";

    // Throws std::logic_error(SINGLETON_ERROR) while an instance is held.
    VelloranUtils();
    ~VelloranUtils() override;

    // The held instance; else a new wrapper that opens the extension's context and is held when
    // that succeeds (a failed one is returned all the same, answering as off-platform).
    static std::shared_ptr<VelloranUtils> getInstance();
    // Tests only: drops the held instance.
    static void resetInstance();

    // A native side answers on this platform: the runtime names iOS or Android as its maker, or
    // the desktop build installed its own native side of the extension.
    static bool isSupported();

    bool logEnabled() const { return logEnabled_; }
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }

    std::optional<std::string> getDevice() const;
    std::optional<std::string> getDeviceId() const;
    std::optional<std::string> getAdvertisingId() const;
    bool isAdvertisingEnabled() const;
    std::optional<std::string> getPlatformPrefix() const;

    // The guest's login id: the platform prefix, "_" and the device id (what is missing stays
    // empty on either side of the "_").
    std::string getGuestId() const;

    // Writes the line to the trace output with "[VelloranUtils] " and dispatches it as a LOG event
    // when logEnabled; drops it otherwise.
    void log(const std::string& message);

private:
    std::optional<std::string> text(const char* functionName) const;

    std::shared_ptr<pf::ext::ExtensionContext> context_;
    bool logEnabled_ = false;
    pf::core::ConnectionSet connections_;

    inline static std::shared_ptr<VelloranUtils> instance_;
};

}  // namespace velloran
