// The game selector and its tiles on a real stage: the grid, the badges, the download on a tile
// and the closing.

#include "components/gameselector/GameSelector.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset/IAsset.h"
#include "asset/ImageAsset.h"
#include "common/SizeConfig.h"
#include "components/gameselector/GameButton.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScrollContainer.h"
#include "tests/src/components/gameselector/GameSelectorTestSupport.h"

namespace velloran::test {
namespace {

// Opens a selector over the catalogue a test has prepared. The order matters: catalogue(), the
// badge lists and the first rewards are set before openSelector(), because the tiles are built
// from them during the opening.
class SelectorTest : public GameSelectorTest {
protected:
    std::shared_ptr<GameSelector> openSelector() {
        auto selector =
            std::make_shared<GameSelector>(GameSelector::Definition{.bundleLoaders = bundleLoaders,
                                                                    .assetFactory = uiFactory,
                                                                    .rewardHandler = rewards,
                                                                    .gameConfig = nullptr});
        selector->show();
        // The icons arrive asynchronously, so the helper waits until they are created. Only then
        // can tests rely on gameButtons().
        EXPECT_TRUE(settle([&] { return selector->iconsCreated(); }));
        return selector;
    }
    std::shared_ptr<GameButton> tile(const GameSelector& selector, const std::string& id) {
        // at() throws for an id that has no tile instead of returning null. Closing the selector
        // empties this map, so a test that needs a tile afterwards has to fetch it first.
        return selector.gameButtons().at(id);
    }
    void tapTile(const GameButton& button) {
        frame();
        // The middle is worked out from the tile's nominal size times the UI scale and mapped to
        // the stage. The tap then goes through the stage's own hit test, so a tile that is not
        // touchable really misses it.
        const pf::display::Point middle =
            button.localToGlobal({GameButton::TOTAL_WIDTH * SizeConfig::UI_SCALE_FACTOR / 2,
                                  GameButton::TOTAL_HEIGHT * SizeConfig::UI_SCALE_FACTOR / 2});
        stage->tap(middle.x, middle.y);
    }

