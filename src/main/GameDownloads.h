#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/LivenessGuard.h"

namespace velloran {

class GameData;
class GamePreloader;

// The game downloads under way, one GamePreloader per game: the game loader hands it every
// SlotSignals::preloadGame. A second request for a game whose download runs joins that download
// (its signals answer both); a request for a game whose chosen version is stored already is
// answered with preloadGameComplete on the next turn, without touching its files. A preloader is
// dropped on the turn after it ended, never from inside its own announcement.
//
// Made once by the main controller and kept for the run.
class GameDownloads {
public:
    GameDownloads();
    ~GameDownloads();
    GameDownloads(const GameDownloads&) = delete;
    GameDownloads& operator=(const GameDownloads&) = delete;

    void start(const std::shared_ptr<GameData>& game);
    bool isDownloading(const std::string& gameId) const;

private:
    void retire(const std::string& gameId);

    std::map<std::string, std::shared_ptr<GamePreloader>> running_;
    std::vector<std::shared_ptr<GamePreloader>> retired_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
