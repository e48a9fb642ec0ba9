/*
 * Frames the reel area with four pictures that init creates and places and destroyBorder releases.
 */
#include "games/violetgarnets/ReelsBorder.h"

#include <cmath>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "games/violetgarnets/Assets.h"

namespace velloran::violetgarnets {

namespace {

constexpr double kDarken = -0.2;
constexpr double kBrighten = 0.3;

}  // namespace

void ReelsBorder::init(double w, double h, AssetBundleLoader& loader, double scale) {
    // Throws std::bad_weak_ptr unless a shared_ptr already owns this border, so init cannot run
    // from a constructor.
    auto self = std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
    const auto place = [&](const char* name, double x, double y) {
        std::shared_ptr<Asset> asset = loader.createAsset(name, Assets::REELS_ASSET_NAME, self);
        if (asset) {
            // Drops the fraction to land on whole units: a width of 614.45 puts the right edge at
            // 614.
            asset->add(std::trunc(x), std::trunc(y));
        }
        // May be null; the member then stays empty and destroyBorder skips it.
        return asset;
    };
    top_ = place(Assets::BORDER_TOP, 0, 0);
    bottom_ = place(Assets::BORDER_BOTTOM, 0, h);
    left_ = place(Assets::BORDER_LEFT, 0, 0);
    right_ = place(Assets::BORDER_RIGHT, w, 0);
    setupFilters(kDarken, kBrighten, scale);
}

void ReelsBorder::destroyBorder() {
    destroy();
    // Loops over the members' addresses so that reset clears the members themselves, not copies.
    for (std::shared_ptr<Asset>* piece : {&top_, &bottom_, &left_, &right_}) {
        if (*piece) {
            (*piece)->destroy();
            piece->reset();
        }
    }
}

}  // namespace velloran::violetgarnets
