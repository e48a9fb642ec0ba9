// The developer bar over the generated sample downloadable games and a built-in style game: when
// it shows, what its pickers list, and how picks, "None" and "Clear" force or free the reels.

#include "components/GaffControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/GameData.h"
#include "common/SizeConfig.h"
#include "games/dynamicgame/DynamicGame.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"
#include "tests/support/FolderLoadUtil.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

// The name is searched for "dev" or "stage" in any letter case and at any place, so "mydevbox"
// passes. "staging" fails because it contains "stagi" and not "stage", and an empty name matches
// neither.
TEST(GaffControlsGateTest, OnlyDevelopmentAndStagingEnvironmentsGetTheBar) {
    struct Case {
        const char* environment;
        bool wanted;
    };
    for (const Case& c : {Case{"Dev", true}, Case{"dev", true}, Case{"STAGE", true}, Case{"Stage-2", true},
                          Case{"staging", false}, Case{"mydevbox", true}, Case{"Prod", false},
                          Case{"Test", false}, Case{"local", false}, Case{"", false}}) {
        EXPECT_EQ(GaffControls::isWanted(c.environment), c.wanted) << c.environment;
    }
}

class GaffControlsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The screen is measured before the bar is created, so that the bar is built against known
        // sizes and not those left by an earlier test.
        SizeConfig::measureScreen(1024, 768, 132);
        // The bar gets a function, not a game. It reads the member anew on each call, so a test
        // changes the game under the bar just by assigning to shown.
        bar = GaffControls::create([this] { return shown; });
        stage->addChild(bar);
    }
    void TearDown() override {
        // Empty when SetUp was skipped or a test used only a built-in game. Otherwise the game
        // needs an explicit destroy() before the last references, here and in shown, are dropped.
        if (downloaded) {
            downloaded->destroy();
            downloaded.reset();
        }
        shown.reset();
        bar.reset();
        EngineTest::TearDown();
    }

    // A stored sample downloadable game, read and started as the game loader starts one.
    std::shared_ptr<DynamicGame> startDownloaded(const char* id, const char* version) {
        // The previous game is destroyed before the next is built, so two downloaded games never
        // run side by side.
        if (downloaded) {
            downloaded->destroy();
        }
        // Cleared first, or the flag left by an earlier game would end the wait below before this
        // one has loaded.
        loaded = false;
        // Both engine types are offered, and the game's own config names the one to build. That
        // lets one helper start a three-reel and a five-reel game alike.
        auto game = std::make_shared<DynamicGame>(DynamicGame::Setup{
            .gameData = std::make_shared<GameData>(id, GameData::DOWNLOADABLE, version, version),
            .gameLoadUtil = std::make_shared<FolderLoadUtil>(contentRoot() / "games" / id / version),
            .configFileName = "config.json",
            .useEncryption = false,
            .configKey = {},
            .engines = {{DynamicConfig::OLD_SCHOOL_ENGINE,
                         [this](const std::string& name, std::shared_ptr<DynamicConfig> config) {
                             return std::make_shared<OldSchoolEngine>(name, config, parts());
                         }},
                        {DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE,
                         [this](const std::string& name, std::shared_ptr<DynamicConfig> config) {
                             return std::make_shared<OldSchoolFiveReelEngine>(name, config, parts());
                         }}},
        });
        game->init(pf::display::Sprite::create(), nullptr);
        // Moves the clock in fixed steps until the game reports itself loaded, at most 60 of them,
        // so a game that cannot load ends in a null result and not in an endless loop.
        for (int i = 0; i < 60 && !loaded; ++i) {
            advance(kStep);
        }
        // Stored before the result is known, so TearDown also destroys a game that did not finish
        // loading.
        downloaded = game;
        shown = game;
        return loaded ? game : nullptr;
    }
    // Needs a started download. The cast is to a reference, so an engine of another type throws
    // std::bad_cast here and does not pass on a null pointer.
    OutcomeCalculator& unit() const {
        return *dynamic_cast<OldSchoolEngine&>(*downloaded->getDisplayObject()).outcomeCalculator();
    }
    // Reel `reel`'s stops over `draws` draws.
    std::set<int32_t> drawn(std::size_t reel, int draws = 30) const {
        std::set<int32_t> stops;
        for (int i = 0; i < draws; ++i) {
            unit().drawStops();
            stops.insert((*unit().reelStops())[reel]);
        }
        return stops;
    }
    // Gives one flag per picker, hidden ones included, so the result always has the bar's full
    // number of entries and can be compared with a whole row.
    std::vector<bool> pickersShown() const {
        std::vector<bool> out;
        for (const auto& picker : bar->pickers()) {
            out.push_back(picker->visible());
        }
        return out;
    }

    std::shared_ptr<GaffControls> bar;
    std::shared_ptr<ISlotMachine> shown;
    std::shared_ptr<DynamicGame> downloaded;
};

