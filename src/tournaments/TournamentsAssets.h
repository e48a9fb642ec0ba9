#pragma once

#include "asset/EmbeddedAsset.h"

namespace velloran {

// The tournament asset bundle that comes with the app: its key, the prize animation's armature
// and the bundle's data.
struct TournamentsAssets {
    static constexpr const char* TOURNAMENTS_ASSET_NAME = "TOURNAMENTS_ASSET_NAME";
    static constexpr const char* WIN = "EXPORT/TOURNAMENT/WIN";
    inline static const EmbeddedAsset TournamentsAsset{"bundles/tournaments.vlb"};
};

}  // namespace velloran
