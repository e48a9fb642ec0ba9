#pragma once

#include <optional>
#include <string>

namespace velloran {

// What the device-utils extension tells of the device, read in one place: the guest's login id is
// made of the platform prefix and the device id, and the player record request carries the rest.
struct DeviceIdentity {
    std::optional<std::string> device;
    std::optional<std::string> deviceId;
    std::optional<std::string> advertisingId;
    bool advertisingEnabled = false;
    std::optional<std::string> platformPrefix;

    static DeviceIdentity current();
    // Tests only: answers `identity` instead of the extension's values (none: the extension again).
    static void setForTests(std::optional<DeviceIdentity> identity);
};

}  // namespace velloran
