#pragma once

#include "asset/EmbeddedAsset.h"

namespace velloran {

// The names of the embedded coin and star particle bundles (their keys in the particle handler's
// loader and their data), the atlas their frames are cut from, and the particle configurations of
// the coin-up shower and the coin explosion.
struct ParticleAssets {
    static constexpr const char* COIN_ASSET_NAME = "COIN_ASSET_NAME";
    static constexpr const char* STAR_ASSET_NAME = "STAR_ASSET_NAME";
    inline static const EmbeddedAsset CoinAsset{"bundles/coin.vlb"};
    inline static const EmbeddedAsset StarAsset{"bundles/star.vlb"};

    static constexpr const char* ATLAS_NAME = "theme";
    // Frame names are the base name followed by 1 to the frame count.
    static constexpr const char* COIN_FRAME_BASE_NAME = "TEXTURES/PARTICLES/COIN/COIN_";
    static constexpr int COIN_FRAMES = 10;
    static constexpr const char* STAR_FRAME_BASE_NAME = "TEXTURES/PARTICLES/STAR/STAR_";
    static constexpr int STAR_FRAMES = 6;

    inline static const EmbeddedAsset coin_up_shower{"particles/coin_up_shower.pex"};
    inline static const EmbeddedAsset star_up_shower{"particles/star_up_shower.pex"};
    inline static const EmbeddedAsset coin_explosion{"particles/coin_explosion.pex"};
    inline static const EmbeddedAsset star_explosion{"particles/star_explosion.pex"};
};

}  // namespace velloran
