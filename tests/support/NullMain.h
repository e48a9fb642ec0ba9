#pragma once

#include <memory>
#include <utility>

#include "boot/IMain.h"

namespace velloran::test {

// A main controller that does nothing when asked: it keeps the app's bundle loaders it is given
// and answers every other call with nothing. For views and controllers that take a main
// controller but never drive the start (the screen hub, the bottom bar).
class NullMain : public IMain {
public:
    NullMain() = default;
    explicit NullMain(std::shared_ptr<AssetBundleLoaders> bundleLoaders)
        : loaders(std::move(bundleLoaders)) {}

    void createLoader() override {}
    void initEventTracker() override {}
    void setBundleLoaders(std::shared_ptr<AssetBundleLoaders> value) override { loaders = std::move(value); }
    std::shared_ptr<AssetBundleLoaders> getBundleLoaders() const override { return loaders; }
    void showUpgradeDialog() override {}
    void initUI() override {}
    void login() override {}
    void loadPlayer() override {}
    void startGameLoader() override {}
    void initAll() override {}
    void showWelcomeDialog() override {}
    void showDailyOffer() override {}
    std::shared_ptr<GameData> notLoadedStartGame() const override { return nullptr; }
    void startBonusController() override {}
    void initTournamentsHandler() override {}
    void startTournaments() override {}

    std::shared_ptr<AssetBundleLoaders> loaders;
};

}  // namespace velloran::test
