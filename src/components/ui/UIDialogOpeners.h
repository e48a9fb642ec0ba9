#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

class AssetBundleLoaders;
class AssetFactory;
class Coin;
class EnvironmentConfig;
class GameData;

// How the screen hub and the top bar open the app's dialogs: one opener per dialog, each making a
// fresh dialog per request and showing it (nobody keeps a reference to it). A dialog's own code
// fills its entry when it is linked in; an empty entry opens nothing, so a signal whose dialog is
// not part of the build is heard and otherwise ignored.
//
// One table for the whole run (UIDialogOpeners::table()); tests fill it to watch the requests.
struct UIDialogOpeners {
    // The daily diamond pick's arguments, in the order its init takes them.
    struct PickingGameArgs {
        double bagsToPick = 0;
        std::vector<double> startValues;
        pf::json::Value winningBags;
        double bigDiamondValue = 0;
    };

    // Over the UI asset factory.
    std::function<void(AssetFactory& uiAssets)> welcome;
    std::function<void(const std::shared_ptr<EnvironmentConfig>&)> user;
    std::function<void()> tournament;
    std::function<void()> settings;
    // Added to the pop-up layer as a modal, centred pop-up by the opener itself.
    std::function<void(const std::shared_ptr<AssetBundleLoaders>&, const std::shared_ptr<GameData>&)>
        loadGame;
    std::function<void()> facebookReward;
    // Over the dialogs asset factory.
    std::function<void(AssetFactory& dialogAssets)> bonus;
    std::function<void(AssetFactory& dialogAssets, const PickingGameArgs&)> pickingGame;
    std::function<void(AssetFactory& dialogAssets, const std::shared_ptr<Coin>& offer)> dailyOffer;
    // The top bar's connect button.
    std::function<void()> connectWithFacebook;

    static UIDialogOpeners& table();
    // Tests only: empties every entry.
    static void resetForTests() { table() = UIDialogOpeners{}; }
};

}  // namespace velloran
