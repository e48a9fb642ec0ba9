#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace pf::ui {
class LayoutGroup;
class ScrollContainer;
}  // namespace pf::ui

namespace velloran {

class AssetBundleLoader;
class AssetBundleLoaders;
class AssetFactory;
class GameButton;
class GameConfig;
class IRewardHandler;
class StageClickArea;

// The full-screen pop-up in which the player picks another game: a vertically scrolling grid of
// GameButton tiles, three to a row, in catalogue order, with NEW, HOT and BACK badges from the
// catalogue lists. It loads the game-icon bundle with the catalogue's icon files (the loader
// becomes the app's gameIcons slot, which the game loader destroys on Signals::disposeGameIcons)
// and shows the busy animation until the icons are in. A touch outside the grid or GO BACK
// closes it (SlotSignals::hideGameSelector), and so does a tap that plays a game. While the player
// scrolls no tile takes touches; a tile whose download runs stays untouchable until it ends.
//
// A new selector is made for every opening (open()); it closes once, however often it is asked,
// and is then disposed: downloads that end afterwards change nothing on it.
class GameSelector : public pf::display::Sprite {
public:
    struct Definition {
        std::shared_ptr<AssetBundleLoaders> bundleLoaders;
        // Source of the badge star.
        std::shared_ptr<AssetFactory> assetFactory;
        // None: no game shows FREE SPIN.
        std::shared_ptr<IRewardHandler> rewardHandler;
        // Null: GameConfig::getInstance().
        GameConfig* gameConfig = nullptr;
    };

    explicit GameSelector(Definition definition);
    ~GameSelector() override;
    GameSelector(const GameSelector&) = delete;
    GameSelector& operator=(const GameSelector&) = delete;

    // The app's shared busy animation, shown while the icons load; the shell installs it (empty:
    // nothing is shown).
    struct BusyAnimation {
        std::function<void(const std::shared_ptr<pf::display::DisplayObjectContainer>& parent)>
            addAndPlayCentered;
        std::function<void()> stopAndRemove;
    };
    inline static BusyAnimation busyAnimation;

    // Makes a selector and shows it: the bottom bar's CHANGE SLOT.
    static std::shared_ptr<GameSelector> open(std::shared_ptr<AssetBundleLoaders> bundleLoaders,
                                              std::shared_ptr<AssetFactory> assetFactory);

    // Starts loading the icons, then adds the selector as a modal pop-up (not centred) with the
    // busy animation.
    void show();
    // Builds the grid; runs when the icons are loaded.
    void init();
    void close();

    bool isClosed() const { return closed_; }
    bool iconsCreated() const { return iconsCreated_; }
    const std::map<std::string, std::shared_ptr<GameButton>>& gameButtons() const { return gameButtons_; }
    // In catalogue order.
    const std::shared_ptr<pf::ui::LayoutGroup>& content() const { return content_; }
    const std::shared_ptr<pf::ui::ScrollContainer>& scrollArea() const { return scrollArea_; }
    const std::shared_ptr<StageClickArea>& clickArea() const { return clickArea_; }
    const std::shared_ptr<AssetBundleLoader>& iconLoader() const { return iconLoader_; }

private:
    void onScrollStart();
    void onScrollEnd();

    Definition def_;
    double fixedScale_;
    GameConfig& gameConfig_;
    // Declared before the loader that points at it.
    pf::core::Signal<> iconsLoaded_;
    std::shared_ptr<AssetBundleLoader> iconLoader_;
    std::shared_ptr<StageClickArea> clickArea_;
    std::shared_ptr<pf::ui::ScrollContainer> scrollArea_;
    std::shared_ptr<pf::ui::LayoutGroup> content_;
    std::map<std::string, std::shared_ptr<GameButton>> gameButtons_;
    bool iconsCreated_ = false;
    bool shown_ = false;
    bool closed_ = false;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
