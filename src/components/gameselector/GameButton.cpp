/*
 * Draws one game's tile and turns a touch on it into a game switch or, while the current version
 * is not loaded, into a download request. The constructor builds the hit area and border, and
 * addIcon() later adds the picture and the download look. Preload signals then drive the overlay
 * and whether the tile can be touched. The star badge has two sources: a catalogue badge, which is
 * remembered, and the free-spin badge, which replaces it for as long as the reward handler reports
 * spins. Positions and sizes are mostly design units multiplied by s_.
 */
#include "components/gameselector/GameButton.h"

#include <numbers>
#include <utility>

#include "asset/AssetBundleLoader.h"
#include "asset/AssetFactory.h"
#include "asset/GameIconAssets.h"
#include "asset/IAsset.h"
#include "asset/ImageAsset.h"
#include "asset/UIAssets.h"
#include "common/ActionLogger.h"
#include "common/GameData.h"
#include "common/SlotSignals.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Touch.h"
#include "platform/runtime/Runtime.h"
#include "reward/IRewardHandler.h"
#include "theme/StyleNames.h"
#include "ui/AlignableLabel.h"

namespace velloran {

namespace {

// Unscaled design units, multiplied by s_ where they are used. The icon starts 2 units further in
// than the border, which leaves a strip of border visible at the left and top.
constexpr double kBorderOffset = 14;
constexpr double kIconOffset = 16;
constexpr double kDownloadPictureX = 244;
constexpr double kDownloadPictureY = 28;
constexpr double kStarMargin = 5;
constexpr double kStarRotationDegrees = -20;

// Takes the asset's picture off the tile and releases it.
void drop(std::shared_ptr<IAsset>& asset) {
    if (!asset) return;
    // The sprite is taken off the tile while the asset still exists, before destroy() is called on
    // it.
    if (const std::shared_ptr<pf::display::Sprite> sprite = asset->sprite()) sprite->removeFromParent();
    asset->destroy();
    asset.reset();
}

}  // namespace

GameButton::GameButton(Definition definition)
    : id_(definition.game ? definition.game->name() : std::string()),
      def_(std::move(definition)),
      s_(def_.fixedScale) {
    setName("gameButton_" + id_);
    hitArea_ = pf::display::Quad::create(TOTAL_WIDTH, TOTAL_HEIGHT, 0x000000);
    hitArea_->setAlpha(0);
    hitArea_->setScaleX(s_);
    hitArea_->setScaleY(s_);
    hitArea_->setName("gameButtonArea");
    addChild(hitArea_);
    border_ = pf::display::Quad::create(OUTER_WIDTH, OUTER_HEIGHT, BORDER_COLOR);
    border_->setPosition(kBorderOffset * s_, kBorderOffset * s_);
    border_->setScaleX(s_);
    border_->setScaleY(s_);
    border_->setName("gameButtonBorder");
    addChild(border_);

    connections_ += addEventListener(pf::display::events::kTouch,
                                     guard_.whileAlive([this](pf::core::Event& event) { onTouch(event); }));
    connections_ += SlotSignals::freespinsUpdated.add(guard_.whileAlive([this] { applyFreeSpinRule(); }));
    // Free spins may already be there when the tile is made, so the rule is applied once without
    // waiting for the first signal.
    applyFreeSpinRule();
}

GameButton::~GameButton() {
    guard_.revoke();
    connections_.disconnectAll();
}

pf::display::Rectangle GameButton::getBounds(const pf::display::DisplayObject* targetSpace) const {
    // Only the hit area counts, so stars, icons and overlays do not change the size that a layout
    // sees.
    return hitArea_->getBounds(targetSpace);
}

bool GameButton::needsDownload() const {
    // Evaluated afresh at each call, so the same touch handler starts the game once the download
    // has made the current version available.
    return def_.game && def_.game->type() == GameData::DOWNLOADABLE && !def_.game->isCurrentVersionLoaded();
}

void GameButton::stopListening() {
    // Ends touches, free-spin updates and download signals together; they are not connected again
    // afterwards.
    connections_.disconnectAll();
}

void GameButton::destroyAssets() {
    // The destructor does not do this itself. A repeated call finds null pointers and does
    // nothing.
    drop(icon_);
    drop(downloadIcon_);
}

// --- icon and download state -------------------------------------------------------------------

void GameButton::addIcon() {
    // Runs once, so the preload slots are not connected twice. Without a loader the tile keeps
    // just its border.
    if (iconsAdded_ || !def_.iconLoader) {
        return;
    }
    iconsAdded_ = true;
    if (needsDownload()) {
        overlay_ = pf::display::Quad::create(OUTER_WIDTH, OUTER_HEIGHT, 0x000000);
        overlay_->setName("downloadOverlay");
        overlay_->setAlpha(OVERLAY_ALPHA);
        // The pivot lies on the lower edge, so lowering scaleY later shrinks the overlay downwards
        // and uncovers the tile from the top.
        overlay_->setPivotY(OUTER_HEIGHT);
        overlay_->setPosition(kBorderOffset * s_, kBorderOffset * s_ + OUTER_HEIGHT * s_);
        overlay_->setScaleX(s_);
        overlay_->setScaleY(s_);
        // Index 0 is the hit area and 1 the border. Inserting at 2 keeps a star added earlier on
        // top; the icon takes index 2 afterwards and pushes the overlay to 3.
        addChildAt(overlay_, 2);
        // No container given: an asset holds its container, and the tile holds its assets.
        downloadIcon_ = def_.iconLoader->createAssetInterface(
            GameIconAssets::DOWNLOAD_ICON, GameIconAssets::GAME_ICON_ASSET_NAME, nullptr, true, true);
        placeDownloadPicture();

        // The preload signals are sent for whichever game is loading, so each slot compares the id
        // with its own before acting.
        connections_ += SlotSignals::preloadProgress.add(
            guard_.whileAlive([this](const std::shared_ptr<GameData>& game, double progress) {
                if (game && game->name() == id_) onProgress(progress);
            }));
        connections_ += SlotSignals::preloadGameComplete.add(
            guard_.whileAlive([this](const std::shared_ptr<GameData>& game) {
                if (!game || game->name() != id_) return;
                // Guarded a second time, because the tile may be gone by the time the runtime runs
                // this.
                connections_ += pf::runtime::Runtime::instance().runWhenActive(
                    guard_.whileAlive([this] { onComplete(); }));
            }));
        connections_ += SlotSignals::preloadGameFailed.add(guard_.whileAlive([this](const std::string& id) {
            if (id == id_) onFailed();
        }));
    }
    icon_ = def_.iconLoader->createAssetInterface(GameIconAssets::iconName(id_),
                                                  GameIconAssets::GAME_ICON_ASSET_NAME, nullptr, false, true);
    if (!icon_ || !icon_->sprite()) {
        icon_.reset();
        return;  // the border alone (and the download look)
    }
    hasIcon_ = true;
    const std::shared_ptr<pf::display::Sprite> sprite = icon_->sprite();
    // Under the overlay and the download picture.
    addChildAt(sprite, 2);
    sprite->setPosition(kIconOffset * s_, kIconOffset * s_);
    sprite->setWidth(INNER_WIDTH * s_);
    sprite->setHeight(INNER_HEIGHT * s_);
}

void GameButton::placeDownloadPicture() {
    // Serves both the first placement and the return of the picture after a failed download. A
    // picture that could not be made is skipped.
    if (!downloadIcon_ || !downloadIcon_->sprite()) {
        return;
    }
    const std::shared_ptr<pf::display::Sprite> picture = downloadIcon_->sprite();
    picture->setPosition(kDownloadPictureX * s_, kDownloadPictureY * s_);
    addChild(picture);
}

void GameButton::onTouch(pf::core::Event& event) {
    const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
    const pf::display::Touch* ended = touches.getTouch(this, pf::display::TouchPhase::Ended);
    if (ended == nullptr || !touchable()) {
        return;
    }
    const pf::display::Point at = ended->getLocation(this);
    // The point is in the tile's own coordinates, where the children are already scaled, so the
    // limits are scaled too: with s_ at 0.5 the right limit is half of TOTAL_WIDTH.
    if (at.x < 0 || at.y < 0 || at.x > TOTAL_WIDTH * s_ || at.y > TOTAL_HEIGHT * s_) {
        return;  // released outside the tile
    }
    if (needsDownload()) {
        ActionLogger::instance().logAction("download game " + id_);
        // Blocked before the request goes out, so a second tap cannot ask again; onComplete() or
        // onFailed() lifts the block.
        setTouchable(false);
        downloading_ = true;
        if (downloadIcon_ && downloadIcon_->sprite()) downloadIcon_->sprite()->removeFromParent();
        SlotSignals::preloadGame.dispatch(def_.game);
        return;
    }
    ActionLogger::instance().logAction("select game " + id_);
    SlotSignals::switchGame.dispatch(id_);
    SlotSignals::hideGameSelector.dispatch();
}

void GameButton::onProgress(double progress) {
    setTouchable(false);
    downloading_ = true;
    // Also for a download started elsewhere (the download dialog).
    if (downloadIcon_ && downloadIcon_->sprite()) downloadIcon_->sprite()->removeFromParent();
    // Progress is taken as a fraction from 0 to 1: at 0.25 the overlay keeps 75% of its height, at
    // 1 it has none.
    if (overlay_) overlay_->setScaleY(s_ * (1 - progress));
}

void GameButton::onComplete() {
    setTouchable(true);
    downloading_ = false;
    // The overlay and the download picture go for good here, whereas onFailed() keeps both for
    // another try.
    if (overlay_) {
        overlay_->removeFromParent(true);
        overlay_.reset();
    }
    drop(downloadIcon_);
}

void GameButton::onFailed() {
    setTouchable(true);
    downloading_ = false;
    // Back to full height, undoing whatever progress was shown, so that the tile again looks like
    // one to download.
    if (overlay_) overlay_->setScaleY(s_);
    placeDownloadPicture();
}

// --- badges ------------------------------------------------------------------------------------

std::string GameButton::starText() const {
    // This is the text on show, which can be the free-spin text, and not the remembered catalogue
    // text in starText_.
    return star_ ? shownText_ : std::string();
}

void GameButton::setNew() {
    catalogueBadge(NEW_COLOR, "NEW");
}

void GameButton::hot() {
    catalogueBadge(HOT_COLOR, "HOT");
}

void GameButton::back() {
    catalogueBadge(BACK_COLOR, "BACK");
}

void GameButton::catalogueBadge(uint32_t color, const std::string& text) {
    // The first star wins: after setNew(), a call to hot() changes nothing.
    if (star_) {
        return;
    }
    showStar(color, text);
    // Remembered only if a star could really be made, so that applyFreeSpinRule() has something to
    // restore.
    if (star_) {
        starColor_ = color;
        starText_ = text;
    }
}

void GameButton::applyFreeSpinRule() {
    const bool freeSpins = def_.rewardHandler && def_.rewardHandler->hasFreespins(id_);
    if (freeSpins) {
        // freeSpinShown_ makes the rule act on changes only. Example: a tile marked "NEW" gains
        // spins, so its star is replaced by "FREE SPIN"; further updates return here; when the
        // spins are used up, "NEW" is put back from starColor_ and starText_.
        if (freeSpinShown_) return;
        removeStar();
        showStar(FREE_SPIN_COLOR, "FREE\nSPIN");
        // Stays false when no star could be made, so the next update tries again.
        freeSpinShown_ = star_ != nullptr;
        return;
    }
    if (!freeSpinShown_) return;
    freeSpinShown_ = false;
    removeStar();
    if (starColor_) showStar(*starColor_, starText_);
}

void GameButton::makeStar() {
    if (star_) {
        if (star_->filter()) star_->filter()->dispose();
        star_->setFilter(std::make_shared<pf::display::ColorMatrixFilter>());
        return;
    }
    if (!def_.assetFactory) {
        return;
    }
    star_ = def_.assetFactory->getImageAsset(UIAssets::GAME_SELECTOR_STAR);
    if (!star_) {
        return;
    }
    star_->setName("gameButtonStar");
    star_->setPosition(TOTAL_WIDTH * s_ - star_->width() - kStarMargin * s_,
                       TOTAL_HEIGHT * s_ - star_->height());
    // showStar() dereferences the filter without a check, so a star must have one from the start.
    star_->setFilter(std::make_shared<pf::display::ColorMatrixFilter>());
    addChild(star_);
    starLabel_ = AlignableLabel::create(StyleNames::BOLD_14_FIXED_WHITE_CENTER);
    starLabel_->setName("gameButtonStarLabel");
    starLabel_->setSize(star_->width(), star_->height());
    // The pivot is the label's centre and is placed on the star's centre, so the tilt turns the
    // text in place; around the default corner it would swing off the star. The angle is converted
    // to radians, -20 degrees being about -0.349.
    starLabel_->setPivotX(star_->width() / 2);
    starLabel_->setPivotY(star_->height() / 2);
    starLabel_->setRotation(kStarRotationDegrees * std::numbers::pi / 180);
    starLabel_->setPosition(star_->x() + star_->width() / 2, star_->y() + star_->height() / 2);
    addChild(starLabel_);
}

void GameButton::showStar(uint32_t color, const std::string& text) {
    makeStar();
    // Without an asset factory or a picture nothing is recorded, and callers detect this by
    // testing star_.
    if (!star_) {
        return;
    }
    star_->filter()->tint(color);
    starLabel_->text(text);
    shownColor_ = color;
    shownText_ = text;
}

void GameButton::removeStar() {
    if (star_) {
        star_->removeFromParent(true);
        star_.reset();
    }
    if (starLabel_) {
        starLabel_->removeFromParent(true);
        starLabel_.reset();
    }
    // Only what is on show is forgotten. starColor_ and starText_ stay, because the catalogue
    // badge may have to come back after the free spins.
    shownColor_.reset();
    shownText_.clear();
}

}  // namespace velloran
