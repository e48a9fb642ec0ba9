/*
 * Builds the frame's clips in a layer of its own and passes spins and wins on to them. init fills
 * the list of clips, and spin, playWin and destroy work through it, so before init, or without the
 * asset, they find no clip to play.
 */
#include "games/frames/SimpleFrame.h"

#include "asset/AssetBundleLoader.h"
#include "asset/GameSymbol.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"

namespace velloran {

void SimpleFrame::init(const std::vector<double>& framePositions, std::shared_ptr<const AssetDataMap> assets,
                       std::shared_ptr<AssetBundleLoader> loader) {
    frames_.clear();
    const std::shared_ptr<AssetData> place = assets ? assets->get(FRAME_ASSET) : nullptr;
    if (!place || !loader) {
        return;
    }
    // The layer outlives destroy, which clears only the clips, so a later init puts its new clips
    // into the same one.
    if (!clipLayer_) {
        clipLayer_ = pf::display::Sprite::create();
        addChild(clipLayer_);
    }
    for (const double x : framePositions) {
        std::shared_ptr<GameSymbol> clip =
            loader->createGameSymbol(place->getLocation(), place->getBundleName(), clipLayer_);
        clip->add(x, 0, "normal");
        frames_.push_back(std::move(clip));
    }
}

void SimpleFrame::add(pf::display::DisplayObjectContainer& container, double x, double y) {
    // shared_from_this needs a frame already owned by a shared_ptr, which create() provides.
    container.addChild(shared_from_this());
    setPosition(x, y);
}

void SimpleFrame::spin() {
    for (const std::shared_ptr<GameSymbol>& clip : frames_) {
        clip->play("normal");
        clip->play("spin");
    }
}

void SimpleFrame::playWin(const std::string& frameName, const std::vector<int32_t>& frameNumbers) {
    // With one clip the reel list is not looked at, so even an empty list plays the action.
    if (frames_.size() == 1) {
        frames_.front()->playChild(frameName, "mc", 1, 0);
        return;
    }
    for (const int32_t index : frameNumbers) {
        // Reel numbers count from 0; one without a clip is passed over.
        if (index >= 0 && static_cast<std::size_t>(index) < frames_.size()) {
            frames_[static_cast<std::size_t>(index)]->play(frameName);
        }
    }
}

void SimpleFrame::destroy() {
    removeFromParent();
    for (const std::shared_ptr<GameSymbol>& clip : frames_) {
        clip->destroy();
    }
    frames_.clear();
}

}  // namespace velloran
