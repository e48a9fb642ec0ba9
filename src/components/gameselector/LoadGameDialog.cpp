/*
 * Runs the offer of one game as a small state machine: offered, downloading, stored and closed,
 * with onButton() choosing its action by the current state. Two independent sequences meet here,
 * the loading of the icons and the download of the game, and either may finish first; state_ and
 * progress_ let the later one catch up. Listeners are kept in two sets, because those of the
 * download end when the game is stored while those of the button and the icons last until the
 * dialog is destroyed.
 */
#include "components/gameselector/LoadGameDialog.h"

#include <utility>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/GameIconAssets.h"
#include "asset/IAsset.h"
#include "asset/StringFileAssetDataMap.h"
#include "common/ActionLogger.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

constexpr const char* kOffered = "Press DOWNLOAD to start downloading the game!";
constexpr const char* kDownloading = "Downloading...";
constexpr const char* kStored = "Press PLAY to launch the game!";

}  // namespace

LoadGameDialog::LoadGameDialog(std::shared_ptr<GameData> gameData)
    : ActionDialogBase(true, "NEW GAME", "", "DOWNLOAD"), gameData_(std::move(gameData)) {
    setName("loadGameDialog");
    setDescription(kOffered, StyleNames::BOLD_24_FIXED_LIGHT_CENTER);
    button_->setIsEnabled(true);
    buttonConnections_ += button_->onTriggered.add(guard().whileAlive([this] { onButton(); }));
}

LoadGameDialog::~LoadGameDialog() {
    // destroy() does the same work; after it the sets are empty and the pointers null, so this
    // does nothing more.
    buttonConnections_.disconnectAll();
    downloadConnections_.disconnectAll();
    releaseAssets();
}

std::shared_ptr<LoadGameDialog> LoadGameDialog::open(const std::shared_ptr<AssetBundleLoaders>&,
                                                     const std::shared_ptr<GameData>& gameData) {
    if (!gameData) {
        return nullptr;
    }
    auto dialog = std::make_shared<LoadGameDialog>(gameData);
    dialog->show();
    return dialog;
}

std::shared_ptr<LoadGameDialog> LoadGameDialog::openForGame(const std::string& gameId) {
    // An id the catalogue does not know gives null game data, which open() answers with null.
    return open(nullptr, GameConfig::getInstance().getGameData(gameId));
}

// Asked when the button is pressed, not when the dialog opens, so a game stored in between is
// noticed.
bool LoadGameDialog::needsDownload() const {
    return gameData_ && gameData_->type() == GameData::DOWNLOADABLE && !gameData_->isCurrentVersionLoaded();
}

void LoadGameDialog::show() {
    // iconsLoading_ is never reset, so a second show() does not load the icons again.
    if (!iconsLoading_ && gameData_ && !isDestroyed()) {
        iconsLoading_ = true;
        iconLoader_ = std::make_shared<AssetBundleLoader>(
            std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(
                GameIconAssets::GAME_ICON_ASSET_NAME, GameIconAssets::GameIconAsset)},
            SizeConfig::UI_SCALE_FACTOR, iconsLoaded_,
            StringFileAssetDataMapFactory::createIconAssetDataMap({gameData_}));
        // The listener is in place before loadAssets(), which may finish inside the call. It
        // belongs to buttonConnections_ because onStored() clears the download set, and icons that
        // arrive after that must still be shown.
        buttonConnections_ += iconsLoaded_.addOnce(guard().whileAlive([this] { onIconsLoaded(); }));
        iconLoader_->loadAssets();
    }
    ActionDialogBase::show();
}

void LoadGameDialog::onIconsLoaded() {
    if (state_ == State::closed || !iconLoader_) {
        return;
    }
    const double d = fixedScale;
    const double s = SizeConfig::UI_SCALE_FACTOR;
    gameIcon_ =
        iconLoader_->createAssetInterface(GameIconAssets::iconName(gameData_->name()),
                                          GameIconAssets::GAME_ICON_ASSET_NAME, mainContainer_, false, true);
    if (!gameIcon_ || !gameIcon_->sprite()) {
        gameIcon_.reset();
        return;  // no picture: the texts and the button tell the rest
    }
    gameIcon_->add(0, ICON_Y * d);
    const std::shared_ptr<pf::display::Sprite> icon = gameIcon_->sprite();
    icon->setScaleX(ICON_SCALE * s);
    icon->setScaleY(ICON_SCALE * s);
    icon->setPosition(0, ICON_Y * d);
    // Read after scaling, so the overlay gets the height of the icon as displayed.
    iconHeight_ = icon->height();
    // When the download finished before the icons loaded, the plain icon is all that is needed.
    if (state_ != State::stored) {
        loadOverlay_ = pf::display::Quad::create(icon->width(), iconHeight_, 0x000000);
        loadOverlay_->setName("loadOverlay");
        loadOverlay_->setAlpha(OVERLAY_ALPHA);
        // With its pivot on the lower edge the overlay shrinks downwards. An icon at y 20 and 80
        // high puts the pivot at 100; at progress 0.25 the scale is 0.75, and the overlay covers
        // 40 to 100.
        loadOverlay_->setPivotY(iconHeight_);
        loadOverlay_->setPosition(icon->x(), icon->y() + iconHeight_);
        mainContainer_->addChild(loadOverlay_);
        // Progress may have been reported before the overlay existed; this brings it up to the
        // last value.
        applyProgress();
        downloadIconAsset_ = iconLoader_->createAssetInterface(
            GameIconAssets::DOWNLOAD_ICON, GameIconAssets::GAME_ICON_ASSET_NAME, mainContainer_, true, true);
        if (downloadIconAsset_ && downloadIconAsset_->sprite()) {
            downloadIconAsset_->add(icon->width(), icon->y());
        } else {
            downloadIconAsset_.reset();
        }
    }
    invalidate(pf::ui::Invalidation::Layout);
}

