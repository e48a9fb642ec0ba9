#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "asset/AssetBundleLoaders.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/Signals.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "platform/io/Storage.h"
#include "platform/net/HttpClient.h"
#include "reward/IRewardHandler.h"
#include "tests/src/ui/UiTestSupport.h"

namespace velloran::test {

// Free spins by game, as the tests set them.
class ScriptedRewards : public IRewardHandler {
public:
    bool hasFreespins(const std::string& game) override { return games.contains(game); }
    std::shared_ptr<FreespinGrant> getFreespins(const std::string&, double) override { return nullptr; }
    std::vector<FreespinGrant> getFreespinsBetLevels(const std::string&) override { return {}; }
    std::set<std::string> games;
};

// The game selector and the download dialog on a real stage with the app's theme and UI bundle.
// Built-in thumbnails are stored as the app keeps them; icons of downloadable games that are not
// stored are asked of a closed port on loopback, so they fail at once and the tile has none.
class GameSelectorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        GameConfig::resetInstance();
        Signals::resetForTests();
        FileUtil::getInstance()->init(pf::io::Storage::instance().root());
        LoadUtil::getInstance()->init("http://127.0.0.1:9");
        const std::filesystem::path icons = pf::io::Storage::instance().root() / "game_icons";
        std::filesystem::create_directories(icons);
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(VELLORAN_CONTENT_DIR) / "game_icons")) {
            std::filesystem::copy_file(entry.path(), icons / entry.path().filename());
        }
        recorded += SlotSignals::preloadGame.add(
            [this](const std::shared_ptr<GameData>& game) { sent.push_back("preloadGame " + game->name()); });
        recorded += SlotSignals::switchGame.add(
            [this](const std::string& id) { sent.push_back("switchGame " + id); });
        recorded += SlotSignals::hideGameSelector.add([this] { sent.push_back("hideGameSelector"); });
        recorded += Signals::disposeGameIcons.add([this] { sent.push_back("disposeGameIcons"); });
    }

    void TearDown() override {
        recorded.disconnectAll();
        GameConfig::resetInstance();
        Signals::resetForTests();
        UiTest::TearDown();
    }

    static std::shared_ptr<GameData> builtIn(const std::string& id) {
        return std::make_shared<GameData>(id, GameData::PRELOADED, "1.0", "1.0");
    }
    static std::shared_ptr<GameData> downloadable(const std::string& id, bool stored = false) {
        return std::make_shared<GameData>(id, GameData::DOWNLOADABLE, "1.0",
                                          stored ? std::optional<std::string>("1.0") : std::nullopt);
    }
    static void catalogue(std::vector<std::shared_ptr<GameData>> games) {
        GameConfig& config = GameConfig::getInstance();
        config.games = std::move(games);
        config.loadedGames.clear();
        for (const auto& game : config.games) {
            if (game->type() == GameData::PRELOADED || game->isCurrentVersionLoaded()) {
                config.loadedGames.push_back(game);
            }
        }
    }

    // Polls the network and the clocks until done() (or a few seconds passed).
    bool settle(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pf::net::HttpClient::instance().poll();
            run(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frame();
        return true;
    }

    std::shared_ptr<AssetBundleLoaders> bundleLoaders = std::make_shared<AssetBundleLoaders>();
    std::vector<std::string> sent;
    pf::core::ConnectionSet recorded;
};

}  // namespace velloran::test
