// The pages of the game screen as a whole: the top bar and the bottom bar over the sample game's
// reels, once with the embedded art and once after a promotion's override bundles were installed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ReelArtPages.h"
#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/BalanceUpdateCause.h"
#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/TopBar.h"
#include "components/bottombar/BottomBar.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "store/Coin.h"
#include "tests/support/NullMain.h"
#include "theme/ThemeAssets.h"
#include "tools/gallery/GalleryPages.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr double kScreenX = 40;
constexpr double kScreenY = 60;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installs the sample promotion's override bundles into the app's loaders as the event handler does
// when its downloads arrive: each bundle through its loader's override, then the bundle's signal
// (the factories and the theme recreate their textures), then uiAssetsOverride once for the pass.
void installOverrideArt(const GalleryPaths& paths, const AssetBundleLoaders& loaders) {
    const std::filesystem::path folder =
        std::filesystem::path(paths.content) / "event_resources" / "summer_event";
    const struct {
        const char* file;
        const char* name;
        std::shared_ptr<AssetBundleLoader> loader;
        pf::core::Signal<>* installed;
    } bundles[] = {
        {"ui.pack", UIAssets::ASSET_NAME, loaders.getUi(), &SlotSignals::cleanUITextures},
        {"dialogs.pack", DialogAssets::ASSET_NAME, loaders.getDialogs(), &SlotSignals::cleanDialogTextures},
        {"theme.pack", ThemeAssets::THEME_ASSET_NAME, loaders.getTheme(), &SlotSignals::themeAssetsOverride},
    };
    for (const auto& bundle : bundles) {
        bool done = false;
        bundle.loader->addOverrideBundle(
            std::make_shared<AssetBundle>(bundle.name, readFile(folder / bundle.file), 1),
            [&done] { done = true; });
        for (int frame = 0; frame < 120 && !done; ++frame) {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        }
        bundle.installed->dispatch();
    }
    SlotSignals::uiAssetsOverride.dispatch();
}

// A 1024 x 768 game screen: the sample game's reels under the top bar (a guest at level 12, 62 % of
// the way to 13) and over the bottom bar (1,234,567 coins, bet 1,000, 12,500 won, the special offer).
void gameScreenPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep, bool overrideArt) {
    // Built first: loading the game's bundles sets the app's instances up without a theme, and the
    // set-up below puts the theme back for the bars.
    auto reels = sampleReelsAtRest(paths, keep);
    auto clock = std::make_shared<pf::core::ManualClock>();
    SizeConfig::measureScreen(kScreenWidth, kScreenHeight, 132);
    const std::shared_ptr<AssetBundleLoaders> loaders = setUpUi(stage, keep, clock);
    SizeConfig::setStageSize(kScreenWidth, kScreenHeight);
    LoadedBundle dialogs = loadEmbedded(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, keep);
    loaders->setDialogs(dialogs.loader);
    ClientConfig::guest = true;
    BetLevelConfig::setBetLevels({100, 200, 500, 1000, 2500, 5000, 10000, 25000});
    BetLevelConfig::setBetLevel(3);
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [](void*) {
                    BetLevelConfig::resetForTests();
                    SizeConfig::resetForTests();
                    ClientConfig::resetForTests();
                }));
    if (overrideArt) {
        caption(stage, "Game screen, promotion art",
                "the same screen after the override bundles of event_resources/summer_event (ui, dialogs, "
                "theme) were installed");
    } else {
        caption(stage, "Game screen", "top bar and bottom bar over the sample game's reels, embedded art");
    }

    auto screen = pf::display::Sprite::create();
    screen->setPosition(kScreenX, kScreenY);
    screen->addChild(pf::display::Quad::create(kScreenWidth, kScreenHeight, 0x2B3A55));
    screen->setClipRect(pf::display::Rectangle{0, 0, kScreenWidth, kScreenHeight});
    stage.addChild(screen);

    reels->setScale(1.2);
    reels->setPosition((kScreenWidth - 640 * 1.2) / 2, 120);
    screen->addChild(reels);

    auto top = std::make_shared<TopBar>(loaders->getUi(), SizeConfig::UI_SCALE_FACTOR, nullptr);
    top->populate(nullptr);
    screen->addChild(top);
    keep.push_back(top);

    static test::NullMain main;
    auto bottom = std::make_shared<BottomBar>(main, loaders->getUi(), SizeConfig::UI_SCALE_FACTOR,
                                              UIAssetsFactory::getInstance());
    bottom->setPosition(0, kScreenHeight - bottom->barHeight());
    screen->addChild(bottom);
    keep.push_back(bottom);

    SlotSignals::updateNextLevelBonus.dispatch(12, 25000, 0.62, 0, 0, 0);
    SlotSignals::updateBalance.dispatch(1234567, BalanceUpdateCause::INIT);
    SlotSignals::showWinnings.dispatch(12500, 0.5);
    auto offer = std::make_shared<Coin>();
    offer->value = 1250000;
    offer->specialOffer = true;
    offer->available = true;
    offer->formattedPrice = "$4.99";
    SlotSignals::updateSpecialOffer.dispatch(offer);
    keep.push_back(offer);
    advance(*clock, 500);
    // The art arrives while the screen is up, as an event's downloads do.
    if (overrideArt) installOverrideArt(paths, *loaders);
    advance(*clock, 4000);
}

}  // namespace

std::vector<GalleryPage> gameScreenPages() {
    return {
        {"game_screen_plain", "the game screen: top bar and bottom bar over the reels, embedded art",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             gameScreenPage(stage, paths, keep, false);
         }},
        {"game_screen_override_art", "the same game screen with a promotion's override art installed",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             gameScreenPage(stage, paths, keep, true);
         }},
    };
}

const GalleryPageSet kGameScreenPages{"GameScreenPages", gameScreenPages};

}  // namespace velloran::gallery