// In the stored state the button plays the game; in the offered state it plays or downloads,
// depending on needsDownload(); in the other states it does nothing.
void LoadGameDialog::onButton() {
    if (state_ == State::stored) {
        ActionLogger::instance().logAction("play game " + gameData_->name());
        // The id is copied first because closing may release the dialog; after closeDialog() just
        // this local is used.
        const std::string id = gameData_->name();
        closeDialog();
        SlotSignals::switchGame.dispatch(id);
        return;
    }
    if (state_ != State::offered) {
        return;
    }
    button_->setIsEnabled(false);
    if (!needsDownload()) {
        const std::string id = gameData_ ? gameData_->name() : std::string();
        closeDialog();
        SlotSignals::switchGame.dispatch(id);
        SlotSignals::hideGameSelector.dispatch();
        return;
    }
    // State and listeners are set before preloadGame is dispatched, so that a progress, completion
    // or failure reported during the dispatch is not lost.
    state_ = State::downloading;
    const std::string id = gameData_->name();
    downloadConnections_ += SlotSignals::preloadProgress.add(
        guard().whileAlive([this, id](const std::shared_ptr<GameData>& game, double progress) {
            // The signals serve the downloads of all games, so each listener compares the id with
            // its own.
            if (game && game->name() == id) onProgress(progress);
        }));
    downloadConnections_ += SlotSignals::preloadGameComplete.add(
        guard().whileAlive([this, id](const std::shared_ptr<GameData>& game) {
            if (!game || game->name() != id) return;
            // The change to PLAY waits until the app is active. The waiting call is held in
            // downloadConnections_, so destroying the dialog cancels it.
            downloadConnections_ +=
                pf::runtime::Runtime::instance().runWhenActive(guard().whileAlive([this] { onStored(); }));
        }));
    downloadConnections_ +=
        SlotSignals::preloadGameFailed.add(guard().whileAlive([this, id](const std::string& failed) {
            if (failed == id) closeDialog();
        }));
    ActionLogger::instance().logAction("download game " + id);
    setDescription(kDownloading);
    SlotSignals::preloadGame.dispatch(gameData_);
}

void LoadGameDialog::onProgress(double progress) {
    if (state_ != State::downloading) return;
    progress_ = progress;
    applyProgress();
}

void LoadGameDialog::applyProgress() {
    // Progress runs from 0 to 1: at 0.25 three quarters of the icon's height stay dark, at 1
    // nothing does.
    if (loadOverlay_) loadOverlay_->setScaleY(1 - progress_);
}

void LoadGameDialog::onStored() {
    // A dialog closed while the completion was waiting for the foreground must not turn into PLAY.
    if (state_ != State::downloading) return;
    state_ = State::stored;
    downloadConnections_.disconnectAll();
    button_->setLabel("PLAY");
    button_->setIsEnabled(true);
    setDescription(kStored);
    if (loadOverlay_) {
        loadOverlay_->removeFromParent(true);
        loadOverlay_.reset();
    }
    // The game's icon stays, and so does iconLoader_, which it came from. Both go in
    // releaseAssets().
    if (downloadIconAsset_) {
        downloadIconAsset_->destroy();
        downloadIconAsset_.reset();
    }
}

void LoadGameDialog::closeByButton() {
    closeBy("button");
}

void LoadGameDialog::closeDialog() {
    if (state_ == State::closed) return;
    // Set before the base class runs, so that a nested or repeated close returns at once and late
    // progress is ignored.
    state_ = State::closed;
    ActionDialogBase::closeDialog();
}

void LoadGameDialog::destroy() {
    // Covers a destruction that did not come through closeDialog(). A running download is not
    // stopped; the dialog merely ceases to listen to it.
    state_ = State::closed;
    buttonConnections_.disconnectAll();
    downloadConnections_.disconnectAll();
    releaseAssets();
    ActionDialogBase::destroy();
}

// Pictures are destroyed before their loader. Each pointer is reset, so a second call finds
// nothing to do.
void LoadGameDialog::releaseAssets() {
    if (gameIcon_) {
        gameIcon_->destroy();
        gameIcon_.reset();
    }
    if (downloadIconAsset_) {
        downloadIconAsset_->destroy();
        downloadIconAsset_.reset();
    }
    if (loadOverlay_) {
        loadOverlay_->removeFromParent(true);
        loadOverlay_.reset();
    }
    if (iconLoader_) {
        iconLoader_->destroy();
        iconLoader_.reset();
    }
}

}  // namespace velloran
