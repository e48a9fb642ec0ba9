/*
 * Builds the grid of game tiles once its icon bundle has loaded, and takes everything down again
 * on closing. The constructor wires the loader's signal to init() and
 * SlotSignals::hideGameSelector to close(); show() then puts the pop-up on screen and starts the
 * load, which leads to init(). The flags shown_, iconsCreated_ and closed_ let each of these
 * stages run once and tell close() how far the selector got. The object must be held by a
 * shared_ptr before show() or close() runs, since both call shared_from_this().
 */
#include "components/gameselector/GameSelector.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/GameIconAssets.h"
#include "asset/StringFileAssetDataMap.h"
#include "common/ActionLogger.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/Signals.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/StageClickArea.h"
#include "components/gameselector/GameButton.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScrollContainer.h"
#include "reward/RewardController.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

// Seven games give rows of three, three and one.
constexpr int kTilesPerRow = 3;
// The two shares centre the list vertically: on a stage 1000 high it starts at 75, is 850 high and
// ends at 925, which leaves 75 below.
constexpr double kScrollHeightShare = 0.85;
constexpr double kScrollTopShare = 0.075;

bool listed(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// gameConfig_ is a reference, so a configuration passed in the definition must outlive the
// selector.
GameSelector::GameSelector(Definition definition)
    : def_(std::move(definition)),
      fixedScale_(SizeConfig::UI_SCALE_FACTOR),
      gameConfig_(def_.gameConfig ? *def_.gameConfig : GameConfig::getInstance()) {
    setName("gameSelector");
    iconLoader_ = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(
            GameIconAssets::GAME_ICON_ASSET_NAME, GameIconAssets::GameIconAsset)},
        fixedScale_, iconsLoaded_, StringFileAssetDataMapFactory::createIconAssetDataMap(gameConfig_.games));
    // The slot is filled here, before any loading, and close() later compares it with iconLoader_
    // to decide who destroys the loader.
    if (def_.bundleLoaders) {
        def_.bundleLoaders->setGameIcons(iconLoader_);
    }
    connections_ += iconsLoaded_.addOnce(guard_.whileAlive([this] { init(); }));
    connections_ += SlotSignals::hideGameSelector.add(guard_.whileAlive([this] { close(); }));
    // Without an active runtime there is no click area, so clickArea_ stays null and its later
    // uses check for that. At index 0 it lies behind the grid, which is added on top later.
    if (pf::runtime::Runtime::instance().isActive()) {
        clickArea_ = std::make_shared<StageClickArea>(SlotSignals::hideGameSelector, true);
        addChildAt(clickArea_, 0);
    }
}

GameSelector::~GameSelector() {
    // Revoking the guard first turns callbacks that are already on their way into no-ops before
    // the members go.
    guard_.revoke();
    connections_.disconnectAll();
}

std::shared_ptr<GameSelector> GameSelector::open(std::shared_ptr<AssetBundleLoaders> bundleLoaders,
                                                 std::shared_ptr<AssetFactory> assetFactory) {
    auto selector =
        std::make_shared<GameSelector>(Definition{.bundleLoaders = std::move(bundleLoaders),
                                                  .assetFactory = std::move(assetFactory),
                                                  .rewardHandler = RewardController::getInstance(),
                                                  .gameConfig = nullptr});
    selector->show();
    return selector;
}

void GameSelector::show() {
    if (shown_ || closed_) {
        return;
    }
    shown_ = true;
    pf::ui::PopUpManager::getInstance().addPopUp(shared_from_this(), true, false);
    // The animation has to start before loadAssets(): a load that finishes inside that call runs
    // init(), which stops the animation. Started afterwards, it would stay on over a finished
    // grid.
    if (busyAnimation.addAndPlayCentered) {
        busyAnimation.addAndPlayCentered(
            std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this()));
    }
    // The bundle is embedded and the icon files are stored or fetched: all of it may be done
    // inside this call.
    iconLoader_->loadAssets();
}

