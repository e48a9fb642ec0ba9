#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace velloran {

class AssetBundleLoader;
class EnvironmentConfig;
class ISlotMachineConfig;

// The strip of controls at the top of the game screen.
class TopBar : public pf::display::Sprite {
public:
    TopBar(std::shared_ptr<AssetBundleLoader> bundleLoader, double fixedScale,
           const std::shared_ptr<EnvironmentConfig>& environmentConfig);
    ~TopBar() override;

    void populate(const std::shared_ptr<ISlotMachineConfig>& slotMachineConfig);
    void setSlotMachineConfig(const std::shared_ptr<ISlotMachineConfig>& config);
    void reset();

private:
    std::shared_ptr<AssetBundleLoader> bundleLoader_;
    double fixedScale_;
};

}  // namespace velloran
