#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/common/ITopBanner.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace velloran {
class Asset;
class AssetBundleLoader;
class SlotMachineSignals;
}  // namespace velloran

namespace velloran::violetgarnets {

// VioletGarnets' top banner: the screen background (a tile grid and a gradient) drawn into the
// game's background container, a tile grid behind the banner, the logo in the middle and the
// diamond clip left of it. Built once its bundle has loaded and the app is in the foreground; it
// then dispatches topBannerLoaded. "welcome" plays on the logo, every other label on the diamond;
// reset() idles the diamond only (the game idles the logo itself).
class TopBanner : public pf::display::Sprite, public ITopBanner {
public:
    TopBanner(std::shared_ptr<pf::display::DisplayObjectContainer> backgroundContainer,
              std::shared_ptr<SlotMachineSignals> signals);
    ~TopBanner() override;

    void reset() override;
    void play(const std::string& label, int32_t playTimes = 1) override;
    void playWinAction(const WinAction&, ReelLine, const std::vector<int32_t>&) override {}
    std::shared_ptr<GameSymbol> getLogo() override { return logo_; }
    void destroy() override;

    bool built() const { return built_; }
    const std::shared_ptr<GameSymbol>& diamond() const { return diamond_; }
    // Every asset made, in making order.
    const std::vector<std::shared_ptr<Asset>>& assets() const { return assets_; }

private:
    void build();

    std::shared_ptr<pf::display::DisplayObjectContainer> backgroundContainer_;
    std::shared_ptr<SlotMachineSignals> signals_;
    pf::core::Signal<> loaded_;
    std::shared_ptr<AssetBundleLoader> loader_;
    std::shared_ptr<GameSymbol> logo_;
    std::shared_ptr<GameSymbol> diamond_;
    std::vector<std::shared_ptr<Asset>> assets_;
    pf::core::ConnectionSet connections_;
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace velloran::violetgarnets