void GameSelector::init() {
    if (iconsCreated_ || closed_) {
        return;
    }
    const double stageHeight = SizeConfig::STAGE_HEIGHT;
    const double longSide = SizeConfig::getLongSide();
    scrollArea_ = pf::ui::ScrollContainer::create();
    scrollArea_->setName("gameSelectorScroll");
    scrollArea_->setSize(SizeConfig::STAGE_WIDTH, kScrollHeightShare * stageHeight);
    scrollArea_->setY(kScrollTopShare * stageHeight);
    // Laid out, the grid moves with the scroll position.
    scrollArea_->setLayout(std::make_shared<pf::ui::VerticalLayout>());
    connections_ += scrollArea_->onScrollStart.add(guard_.whileAlive([this] { onScrollStart(); }));
    connections_ += scrollArea_->onScrollEnd.add(guard_.whileAlive([this] { onScrollEnd(); }));

    auto column = std::make_shared<pf::ui::VerticalLayout>();
    column->verticalAlign = pf::ui::VerticalAlign::Top;
    column->gap = 0;
    content_ = pf::ui::LayoutGroup::create(column);
    content_->setName("gameSelectorContent");

    // The row being filled. index counts tiles, not catalogue entries, so a null entry leaves no
    // gap: tiles 0, 1 and 2 share a row and tile 3 opens the next.
    std::shared_ptr<pf::ui::LayoutGroup> row;
    int index = 0;
    for (const std::shared_ptr<GameData>& game : gameConfig_.games) {
        if (!game) continue;
        if (index % kTilesPerRow == 0) {
            auto rowLayout = std::make_shared<pf::ui::HorizontalLayout>();
            rowLayout->horizontalAlign = pf::ui::HorizontalAlign::Center;
            rowLayout->gap = 0;
            row = pf::ui::LayoutGroup::create(rowLayout);
            row->setName("gameSelectorRow");
            // Each row spans the long side and centres its tiles, so an incomplete last row stands
            // in the middle.
            row->setWidth(longSide);
            content_->addChild(row);
        }
        ++index;
        auto tile = std::make_shared<GameButton>(GameButton::Definition{
            .game = game,
            .fixedScale = fixedScale_,
            .assetFactory = def_.assetFactory,
            .iconLoader = iconLoader_,
            .rewardHandler = def_.rewardHandler,
        });
        const std::string& id = game->name();
        // The order sets the priority: a game listed as both new and hot shows NEW, as one
        // catalogue badge is set per tile.
        if (listed(gameConfig_.newGames, id)) {
            tile->setNew();
        } else if (listed(gameConfig_.hotGames, id)) {
            tile->hot();
        } else if (listed(gameConfig_.backGames, id)) {
            tile->back();
        }
        row->addChild(tile);
        // The map sorts by id, so it serves for visiting the tiles; their order on screen comes
        // from the rows.
        gameButtons_[id] = tile;
    }
    scrollArea_->addChild(content_);
    addChild(scrollArea_);
    // The list takes every touch of its view port, which reaches down over GO BACK: the button
    // stands above it (its tap still closes the selector through the click area's signal).
    if (clickArea_ && clickArea_->goBackButton()) {
        addChild(clickArea_->goBackButton());
    }
    // addIcon() needs a loaded icon loader, which holds here because init() is run by the loader's
    // completion signal.
    for (auto& [id, tile] : gameButtons_) {
        tile->addIcon();
    }
    // From here on close() leaves the busy animation alone, as init() stops it itself.
    iconsCreated_ = true;
    DebugConsole::getInstance().debug("GameSelector: " + std::to_string(gameButtons_.size()) +
                                      " games shown");
    if (busyAnimation.stopAndRemove) busyAnimation.stopAndRemove();
}

// With the tiles untouchable, a drag that begins or ends on one does not count as a tap that plays
// or downloads its game.
void GameSelector::onScrollStart() {
    for (auto& [id, tile] : gameButtons_) {
        tile->setTouchable(false);
    }
}

void GameSelector::onScrollEnd() {
    for (auto& [id, tile] : gameButtons_) {
        // The state is worked out anew from each tile, not restored from before the scroll, so a
        // download that ended during the scroll gives its tile back its touches.
        tile->setTouchable(!tile->isDownloading());
    }
}

void GameSelector::close() {
    if (closed_) {
        return;  // GO BACK and the area behind it may both report one tap
    }
    closed_ = true;
    ActionLogger::instance().logAction("close gameselector");
    // Taking the selector out of the pop-up manager and its parent can drop the last outside
    // reference; this one keeps the members valid until the function returns.
    const std::shared_ptr<pf::display::DisplayObject> keep = shared_from_this();
    connections_.disconnectAll();
    // Listeners go first, so that no download event reaches a tile whose pictures are gone, and
    // the pictures go before the loader they came from.
    for (auto& [id, tile] : gameButtons_) {
        tile->stopListening();
        tile->destroyAssets();
    }
    if (!iconsCreated_) {
        // The shared busy animation must survive for the next screen that shows it.
        if (busyAnimation.stopAndRemove) busyAnimation.stopAndRemove();
    }
    pf::ui::PopUpManager& popUps = pf::ui::PopUpManager::getInstance();
    if (popUps.isPopUp(this)) {
        popUps.removePopUp(this);
    }
    if (clickArea_) clickArea_->deactivate();
    // The range 0 to -1 covers all children, and true disposes of them; the pointers reset below
    // would otherwise keep disposed objects.
    removeChildren(0, -1, true);
    gameButtons_.clear();
    scrollArea_.reset();
    content_.reset();
    clickArea_.reset();
    // The game loader destroys the icon loader of the app's slot now that nothing shows its
    // pictures; one that is not there (replaced meanwhile, or no slot) goes here.
    const bool inSlot = def_.bundleLoaders && def_.bundleLoaders->getGameIcons() == iconLoader_;
    Signals::disposeGameIcons.dispatch();
    if (!inSlot) iconLoader_->destroy();
    iconLoader_.reset();
}

}  // namespace velloran
