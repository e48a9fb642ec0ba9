/*
 * Tracks running preloaders by game name and moves each to a holding list when it ends, so that it
 * can be released on a later turn. Callbacks go through guard_, which the destructor revokes
 * first.
 */
#include "main/GameDownloads.h"

#include <utility>

#include "common/DebugConsole.h"
#include "common/GameData.h"
#include "common/SlotSignals.h"
#include "main/GamePreloader.h"
#include "platform/core/Clock.h"

namespace velloran {

GameDownloads::GameDownloads() = default;

GameDownloads::~GameDownloads() {
    guard_.revoke();
}

void GameDownloads::start(const std::shared_ptr<GameData>& game) {
    if (!game) {
        return;
    }
    const std::string id = game->name();
    if (isDownloading(id)) {
        DebugConsole::getInstance().debug("GameDownloads: " + id + " is downloading already");
        return;
    }
    if (game->isCurrentVersionLoaded()) {
        // Its files may be on screen: they are never fetched over.
        pf::core::Clock::runtime().schedule(
            0, guard_.whileAlive([game] { SlotSignals::preloadGameComplete.dispatch(game); }));
        return;
    }
    auto preloader = std::make_shared<GamePreloader>(game);
    preloader->onEnded = guard_.whileAlive([this, id] { retire(id); });
    // Registered before preloadGame runs, so that an end reported from inside that call finds the
    // entry to retire.
    running_[id] = preloader;
    preloader->preloadGame();
}

bool GameDownloads::isDownloading(const std::string& gameId) const {
    return running_.contains(gameId);
}

void GameDownloads::retire(const std::string& gameId) {
    const auto found = running_.find(gameId);
    if (found == running_.end()) {
        return;
    }
    retired_.push_back(std::move(found->second));
    running_.erase(found);
    // When two downloads end in one turn, the first of these calls drops both and the second finds
    // the list empty.
    pf::core::Clock::runtime().schedule(0, guard_.whileAlive([this] { retired_.clear(); }));
}

}  // namespace velloran