TEST_F(GaffControlsTest, ItShowsOverADownloadedGameOnlyWithOnePickerPerReel) {
    // A game built in (not downloaded): its pay table leaves the bar hidden.
    ASSERT_TRUE(start<OldSchoolEngine>(threeReelEngineSample(contentRoot())));
    shown = engine;
    SlotSignals::paytableShown.dispatch();
    EXPECT_FALSE(bar->visible());

    struct Case {
        const char* id;
        const char* version;
        std::vector<bool> pickers;
    };
    // The three-reel game leaves the last two of the five pickers hidden; the five-reel game uses
    // them all.
    for (const Case& c : {Case{"lantern_sevens", "1.0", {true, true, true, false, false}},
                          Case{"coral_tide", "1.1", {true, true, true, true, true}}}) {
        SCOPED_TRACE(c.id);
        const auto game = startDownloaded(c.id, c.version);
        ASSERT_TRUE(game);
        SlotSignals::paytableShown.dispatch();
        EXPECT_TRUE(bar->visible());
        EXPECT_EQ(pickersShown(), c.pickers);
        // "None", then the strip's symbols by name, position by position.
        const ISlotMachine::Strips strips = game->getReelLayouts();
        const auto symbols = game->getConfig()->symbols();
        for (std::size_t r = 0; r < strips.size(); ++r) {
            const auto& items = bar->pickers()[r]->dataProvider()->items();
            // The extra entry is "None". It moves every symbol one place on: item p + 1 carries
            // strip position p, so item 5 means position 4.
            ASSERT_EQ(items.size(), strips[r].size() + 1);
            EXPECT_EQ(items[0]["name"], "None");
            EXPECT_EQ(items[0]["index"], -1);
            for (std::size_t p = 0; p < strips[r].size(); ++p) {
                EXPECT_EQ(items[p + 1]["name"], symbols->get(strips[r][p])->name);
                EXPECT_EQ(items[p + 1]["index"], static_cast<int>(p));
            }
            // Minus one means that nothing is chosen yet, which is a different state from choosing
            // "None" at item 0.
            EXPECT_EQ(bar->pickers()[r]->selectedIndex(), -1);
        }
        SlotSignals::paytableClosed.dispatch();
        EXPECT_FALSE(bar->visible());
    }
}

TEST_F(GaffControlsTest, PicksForceTheirReelsUntilNoneOrClearAndSurviveReopening) {
    ASSERT_TRUE(startDownloaded("lantern_sevens", "1.0"));
    SlotSignals::paytableShown.dispatch();
    const auto& pickers = bar->pickers();
    // Shows first that the reel varies. Otherwise a single stop after the pick would prove nothing
    // about forcing.
    ASSERT_GT(drawn(0).size(), 1u) << "the draw varies by itself";

    pickers[0]->setSelectedIndex(5);  // strip position 4
    pickers[2]->setSelectedIndex(1);  // strip position 0
    EXPECT_EQ(drawn(0), std::set<int32_t>{4});
    EXPECT_EQ(drawn(2), std::set<int32_t>{0});
    EXPECT_GT(drawn(1).size(), 1u) << "an unpicked reel keeps its draw";

    // Closed and opened again over the same game: the choices stand and still hold.
    SlotSignals::paytableClosed.dispatch();
    SlotSignals::paytableShown.dispatch();
    EXPECT_EQ(pickers[0]->selectedIndex(), 5);
    EXPECT_EQ(pickers[2]->selectedIndex(), 1);
    EXPECT_EQ(drawn(0), std::set<int32_t>{4});

    // Frees this reel alone. Reel 2 must keep its forced stop, so the choices are held per reel.
    pickers[0]->setSelectedIndex(0);  // "None"
    EXPECT_GT(drawn(0).size(), 1u);
    EXPECT_EQ(drawn(2), std::set<int32_t>{0});

    // Clear goes back to no selection at all, index -1, and does not select the "None" item. The
    // free draws after it show that the force is lifted as well as the display.
    bar->clearButton()->onTriggered.dispatch();
    EXPECT_EQ(pickers[2]->selectedIndex(), -1);
    EXPECT_GT(drawn(2).size(), 1u);
    for (const auto& picker : pickers) {
        EXPECT_EQ(picker->selectedIndex(), -1);
    }

    // Another game: the bar is filled anew.
    pickers[1]->setSelectedIndex(3);
    // Reopening over the same game kept the choices, so the change of game is what must drop this
    // one.
    ASSERT_TRUE(startDownloaded("coral_tide", "1.1"));
    SlotSignals::paytableShown.dispatch();
    EXPECT_EQ(pickers[1]->selectedIndex(), -1);
    EXPECT_EQ(pickersShown(), (std::vector<bool>{true, true, true, true, true}));
}

}  // namespace
}  // namespace velloran::test