    // The selector shares this object, so a test can change the list of free-spin games while the
    // selector is open and then dispatch freespinsUpdated.
    std::shared_ptr<ScriptedRewards> rewards = std::make_shared<ScriptedRewards>();
};

TEST_F(SelectorTest, EightGamesMakeRowsOfThreeThreeAndTwoEachCentredOnTheLongSide) {
    // Eight tiles at three to a row give 3 + 3 + 2, so the last row is the one that shows whether
    // a short row is centred as well.
    catalogue({builtIn("osmultistep"), builtIn("noble_hues"), builtIn("grey_jasper"),
               builtIn("violet_garnets"), builtIn("osbigsix"), builtIn("ember_rush"),
               builtIn("os_velloran_2x"), downloadable("coral_tide")});
    auto selector = openSelector();
    ASSERT_TRUE(pf::ui::PopUpManager::getInstance().isPopUp(selector.get()));
    EXPECT_EQ(bundleLoaders->getGameIcons(), selector->iconLoader())
        << "the selector fills the app's icon slot";
    const auto& rows = selector->content()->children();
    ASSERT_EQ(rows.size(), 3u);
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const double longSide = SizeConfig::getLongSide();
    std::vector<int> perRow;
    for (const auto& row : rows) {
        const auto* group = dynamic_cast<const pf::ui::LayoutGroup*>(row.get());
        ASSERT_NE(group, nullptr);
        perRow.push_back(group->numChildren());
        EXPECT_DOUBLE_EQ(group->width(), longSide);
        const double rowWidth = group->numChildren() * GameButton::TOTAL_WIDTH * s;
        // Half of the space left over stands before the first tile. On a long side of 1000 with
        // tiles 300 wide, a row of two would start at (1000 - 600) / 2 = 200. A row wider than the
        // long side starts at 0 and not at a negative position.
        EXPECT_NEAR(group->getChildAt(0)->x(), std::max(0.0, (longSide - rowWidth) / 2), 1) << "centred";
    }
    EXPECT_EQ(perRow, (std::vector<int>{3, 3, 2}));
    // The download picture over a tile's corner takes no room in its row.
    ASSERT_TRUE(tile(*selector, "coral_tide")->downloadPicture());
    for (const auto& [id, button] : selector->gameButtons()) {
        EXPECT_DOUBLE_EQ(button->width(), GameButton::TOTAL_WIDTH * s) << id;
    }
    EXPECT_TRUE(tile(*selector, "noble_hues")->hasIcon()) << "a built-in game shows its stored thumbnail";
    // The grid moves with the scroll position.
    const double top = tile(*selector, "osmultistep")->localToGlobal({0, 0}).y;
    // If the list had nothing to scroll, the comparison below would hold without any movement, so
    // this is asserted first.
    ASSERT_GT(selector->scrollArea()->maxVerticalScrollPosition(), 0);
    selector->scrollArea()->setVerticalScrollPosition(selector->scrollArea()->maxVerticalScrollPosition());
    frame();
    // Scrolling down moves the content up, so the tile's stage position falls by the full scroll
    // distance.
    EXPECT_NEAR(tile(*selector, "osmultistep")->localToGlobal({0, 0}).y,
                top - selector->scrollArea()->maxVerticalScrollPosition(), 1);
    selector->close();
}

// The catalogue badges: NEW before HOT before BACK.
TEST_F(SelectorTest, ABadgeComesFromTheFirstListThatNamesTheGame) {
    catalogue({builtIn("noble_hues"), builtIn("grey_jasper"), builtIn("violet_garnets"), builtIn("prism")});
    GameConfig& config = GameConfig::getInstance();
    config.newGames = {"noble_hues"};
    // noble_hues stands in the new and the hot list, and grey_jasper in the hot and the back list,
    // so these two prove the order. violet_garnets is in one list only, and prism is in none and
    // must have neither text nor colour.
    config.hotGames = {"noble_hues", "grey_jasper"};
    config.backGames = {"grey_jasper", "violet_garnets"};
    auto selector = openSelector();
    struct Row {
        const char* id;
        std::string text;
        std::optional<uint32_t> color;
    };
    for (const Row& row :
         {Row{"noble_hues", "NEW", GameButton::NEW_COLOR}, Row{"grey_jasper", "HOT", GameButton::HOT_COLOR},
          Row{"violet_garnets", "BACK", GameButton::BACK_COLOR}, Row{"prism", "", std::nullopt}}) {
        EXPECT_EQ(tile(*selector, row.id)->starText(), row.text) << row.id;
        EXPECT_EQ(tile(*selector, row.id)->starColor(), row.color) << row.id;
    }
}

TEST_F(SelectorTest, FreeSpinsCoverTheCatalogueBadgeWhileTheyLast) {
    catalogue({builtIn("noble_hues"), builtIn("grey_jasper")});
    GameConfig::getInstance().newGames = {"noble_hues"};
    GameConfig::getInstance().hotGames = {"grey_jasper"};
    rewards->games = {"noble_hues"};
    auto selector = openSelector();
    // Free spins at the opening: no catalogue badge is set under them, so none comes back.
    EXPECT_EQ(tile(*selector, "noble_hues")->starText(), "FREE\nSPIN");
    EXPECT_EQ(tile(*selector, "noble_hues")->starColor(), GameButton::FREE_SPIN_COLOR);
    EXPECT_EQ(tile(*selector, "grey_jasper")->starText(), "HOT");

    // The free spins pass from one tile to the other. The signal makes the open tiles ask the
    // reward handler again: noble_hues is left without a star, while grey_jasper covers the HOT
    // badge it got at the opening.
    rewards->games = {"grey_jasper"};
    SlotSignals::freespinsUpdated.dispatch();
    EXPECT_EQ(tile(*selector, "noble_hues")->starText(), "");
    EXPECT_EQ(tile(*selector, "noble_hues")->star(), nullptr);
    EXPECT_EQ(tile(*selector, "grey_jasper")->starText(), "FREE\nSPIN");

    // With no free spins left, grey_jasper has to recover both text and colour from what it kept
    // under the cover.
    rewards->games.clear();
    SlotSignals::freespinsUpdated.dispatch();
    EXPECT_EQ(tile(*selector, "grey_jasper")->starText(), "HOT") << "the catalogue badge comes back";
    EXPECT_EQ(tile(*selector, "grey_jasper")->starColor(), GameButton::HOT_COLOR);
    selector->close();
}

TEST_F(SelectorTest, GoBackTakesItsTapOverAListLongerThanTheView) {
    // Twelve titles fill four rows, more than the view shows: the list's view port, which takes
    // every touch inside it, reaches down over GO BACK.
    std::vector<std::shared_ptr<GameData>> games;
    for (const char* id : {"osmultistep", "noble_hues", "grey_jasper", "violet_garnets", "osbigsix",
                           "ember_rush", "os_velloran_2x", "prism"}) {
        games.push_back(builtIn(id));
    }
    for (const char* id : {"coral_tide", "dragon_vault", "lantern_sevens", "sample_slot"}) {
        games.push_back(downloadable(id));
    }
    catalogue(games);
    auto selector = openSelector();
    const auto button = selector->getChildByName("goBackButton");
    ASSERT_NE(button, nullptr) << "GO BACK stands among the selector's own children, above the list";
    frame();
    // The tap is aimed at the middle of the button in stage coordinates and goes through the
    // stage, so whatever lies on top at that point receives it.
    const pf::display::Point middle = button->localToGlobal({button->width() / 2, button->height() / 2});
    stage->tap(middle.x, middle.y);
    EXPECT_TRUE(selector->isClosed()) << "a tap on GO BACK reaches it, not the list under it";
    // After a successful tap this is a second close and changes nothing. If the tap missed, it
    // still takes the selector off the stage.
    selector->close();
}

TEST_F(SelectorTest, ATapOnAStoredGamePlaysItAndClosesTheSelectorOnce) {
    // The second argument marks the downloadable game as already stored, so a tap on it plays at
    // once and starts no download.
    catalogue({builtIn("noble_hues"), downloadable("coral_tide", true)});
    auto selector = openSelector();
    // Signals sent during the opening are dropped, so the list below holds only what the tap
    // caused.
    sent.clear();
    tapTile(*tile(*selector, "coral_tide"));
    // The order is part of the check: the game is switched first, then the selector hides, and its
    // icons are released last.
    EXPECT_EQ(sent,
              (std::vector<std::string>{"switchGame coral_tide", "hideGameSelector", "disposeGameIcons"}));
    EXPECT_TRUE(selector->isClosed());
    EXPECT_FALSE(pf::ui::PopUpManager::getInstance().isPopUp(selector.get()));
    EXPECT_EQ(actions(), (std::vector<std::string>{"select game coral_tide", "close gameselector"}));
    // GO BACK and the area behind it may both report: the second close does nothing.
    SlotSignals::hideGameSelector.dispatch();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "disposeGameIcons"), 1);
    EXPECT_EQ(selector->numChildren(), 0);
}

