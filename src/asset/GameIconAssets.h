#pragma once

#include <string>

#include "asset/EmbeddedAsset.h"

namespace velloran {

// The names of the embedded game-icon bundle, which the game loader's overlay, the game selector
// and the free-spin gift dialog load: the bundle's key, the prefix of every icon (followed by the
// game id) and the download badge drawn on games that are not stored.
struct GameIconAssets {
    static constexpr const char* GAME_ICON_ASSET_NAME = "GAME_ICON_ASSET_NAME";
    static constexpr const char* PREFIX = "EXPORT/GAME_ICONS/";
    static constexpr const char* DOWNLOAD_ICON = "EXPORT/GAME_ICONS/DOWNLOAD_ICON";
    inline static const EmbeddedAsset GameIconAsset{"bundles/game_icons.vlb"};

    // The icon asset of one game.
    static std::string iconName(const std::string& gameId) { return PREFIX + gameId; }
};

}  // namespace velloran
