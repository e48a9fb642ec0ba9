/*
 * Builds the top banner on a test stage, from a sample definition and from the definitions of
 * downloadable games, and checks what it lays out and how it reacts. A banner is constructed first
 * and builds itself on a later frame, so a test makes it, advances the clocks and only then looks
 * at its clips, lights and background pieces. After that it is driven by direct calls such as
 * play, playWinAction and reset, or by reel signals sent through the shared hub. The fixture
 * listens to the same hub and logs the banner's announcements in order. Clocks and runtime are
 * process-wide, so they are put back around the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "asset/Asset.h"
#include "asset/GameSymbol.h"
#include "common/GameData.h"
#include "common/SizeConfig.h"
#include "common/animator/Animator.h"
#include "common/animator/Light.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/Symbol.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/common/topbanner/features/BrightnessAnimator.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/IGameLoadUtil.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/Armature.h"
#include "platform/skel/WorldClock.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/support/FolderLoadUtil.h"
#include "tests/support/SampleBannerConfig.h"

namespace velloran::test {
namespace {

class TopBannerTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to leave by
        // itself before it uses a stage that may not be there.
        if (IsSkipped()) {
            return;
        }
        // A runtime left in the background by an earlier test would keep the banner from building,
        // and armatures left on the world clock would go on being advanced.
        pf::runtime::Runtime::resetInstance();
        pf::skel::WorldClock::main().clear();
        config = threeReelBanner(VELLORAN_TEST_BUNDLES_DIR);
        background = pf::display::Sprite::create();
        stage->addChild(background);
        // The listeners are connected before a banner exists, so nothing it announces while
        // building is missed. They capture the fixture and are cut off in TearDown.
        connections += hub.topBannerLoaded.add([this](const std::shared_ptr<ITopBanner>& banner) {
            log.push_back("loaded");
            loadedBanner = banner;
        });
        connections += hub.topBannerClipUsedInFeature.add(
            [this](const std::shared_ptr<TopBannerClip>& clip, const std::shared_ptr<GameSymbol>& symbol) {
                log.push_back("used " + clip->resourceName);
                usedSymbol = symbol;
            });
    }
    void TearDown() override {
        // The banner is destroyed while the hub, the stage and the clocks it works with are still
        // in place. The handles the listeners stored are dropped next, as they would keep the
        // banner and its symbol alive.
        if (banner) {
            banner->destroy();
        }
        banner.reset();
        loadedBanner.reset();
        usedSymbol.reset();
        connections.disconnectAll();
        pf::skel::WorldClock::main().clear();
        pf::runtime::Runtime::resetInstance();
        AssetLoaderTest<StageTest>::TearDown();
    }

    // Constructs the banner over the current config and puts it on the stage, but does not wait
    // for the build. Changes to the config must come before this call, and a banner made earlier
    // must be destroyed first, since its handle is overwritten.
    std::shared_ptr<DynamicTopBanner> make() {
        banner = std::make_shared<DynamicTopBanner>(config, background, hub, 1.0);
        stage->addChild(banner);
        return banner;
    }
    // Moves both clocks in equal steps, so that frame callbacks and armatures stay together. The
    // small margin stops rounding in the sum from adding a step: 0.2 s at 1/60 s is meant to be 12
    // steps.
    static void advance(double seconds, double step = 1.0 / 60) {
        for (double done = 0; done < seconds - 1e-9; done += step) {
            pf::anim::FrameClock::main().advanceTime(step);
            pf::skel::WorldClock::main().advanceTime(step);
        }
    }
    static double topBar() { return SizeConfig::TOP_BAR_HEIGHT * SizeConfig::UI_SCALE_FACTOR; }

    // A centre line whose cells hold symbols of these indexes.
    ReelLine line(const std::vector<int32_t>& indexes) {
        // The line refers to cells and symbols stored in the fixture, so each call ends the life
        // of those behind the line before it. A line has to be used before the next one is made.
        symbols.clear();
        cells.clear();
        pointers.clear();
        for (const int32_t index : indexes) {
            symbols.push_back(std::make_unique<Symbol>(100, 100, "s", "reels", index));
        }
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            cells.push_back(ReelCell{.row = 2, .col = static_cast<int32_t>(i), .symbol = symbols[i].get()});
        }
        // Addresses are taken only once the cells are complete, because a growing vector may move
        // its elements and leave earlier pointers dangling.
        for (auto& cell : cells) {
            pointers.push_back(&cell);
        }
        return ReelLine(pointers);
    }
    // A key without an animator counts as not running. The banner must be built, as the map of
    // symbol animators is used without a check.
    bool symbolAnimatorRunning(const std::string& key) const {
        const auto animator = banner->getSymbolCodeAnimations()->get(key);
        return animator && animator->isRunning();
    }

    std::shared_ptr<SampleBannerConfig> config;
    std::shared_ptr<pf::display::Sprite> background;
    SlotMachineSignals hub;
    std::shared_ptr<DynamicTopBanner> banner;
    std::shared_ptr<ITopBanner> loadedBanner;
    std::shared_ptr<GameSymbol> usedSymbol;
    std::vector<std::string> log;
    pf::core::ConnectionSet connections;
    std::vector<std::unique_ptr<Symbol>> symbols;
    std::vector<ReelCell> cells;
    std::vector<ReelCell*> pointers;
};

TEST_F(TopBannerTest, BuildsFromTheDefinitionAndAnnouncesItselfOnce) {
    make();
    // Construction alone builds nothing; the build waits for the clock to move.
    EXPECT_FALSE(banner->isBuilt());
    advance(0.2);
    ASSERT_TRUE(banner->isBuilt());
    EXPECT_EQ(log, (std::vector<std::string>{"used logo", "loaded"}));
    EXPECT_EQ(loadedBanner.get(), static_cast<ITopBanner*>(banner.get()));
    // More frames must not build or announce again, so the log stays at its two entries.
    advance(0.5);
    EXPECT_EQ(log.size(), 2u);

    // The colour band lies under everything, the mask is the top-bar strip.
    const double h = topBar();
    EXPECT_EQ(banner->getChildAt(0), banner->getTopBannerBgColorClip());
    ASSERT_TRUE(banner->clipRect());
    EXPECT_DOUBLE_EQ(banner->clipRect()->height, h);

    // The logo first, at whole units of its shares, as high as its share of the top bar.
    const auto& clips = banner->getAnimations();
    ASSERT_GE(clips.size(), 2u);
    const auto logo = clips.front();
    EXPECT_EQ(usedSymbol, logo);
    // Positions are cut to whole units, not rounded, so the expected values go through trunc as
    // well.
    EXPECT_EQ(logo->sprite()->x(), std::trunc(SizeConfig::GAME_WIDTH * 0.3));
    EXPECT_EQ(logo->sprite()->y(), std::trunc(h * 0.05));
    EXPECT_NEAR(logo->sprite()->height(), h * 0.7, 0.5);

    // The tiled row repeats from x 0 to the long side, in rows from h x 0.8 down to the top bar's end;
    // every row starts again at x 0.
    const double rowY = std::trunc(h * 0.8);
    // The clips after the logo are copies of one tiled clip. Those at the first row's height are
    // counted and must move steadily right; the count then serves to show that the later rows are
    // complete.
    std::size_t firstRow = 0;
    double lastX = -1;
    for (std::size_t i = 1; i < clips.size(); ++i) {
        const auto& copy = *clips[i]->sprite();
        EXPECT_GE(copy.y(), rowY);
        EXPECT_LT(copy.y(), h);
        if (copy.y() == rowY) {
            EXPECT_GT(copy.x(), lastX);
            lastX = copy.x();
            ++firstRow;
        } else if (copy.x() == 0) {
            EXPECT_GT(copy.y(), rowY);
        }
    }
    EXPECT_EQ(clips[1]->sprite()->x(), 0);
    // The last copy has to begin before the long side and reach it with its right edge, with one
    // unit of slack for the fitted width. Together this means neither a gap at the end nor a copy
    // too many.
    EXPECT_LT(lastX, SizeConfig::getLongSide());
    EXPECT_GE(lastX + clips[1]->sprite()->width(), SizeConfig::getLongSide() - 1);
    EXPECT_GT(firstRow, 1u);
    // Rows of equal length make the number of copies a whole multiple of the first row.
    EXPECT_EQ((clips.size() - 1) % firstRow, 0u);

    // Only the logo drives lights in code; its symbol lights follow the symbol entries.
    ASSERT_EQ(banner->getCodeAnimations().size(), 1u);
    EXPECT_EQ(banner->getCodeAnimations()[0]->displayObjects().size(), 8u);
    ASSERT_TRUE(banner->getSymbolCodeAnimations());
    EXPECT_EQ(banner->getSymbolCodeAnimations()->get("hit3")->displayObjects().size(), 3u);
    EXPECT_EQ(banner->getDownLightList().size(), 11u);

    // Background: the gradient, then tiles over the whole game area.
    const auto& pieces = banner->getAssets();
    ASSERT_FALSE(pieces.empty());
    // Tiles of 48 are laid 47 apart before scaling, so neighbours overlap by one and no seam
    // shows. At a scale of 1, a side of 1000 would take 22 columns, as 1000 / 47 is about 21.3 and
    // a part of a tile needs a whole one.
    const double step = (48 - 1) * banner->getAssetScale();
    const auto columns = static_cast<std::size_t>(std::ceil(SizeConfig::getLongSide() / step));
    const auto rows = static_cast<std::size_t>(std::ceil(SizeConfig::getShortSide() / step));
    std::size_t bgTiles = 0;
    // The banner's pieces lie in two containers, so only those placed on the background are
    // counted here: one gradient and the grid of tiles.
    for (const auto& piece : pieces) {
        bgTiles += piece->container() == background ? 1 : 0;
    }
    EXPECT_EQ(bgTiles, 1 + columns * rows);
}

TEST_F(TopBannerTest, BuildsOnlyInTheForegroundAndNeverOnceDestroyed) {
    // The runtime goes into the background before the banner is made, so half a second of frames
    // passes without a build.
    pf::runtime::Runtime::instance().notifyDeactivate();
    make();
    advance(0.5);
    EXPECT_FALSE(banner->isBuilt());
    EXPECT_TRUE(log.empty());
    // The build happens inside the activation call; no frame is advanced between it and the check.
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_TRUE(banner->isBuilt());
    EXPECT_EQ(log.back(), "loaded");

    log.clear();
    pf::runtime::Runtime::instance().notifyDeactivate();
    auto second = std::make_shared<DynamicTopBanner>(config, background, hub, 1.0);
    advance(0.5);
    // This banner is destroyed while its build is still waiting. The activation that follows must
    // find nothing left to run, or it would build a dead banner and announce it.
    second->destroy();
    pf::runtime::Runtime::instance().notifyActivate();
    advance(0.1);
    EXPECT_FALSE(second->isBuilt());
    EXPECT_TRUE(log.empty());
}

TEST_F(TopBannerTest, EndsTilingWithTileStepsOfOneUnitOrLessAndBuildsWithoutBundles) {
    config->record().bgTileWidth = 1;  // a step of 0: one column
    // With one unit taken off for the overlap, this leaves a row step of 0.001 before scaling.
    // Covering the screen would take a thousand rows or more for each unit of height at a scale of
    // 1 or less, so the count is held to MAX_TILES, plus one for the gradient.
    config->record().bgTileHeight = 1.001;
    config->record().topBannerTileWidth = 0.5;
    make();
    advance(0.2);
    ASSERT_TRUE(banner->isBuilt());
    std::size_t bgTiles = 0;
    for (const auto& piece : banner->getAssets()) {
        bgTiles += piece->container() == background ? 1 : 0;
    }
    EXPECT_LE(bgTiles, 1 + DynamicTopBanner::MAX_TILES);

    // A tile size of 0 lays no tile, even where the asset exists.
    banner->destroy();
    // One side of 0 is enough to drop a tile: the background loses its width and the top bar its
    // height, while the other sides keep the values set above.
    config->record().bgTileWidth = 0;
    config->record().topBannerTileHeight = 0;
    make();
    advance(0.2);
    ASSERT_TRUE(banner->isBuilt());
    std::size_t onBackground = 0;
    std::size_t onBanner = 0;
    // Only the pieces of the new banner are listed, so what the first one laid on the same
    // background does not count.
    for (const auto& piece : banner->getAssets()) {
        onBackground += piece->container() == background ? 1 : 0;
        onBanner += piece->container().get() == banner.get() ? 1 : 0;
    }
    EXPECT_EQ(onBackground, 1u);  // the screen gradient alone
    EXPECT_EQ(onBanner, 1u);      // the top-bar gradient alone

    // A definition without bundles still completes the build and is announced. The log has no
    // "used" entry because there is no logo to report.
    auto bare = std::make_shared<SampleBannerConfig>();
    log.clear();
    auto empty = std::make_shared<DynamicTopBanner>(bare, background, hub, 1.0);
    advance(0.1);
    EXPECT_TRUE(empty->isBuilt());
    EXPECT_EQ(log, (std::vector<std::string>{"loaded"}));
    empty->destroy();
}

TEST_F(TopBannerTest, PlaysLabelsRunsLightsAndFeaturesAndResets) {
    make();
    advance(0.2);
    ASSERT_TRUE(banner->isBuilt());
    const auto& lights = *banner->getCodeAnimations()[0];
    // The feature is taken from the definition's parts, and the banner drives this same object, so
    // its state can be read here. The list holds a more general type, hence the cast.
    const auto flash =
        std::dynamic_pointer_cast<BrightnessAnimator>(config->parts().topBannerFeatures->at(0));
    ASSERT_TRUE(flash);

    banner->play("welcome", 0);
    EXPECT_TRUE(lights.isRunning());
    banner->reset();
    EXPECT_FALSE(lights.isRunning());

    WinAction small(0, true, 10, false, "winSmall", 1, 1, "winSmall");
    // Cells 0 and 1 are the winning ones and both hold symbol 3, so the lights of "win3" run; the
    // 1 in the last cell is not part of the win.
    banner->playWinAction(small, line({3, 3, 1}), {0, 1});
    EXPECT_TRUE(lights.isRunning());
    EXPECT_EQ(flash->runningLabel(), "winSmall");
    EXPECT_TRUE(symbolAnimatorRunning("win3"));
    // Down-light: the highlight bones go dark at once.
    for (const auto& light : banner->getDownLightList()) {
        // No frame has been advanced since the win, so these values are set by the call itself and
        // not by an animation.
        EXPECT_EQ(Light::boneDisplay(*light, Light::HIGHLIGHT_BONE)->alpha(), 0);
        EXPECT_EQ(Light::boneDisplay(*light, Light::NORMAL_BONE)->alpha(), 1);
    }
    // A reset stops the lights and clears the feature, but the banner still remembers which band
    // it showed last. That memory decides below whether a later "welcome" starts the lights.
    banner->reset();
    EXPECT_TRUE(flash->runningLabel().empty());
    EXPECT_EQ(flash->quad()->alpha(), 0);
    EXPECT_FALSE(symbolAnimatorRunning("win3"));
    banner->play("welcome", 0);
    EXPECT_TRUE(lights.isRunning());  // after another band, welcome plays

    banner->reset();
    WinAction jackpot(100, true, -1, false, "jackpot", 3, 3, "jackpot");
    banner->playWinAction(jackpot, line({1, 1, 1}), {});
    banner->reset();
    banner->play("welcome", 0);
    EXPECT_FALSE(lights.isRunning());  // the jackpot band stays the last one shown
}

TEST_F(TopBannerTest, TheFirstTwoReelStopsPlayTheHitLightsOfTheirSymbols) {
    make();
    advance(0.2);
    ASSERT_TRUE(banner->isBuilt());
    // Each stop looks only at the cell of its own reel. The first reel shows symbol 1 here, so the
    // two 3s further along start nothing; the second reel's stop then finds a 3 in its cell.
    hub.reelOneStopped.dispatch(line({1, 3, 3}));
    EXPECT_FALSE(symbolAnimatorRunning("hit3"));
    hub.reelTwoStopped.dispatch(line({1, 3, 3}));
    EXPECT_TRUE(symbolAnimatorRunning("hit3"));
    banner->reset();
    // The line is full of 3s, so silence here shows that the third reel's stop is not listened to
    // for hit lights.
    hub.reelThreeStopped.dispatch(line({3, 3, 3}));
    EXPECT_FALSE(symbolAnimatorRunning("hit3"));
    // A line of a single cell is enough for the first reel.
    hub.reelOneStopped.dispatch(line({3}));
    EXPECT_TRUE(symbolAnimatorRunning("hit3"));

    banner->reset();
    // This signal carries a label, which the banner plays like a direct call, so the logo's lights
    // run.
    hub.animateTopbannerSymbol.dispatch("freespin");
    EXPECT_TRUE(banner->getCodeAnimations()[0]->isRunning());
}

TEST_F(TopBannerTest, BuildsTheBannersOfTheSampleDownloadableGames) {
    const struct {
        const char* id;
        const char* version;
    } games[] = {{"lantern_sevens", "1.0"}, {"coral_tide", "1.1"}};
    for (const auto& game : games) {
        // The game's id is added to each failure in the loop, which would otherwise not tell the
        // two games apart.
        SCOPED_TRACE(game.id);
        auto definition = DynamicConfig::create(DynamicConfig::Setup{
            .loader = std::make_shared<FolderLoadUtil>(std::filesystem::path(VELLORAN_CONTENT_DIR) / "games" /
                                                       game.id / game.version),
            .configFileName = "config.json",
            .useEncryption = false,
            .configKey = {},
            .engines = {{DynamicConfig::OLD_SCHOOL_ENGINE, nullptr},
                        {DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE, nullptr}},
            .reportErrors = false});
        definition->load(
            std::make_shared<GameData>(game.id, GameData::DOWNLOADABLE, game.version, game.version));
        // The first fault is read only when the definition was refused, as the list of lines may
        // be empty in other cases.
        ASSERT_TRUE(definition->isLoaded())
            << (definition->isRefused() ? definition->faults().lines().front() : "");
        log.clear();
        auto built = std::make_shared<DynamicTopBanner>(definition, background, hub, 1.0);
        stage->addChild(built);
        advance(0.2);
        ASSERT_TRUE(built->isBuilt());
        // Nothing but "loaded" is expected: unlike the sample's logo, no clip of these games is
        // announced as used in a feature.
        EXPECT_EQ(log, (std::vector<std::string>{"loaded"}));
        // One animation for each clip in the definition means that no clip here is multiplied by
        // tiling.
        EXPECT_EQ(built->getAnimations().size(), definition->topBannerClips()->size());
        for (const auto& clip : built->getAnimations()) {
            EXPECT_TRUE(clip->getArmature()) << clip->symbolName();
        }
        // A background colour of 0 stands for no colour, and then no band is made.
        EXPECT_EQ(built->getTopBannerBgColorClip() != nullptr, definition->topBannerBackgroundColor() != 0);
        // The screen gradient, the screen tiles and the top-bar pieces all come from the banner's own
        // bundle, and the logo's row of lights runs the "welcome" light show.
        EXPECT_GE(background->numChildren(), 2);
        ASSERT_EQ(built->getCodeAnimations().size(), 1u);
        EXPECT_GE(built->getCodeAnimations()[0]->displayObjects().size(), 5u);
        built->play("welcome", 0);
        EXPECT_TRUE(built->getCodeAnimations()[0]->isRunning());
        // The banner is destroyed before the definition it was built from, and both before the
        // next game is loaded onto the same stage and hub.
        built->destroy();
        definition->destroy();
    }
}

}  // namespace
}  // namespace velloran::test
