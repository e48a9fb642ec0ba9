#pragma once

#include <memory>
#include <string>

namespace pf::display {
class DisplayObjectContainer;
}

namespace velloran {

class AssetBundleLoader;
class AssetDataMap;

// An effect that lives on a top banner: initialised in its parent container while the banner
// builds, started with every label the banner plays, stopped at every reset and destroyed with the
// banner. The game definition owns it; the banner's loader outlives everything init builds.
class ITopBannerFeature {
public:
    // The parent name of a feature that lives on the banner itself.
    static constexpr const char* BANNER_PARENT = "this";

    virtual ~ITopBannerFeature() = default;

    // Builds the feature's display objects in container. A second init moves the feature there.
    virtual void init(AssetBundleLoader& loader, const AssetDataMap& assets,
                      const std::shared_ptr<pf::display::DisplayObjectContainer>& container) = 0;
    virtual void start(const std::string& label) = 0;
    // Back to nothing shown; every pending call and tween of the feature is cancelled.
    virtual void stop() = 0;
    // Safe to call twice.
    virtual void destroy() = 0;
    virtual void setParentName(std::string name) = 0;
    // "this", or the resourceName of the placed clip the feature lives in.
    virtual const std::string& parentName() const = 0;
};

}  // namespace velloran
