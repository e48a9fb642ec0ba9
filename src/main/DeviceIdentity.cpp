/*
 * Keeps one process-wide test identity in a function-local static; while it is set, current()
 * answers with a copy of it.
 */
#include "main/DeviceIdentity.h"

namespace velloran {

namespace {

std::optional<DeviceIdentity>& override() {
    static std::optional<DeviceIdentity> identity;
    return identity;
}

}  // namespace

DeviceIdentity DeviceIdentity::current() {
    if (override()) return *override();
    return {};
}

void DeviceIdentity::setForTests(std::optional<DeviceIdentity> identity) {
    override() = std::move(identity);
}

}  // namespace velloran
