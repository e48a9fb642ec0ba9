#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/IMain.h"
#include "boot/Upstart.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {

// The main controller as the boot graph sees it, without a screen: it records every call, and
// answers the way Main does where Main answers inside the call (initUI ends with initUIComplete,
// initAll with done; a game loader whose game is still built answers at once).
class RecordingMain : public IMain {
public:
    void createLoader() override { record("createLoader"); }
    void initEventTracker() override { record("initEventTracker"); }
    void setBundleLoaders(std::shared_ptr<AssetBundleLoaders>) override { record("setBundleLoaders"); }
    // None: the tests deliver the bundles' signals themselves.
    std::shared_ptr<AssetBundleLoaders> getBundleLoaders() const override { return nullptr; }
    void showUpgradeDialog() override { record("showUpgradeDialog"); }
    void initUI() override;
    void login() override { record("login"); }
    void loadPlayer() override { record("loadPlayer"); }
    void startGameLoader() override;
    void initAll() override;
    void showWelcomeDialog() override { record("showWelcomeDialog"); }
    void showDailyOffer() override { record("showDailyOffer"); }
    std::shared_ptr<GameData> notLoadedStartGame() const override { return notLoadedGame; }
    void startBonusController() override { record("startBonusController"); }
    void initTournamentsHandler() override { record("initTournamentsHandler"); }
    void startTournaments() override { record("startTournaments"); }

    int count(const std::string& call) const;

    std::vector<std::string> calls;
    bool gameBuilt = false;
    std::shared_ptr<GameData> notLoadedGame;

private:
    void record(const std::string& call) { calls.push_back(call); }
};

// Core services reset, plus the boot graph's own state: boot signals, start parameters, the
// singletons that steps touch, and no native extensions.
class UpstartTest : public CoreServicesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a player record with that many sessions.
    static void installPlayer(int32_t sessions);
    // How often each step ran, by name.
    std::map<std::string, int32_t> runsByStep() const;

    RecordingMain main;
    std::unique_ptr<Upstart> upstart;
};

}  // namespace velloran::test