TEST_F(SelectorTest, ADownloadingTileIgnoresTouchesAlsoAfterAScrollAndFollowsTheDownload) {
    catalogue({builtIn("noble_hues"), downloadable("coral_tide"), downloadable("lantern_sevens")});
    auto selector = openSelector();
    const auto coral = tile(*selector, "coral_tide");
    const auto noble = tile(*selector, "noble_hues");
    ASSERT_TRUE(coral->needsDownload());
    ASSERT_TRUE(coral->overlay());
    ASSERT_TRUE(coral->downloadPicture());
    EXPECT_FALSE(noble->overlay());
    // A tile waiting for its download is covered by an overlay at full height, which is a scaleY
    // equal to the UI scale. Progress shortens the overlay from there.
    const double s = SizeConfig::UI_SCALE_FACTOR;
    sent.clear();

    tapTile(*coral);
    EXPECT_EQ(sent, std::vector<std::string>{"preloadGame coral_tide"});
    EXPECT_EQ(actions(), std::vector<std::string>{"download game coral_tide"});
    EXPECT_FALSE(coral->touchable());
    EXPECT_EQ(coral->downloadPicture()->sprite()->parent(), nullptr) << "the download picture is taken off";
    tapTile(*coral);
    EXPECT_EQ(sent.size(), 1u) << "a second tap starts nothing";

    // Scrolling makes the tiles untouchable for its duration. The end of the scroll must give
    // touch back only to tiles that are not downloading, or a scroll would make a second tap on
    // coral_tide possible.
    selector->scrollArea()->onScrollStart.dispatch();
    EXPECT_FALSE(noble->touchable());
    selector->scrollArea()->onScrollEnd.dispatch();
    EXPECT_TRUE(noble->touchable());
    EXPECT_FALSE(coral->touchable()) << "still downloading";

    SlotSignals::preloadProgress.dispatch(downloadable("lantern_sevens"), 0.7);
    EXPECT_DOUBLE_EQ(coral->overlay()->scaleY(), s) << "another game's progress";
    // The overlay shows the part still missing: at progress 0.4 it keeps 1 - 0.4 = 0.6 of its full
    // height.
    SlotSignals::preloadProgress.dispatch(GameConfig::getInstance().getGameData("coral_tide"), 0.4);
    EXPECT_DOUBLE_EQ(coral->overlay()->scaleY(), s * 0.6);

    // A failure puts the tile back as it was before the tap, with touch, a full overlay and the
    // picture, so the same tile can start again.
    SlotSignals::preloadGameFailed.dispatch("coral_tide");
    EXPECT_TRUE(coral->touchable());
    EXPECT_DOUBLE_EQ(coral->overlay()->scaleY(), s);
    EXPECT_EQ(coral->downloadPicture()->sprite()->parent(), coral.get()) << "ready for a new attempt";

    tapTile(*coral);
    // The loaded version is recorded in the catalogue's own game data before the completion is
    // announced, so the game counts as stored when the tile hears the signal. The overlay and
    // picture then go for good, and the next tap plays the game.
    GameConfig::getInstance().getGameData("coral_tide")->setLoadedVersion("1.0");
    SlotSignals::preloadGameComplete.dispatch(GameConfig::getInstance().getGameData("coral_tide"));
    EXPECT_TRUE(coral->touchable());
    EXPECT_EQ(coral->overlay(), nullptr);
    EXPECT_EQ(coral->downloadPicture(), nullptr);
    sent.clear();
    tapTile(*coral);
    EXPECT_EQ(sent,
              (std::vector<std::string>{"switchGame coral_tide", "hideGameSelector", "disposeGameIcons"}));
}

