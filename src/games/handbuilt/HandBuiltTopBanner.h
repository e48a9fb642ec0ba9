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

// What the hand-built titles' top banners share: their own loader over the title's banner
// bundles at the UI scale, started at construction; the build, once the bundles have loaded and
// the app is in the foreground, which ends with topBannerLoaded; the list of every asset made,
// destroyed together (which also takes what went into the game's background container out of
// it). playWinAction does nothing. The game owns the banner and destroys it.
class HandBuiltTopBanner : public pf::display::Sprite, public ITopBanner {
public:
    struct Bundle {
        std::string name;  // the loader key
        std::string data;  // below the resource folder
    };

    HandBuiltTopBanner(const std::vector<Bundle>& bundles,
                       std::shared_ptr<pf::display::DisplayObjectContainer> backgroundContainer,
                       std::shared_ptr<SlotMachineSignals> signals);
    ~HandBuiltTopBanner() override;

    void playWinAction(const WinAction&, ReelLine, const std::vector<int32_t>&) override {}
    std::shared_ptr<GameSymbol> getLogo() override { return logo; }
    void destroy() override;

    bool built() const { return built_; }
    // Every asset made, in making order.
    const std::vector<std::shared_ptr<Asset>>& assets() const { return assets_; }

protected:
    virtual void build() = 0;
    // Before the assets go: pending calls of the title's banner.
    virtual void cancelPending() {}

    std::shared_ptr<Asset> still(const std::string& name, const std::string& bundle,
                                 const std::shared_ptr<pf::display::DisplayObjectContainer>& into);
    std::shared_ptr<GameSymbol> animated(const std::string& name, const std::string& bundle,
                                         const std::shared_ptr<pf::display::DisplayObjectContainer>& into);
    std::shared_ptr<pf::display::DisplayObjectContainer> self();
    // The clip rectangle, then topBannerLoaded.
    void finish(double clipWidth, double clipHeight);

    std::shared_ptr<pf::display::DisplayObjectContainer> backgroundContainer;
    std::shared_ptr<GameSymbol> logo;

private:
    std::shared_ptr<SlotMachineSignals> signals_;
    pf::core::Signal<> loaded_;
    std::shared_ptr<AssetBundleLoader> loader_;
    std::vector<std::shared_ptr<Asset>> assets_;
    pf::core::ConnectionSet connections_;
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace velloran
