#pragma once

#include <string>

#include "platform/core/Result.h"

namespace velloran {

class GameData;
class IFileUtil;

// The record of the downloaded games whose files are stored, "games.json" in the storage root:
// one JSON object whose keys are game ids and whose values are {"type", "version"}. The game
// configuration reads it at start; a completed download adds its game, and a stored game that
// turns out broken is taken out again. Each change reads the file afresh and replaces it whole
// (atomically), so the entries of other games stay.
class StoredGames {
public:
    static constexpr const char* FILE_NAME = "games.json";

    // Sets the game's entry to its type and its chosen version.
    static pf::core::Status record(IFileUtil& files, const GameData& game);
    // Removes the game's entry; a file without it is left as it is.
    static pf::core::Status forget(IFileUtil& files, const std::string& gameId);
};

}  // namespace velloran
