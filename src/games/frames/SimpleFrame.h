#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/common/IFrame.h"
#include "platform/display/Sprite.h"

namespace velloran {

class GameSymbol;

// The animated border over the reels of a game: one clip, or one clip per reel, each built from
// the game's asset "frame", resting in "normal", playing "spin" whenever a spin starts and the
// win band's action when a spin wins. The reels view builds it (init) once its bundles are loaded
// and lays it over itself at the reel x offset (add); the engine drives it and destroys it with
// the game. It may be built again after destroy: init then makes a fresh set of clips.
class SimpleFrame : public pf::display::Sprite, public IFrame {
public:
    static constexpr const char* FRAME_ASSET = "frame";

    static std::shared_ptr<SimpleFrame> create() { return std::make_shared<SimpleFrame>(); }

    // One clip at (x, 0) per x, in that order; none without the asset "frame".
    void init(const std::vector<double>& framePositions, std::shared_ptr<const AssetDataMap> assets,
              std::shared_ptr<AssetBundleLoader> loader) override;
    void add(pf::display::DisplayObjectContainer& container, double x = 0, double y = 0) override;
    // Every clip plays "normal" and then "spin", so that "spin" starts from its beginning.
    void spin() override;
    // A single clip plays the action whatever the reels (its "mc" child once, that child's own
    // children without end); with a clip per reel the clips of the listed reels play it once.
    void playWin(const std::string& frameName, const std::vector<int32_t>& frameNumbers) override;
    // Leaves its container and destroys the clips.
    void destroy() override;

    const std::vector<std::shared_ptr<GameSymbol>>& frames() const { return frames_; }

private:
    // The clips' container: a layer of the frame, so that the clips, which hold their container,
    // do not hold the frame that holds them.
    std::shared_ptr<pf::display::Sprite> clipLayer_;
    std::vector<std::shared_ptr<GameSymbol>> frames_;
};

}  // namespace velloran