TEST_F(SelectorTest, ADownloadEndingAfterTheSelectorClosedChangesNothing) {
    catalogue({builtIn("noble_hues"), downloadable("coral_tide")});
    auto selector = openSelector();
    // This pointer keeps the tile alive after the close, when the selector no longer lists it.
    const auto coral = tile(*selector, "coral_tide");
    tapTile(*coral);
    SlotSignals::hideGameSelector.dispatch();
    ASSERT_TRUE(selector->isClosed());
    // The close may or may not leave the overlay in place, so -1 stands for none. The same
    // expression is evaluated after the signals, and the test asks only that the two results
    // agree.
    const double scale = coral->overlay() ? coral->overlay()->scaleY() : -1;
    SlotSignals::preloadProgress.dispatch(GameConfig::getInstance().getGameData("coral_tide"), 0.7);
    SlotSignals::preloadGameComplete.dispatch(GameConfig::getInstance().getGameData("coral_tide"));
    // On an open selector the completion signal makes the tile touchable again. That it stays
    // untouchable here shows that the tile no longer listens.
    EXPECT_FALSE(coral->touchable());
    EXPECT_EQ(coral->overlay() ? coral->overlay()->scaleY() : -1, scale);
    EXPECT_TRUE(selector->gameButtons().empty());
    frame();
}

TEST_F(SelectorTest, ClosingBeforeTheIconsAreInLeavesTheBusyAnimationToOthers) {
    catalogue({builtIn("noble_hues"), downloadable("coral_tide")});
    int busyShown = 0;
    int busyRemoved = 0;
    // The busy animation is a static pair of hooks, and these lambdas refer to local counters.
    // They must be cleared before the test returns, or a later selector would call into variables
    // that are gone.
    GameSelector::busyAnimation = {
        .addAndPlayCentered =
            [&](const std::shared_ptr<pf::display::DisplayObjectContainer>&) { ++busyShown; },
        .stopAndRemove = [&] { ++busyRemoved; }};
    // The selector is built directly because openSelector() would wait for the icons, and this
    // test has to close before they arrive.
    auto selector = std::make_shared<GameSelector>(GameSelector::Definition{.bundleLoaders = bundleLoaders,
                                                                            .assetFactory = uiFactory,
                                                                            .rewardHandler = nullptr,
                                                                            .gameConfig = nullptr});
    selector->show();
    ASSERT_FALSE(selector->iconsCreated()) << "the downloadable game's icon is still on its way";
    EXPECT_EQ(busyShown, 1);
    selector->close();
    // The close itself has to take the animation off, since the icons that would normally end the
    // wait are still on their way.
    EXPECT_EQ(busyRemoved, 1);
    // The test waits until no request is in flight. Checked any earlier, iconsCreated() would be
    // false simply because the icons had not arrived yet.
    settle([] { return pf::net::HttpClient::instance().inFlight() == 0; });
    EXPECT_FALSE(selector->iconsCreated()) << "the late icons build nothing";
    GameSelector::busyAnimation = {};
}

}  // namespace
}  // namespace velloran::test
