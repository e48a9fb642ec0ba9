#pragma once

#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/ext/ExtensionContext.h"

namespace pf::io {
class Storage;
}

namespace pf::ext {

// The desktop build's native side of the app's device-utils extension. A desktop machine has no
// platform device id, so the id is made here: a random UUID created at the first run and kept in
// the app's storage ("device_id"), so that the same install finds its guest account again and no
// two installs share one. An id chosen on the command line replaces it for the run (tests use it
// to play several guests); it is never stored. The platform prefix is "desktop"; there is no
// advertising id and ad tracking is off.
class DesktopDeviceUtils : public ExtensionContext {
public:
    static constexpr const char* PLATFORM_PREFIX = "desktop";
    // Where the made id is kept, relative to the storage root.
    static constexpr const char* DEVICE_ID_FILE = "device_id";
    // The longest device id accepted from the command line.
    static constexpr std::size_t MAX_DEVICE_ID_LENGTH = 64;

    struct Definition {
        io::Storage* storage = nullptr;       // null: the process-wide storage
        std::optional<std::string> deviceId;  // chosen for the run; must pass isValidDeviceId
        std::string device = "Desktop";       // the device description
    };

    explicit DesktopDeviceUtils(Definition definition);

    ExtensionValue call(const std::string& functionName) override;

    // 1 to 64 characters of letters, digits, ".", "_" and "-": what may stand in a login id.
    static bool isValidDeviceId(const std::string& id);
    // A random version-4 UUID in lower-case text form.
    static std::string makeUuid();

private:
    // The chosen id, else the stored one, else a new one that is stored.
    std::string deviceId();
    void log(const std::string& line);

    Definition definition_;
    std::optional<std::string> deviceId_;
};

}  // namespace pf::ext
