#include "components/TopBar.h"

#include <utility>

namespace velloran {

TopBar::TopBar(std::shared_ptr<AssetBundleLoader> bundleLoader, double fixedScale,
               const std::shared_ptr<EnvironmentConfig>& /*environmentConfig*/)
    : bundleLoader_(std::move(bundleLoader)), fixedScale_(fixedScale) {}

TopBar::~TopBar() = default;

void TopBar::populate(const std::shared_ptr<ISlotMachineConfig>& slotMachineConfig) {
    if (slotMachineConfig) setSlotMachineConfig(slotMachineConfig);
}

void TopBar::setSlotMachineConfig(const std::shared_ptr<ISlotMachineConfig>& /*config*/) {}

void TopBar::reset() {}

}  // namespace velloran
