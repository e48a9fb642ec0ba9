#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf::display {
class DisplayObjectContainer;
}

namespace velloran {

class AssetBundleLoader;
class AssetDataMap;

// The frame around the reels. The reels view calls init once its bundles are loaded and add after
// its clips and overlays, so that the frame lies above them.
class IFrame {
public:
    virtual ~IFrame() = default;

    // x positions in reel-art units.
    virtual void init(const std::vector<double>& xPositions, std::shared_ptr<const AssetDataMap> assets,
                      std::shared_ptr<AssetBundleLoader> loader) = 0;
    virtual void add(pf::display::DisplayObjectContainer& container, double x = 0, double y = 0) = 0;
    virtual void spin() = 0;
    virtual void playWin(const std::string& action, const std::vector<int32_t>& winningPositions) = 0;
    virtual void destroy() = 0;
};

}  // namespace velloran
