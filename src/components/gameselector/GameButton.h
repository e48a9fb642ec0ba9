#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/display/Sprite.h"

namespace pf::display {
class ColorMatrixFilter;
class Quad;
}  // namespace pf::display

namespace velloran {

class AlignableLabel;
class AssetBundleLoader;
class AssetFactory;
class GameData;
class IAsset;
class IRewardHandler;
class ImageAsset;

// One tile of the game selector: the game's icon inside a yellow border, a badge star at the
// bottom right (NEW, HOT or BACK from the catalogue, covered by FREE SPIN while the player holds
// free spins for the game), and, for a downloadable game that is not stored, a dark overlay with
// the download picture. A tap plays a stored game (SlotSignals::switchGame, then
// hideGameSelector) or starts the download of one that is not (SlotSignals::preloadGame); while
// it downloads the tile ignores touches and its overlay shrinks toward its bottom edge with the
// progress. A completed download (applied once the app is in the foreground) leaves a plain tile
// that plays the game; a failed one leaves the download tile for a new attempt.
//
// Measures are reference units times the UI scale s. Owned by its selector, which calls
// stopListening() when it closes; after that nothing reaches the tile.
class GameButton : public pf::display::Sprite {
public:
    static constexpr double TOTAL_WIDTH = 272;
    static constexpr double TOTAL_HEIGHT = 206.5;
    static constexpr double OUTER_WIDTH = 244;
    static constexpr double OUTER_HEIGHT = 178.5;
    static constexpr double INNER_WIDTH = 240;
    static constexpr double INNER_HEIGHT = 174.5;
    static constexpr uint32_t BORDER_COLOR = 0xFED546;
    static constexpr double OVERLAY_ALPHA = 0.6;

    static constexpr uint32_t NEW_COLOR = 0xBB102B;
    static constexpr uint32_t HOT_COLOR = 0xFF9900;
    static constexpr uint32_t BACK_COLOR = 0x009900;
    static constexpr uint32_t FREE_SPIN_COLOR = 0x004DA6;

    struct Definition {
        std::shared_ptr<GameData> game;
        double fixedScale = 1;
        // Source of the badge star; none: no badge is drawn.
        std::shared_ptr<AssetFactory> assetFactory;
        // The selector's game-icon loader, loaded before addIcon().
        std::shared_ptr<AssetBundleLoader> iconLoader;
        // None: the player holds no free spins.
        std::shared_ptr<IRewardHandler> rewardHandler;
    };

    explicit GameButton(Definition definition);
    ~GameButton() override;
    GameButton(const GameButton&) = delete;
    GameButton& operator=(const GameButton&) = delete;

    // The overlay and download picture (for a game to download) and the icon; once.
    void addIcon();
    // Catalogue badges, each only while no star is shown.
    void setNew();
    void hot();
    void back();

    // Cuts every listener: a closing selector's tiles react to nothing afterwards.
    void stopListening();
    // Destroys the icon and download picture (before their loader goes).
    void destroyAssets();

    // The tile's own area: the download picture that juts out over its corner takes no room, so
    // that every tile of a row lays out alike.
    pf::display::Rectangle getBounds(const pf::display::DisplayObject* targetSpace) const override;

    const std::string& game() const { return id_; }
    bool needsDownload() const;
    bool isDownloading() const { return downloading_; }
    bool hasIcon() const { return hasIcon_; }
    // The badge text shown ("" without a star), and the remembered catalogue badge.
    std::string starText() const;
    std::optional<uint32_t> starColor() const { return shownColor_; }
    const std::shared_ptr<ImageAsset>& star() const { return star_; }
    const std::shared_ptr<pf::display::Quad>& overlay() const { return overlay_; }
    const std::shared_ptr<IAsset>& downloadPicture() const { return downloadIcon_; }
    const std::shared_ptr<IAsset>& icon() const { return icon_; }

private:
    void onTouch(pf::core::Event& event);
    void onProgress(double progress);
    void onComplete();
    void onFailed();
    void placeDownloadPicture();
    void applyFreeSpinRule();
    void catalogueBadge(uint32_t color, const std::string& text);
    void makeStar();
    void showStar(uint32_t color, const std::string& text);
    void removeStar();

    std::string id_;
    Definition def_;
    double s_;
    std::shared_ptr<pf::display::Quad> hitArea_;
    std::shared_ptr<pf::display::Quad> border_;
    std::shared_ptr<pf::display::Quad> overlay_;
    std::shared_ptr<IAsset> downloadIcon_;
    std::shared_ptr<IAsset> icon_;
    bool hasIcon_ = false;
    bool iconsAdded_ = false;
    bool downloading_ = false;

    std::shared_ptr<ImageAsset> star_;
    std::shared_ptr<AlignableLabel> starLabel_;
    std::optional<uint32_t> shownColor_;
    std::string shownText_;
    // The catalogue badge, kept while FREE SPIN covers it.
    std::optional<uint32_t> starColor_;
    std::string starText_;
    bool freeSpinShown_ = false;

    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
