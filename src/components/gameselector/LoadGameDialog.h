#pragma once

#include <memory>
#include <string>

#include "components/ActionDialogBase.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace pf::display {
class Quad;
}

namespace velloran {

class AssetBundleLoader;
class AssetBundleLoaders;
class GameData;
class IAsset;

// The offer of a game that is not stored: "NEW GAME" with the game's icon and DOWNLOAD. DOWNLOAD
// starts the download (SlotSignals::preloadGame) and the icon's dark overlay shrinks with its
// progress; once the game is stored (applied in the foreground) the button becomes PLAY, which
// switches to the game. A game stored meanwhile, or one that needs no download, is started by
// DOWNLOAD at once. A failed download closes the dialog (the download shows its own alert); the
// close button closes it at any time, and a download that runs then goes on without it.
//
// The icon and the download picture come from an icon loader of the dialog's own (the app's
// shared one may not exist, or may be destroyed while the dialog is open); until it has loaded,
// or when the game has no icon, the dialog shows no picture. Made anew for every offer.
class LoadGameDialog : public ActionDialogBase {
public:
    enum class State { offered, downloading, stored, closed };

    static constexpr double ICON_SCALE = 0.4;
    static constexpr double ICON_Y = 20;
    static constexpr double OVERLAY_ALPHA = 0.4;

    explicit LoadGameDialog(std::shared_ptr<GameData> gameData);
    ~LoadGameDialog() override;

    // Makes the dialog for that game and shows it (the screen hub's opener); null for no game.
    static std::shared_ptr<LoadGameDialog> open(const std::shared_ptr<AssetBundleLoaders>& bundleLoaders,
                                                const std::shared_ptr<GameData>& gameData);
    // The same for a game of the catalogue named by its id (a launch link); null when the
    // catalogue has no such game.
    static std::shared_ptr<LoadGameDialog> openForGame(const std::string& gameId);

    void show() override;

    State state() const { return state_; }
    const std::shared_ptr<GameData>& gameData() const { return gameData_; }
    const std::shared_ptr<IAsset>& gameIcon() const { return gameIcon_; }
    const std::shared_ptr<pf::display::Quad>& loadOverlay() const { return loadOverlay_; }
    const std::shared_ptr<IAsset>& downloadIconAsset() const { return downloadIconAsset_; }
    // The progress last applied to the overlay (0 before the download).
    double progress() const { return progress_; }

    // Closes the dialog as its close button does.
    void closeByButton();

protected:
    void closeDialog() override;
    void destroy() override;

private:
    bool needsDownload() const;
    void onIconsLoaded();
    void onButton();
    void onProgress(double progress);
    void onStored();
    void applyProgress();
    void releaseAssets();

    std::shared_ptr<GameData> gameData_;
    State state_ = State::offered;
    double progress_ = 0;
    pf::core::Signal<> iconsLoaded_;
    std::shared_ptr<AssetBundleLoader> iconLoader_;
    std::shared_ptr<IAsset> gameIcon_;
    std::shared_ptr<pf::display::Quad> loadOverlay_;
    std::shared_ptr<IAsset> downloadIconAsset_;
    double iconHeight_ = 0;
    bool iconsLoading_ = false;
    pf::core::ConnectionSet buttonConnections_;
    pf::core::ConnectionSet downloadConnections_;
};

}  // namespace velloran
