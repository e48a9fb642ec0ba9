// Gallery pages of the gift dialogs: a coin gift as it opens and while its claim is counted in, and
// a free-spin gift with its count and the icon of its game.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/BalanceUpdateCause.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "player/Balance.h"
#include "reward/CoinRewardDialog.h"
#include "reward/FreespinsRewardDialog.h"
#include "reward/Reward.h"
#include "reward/RewardController.h"
#include "tools/gallery/GalleryPages.h"
#include "ui/ThemedButton.h"

namespace velloran::gallery {

namespace {

namespace fs = std::filesystem;
using Keep = std::vector<std::shared_ptr<void>>;

// The UI, the dialogs bundle and a balance of 1,234,567 coins.
void setUpGifts(pf::display::Stage& stage, Keep& keep, const std::shared_ptr<pf::core::ManualClock>& clock) {
    // The steps depend on each other: the UI comes first, then the embedded dialogs bundle, whose
    // loader the dialog factory is created from. The pages read that factory back through
    // DialogsAssetFactory::getInstance(), so this must run before a gift dialog is built.
    setUpUi(stage, keep, clock);
    LoadedBundle dialogs = loadEmbedded(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, keep);
    keep.push_back(DialogsAssetFactory::create(dialogs.loader, DialogAssets::ASSET_NAME));
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1234567);
    // A null shared_ptr with a custom deleter still runs the deleter when its last owner goes, so
    // this entry is pure cleanup. Inserting it at the front puts the two singleton resets ahead of
    // the assets and dialogs held in the list.
    keep.insert(keep.begin(), std::shared_ptr<void>(nullptr, [](void*) {
                    RewardController::resetInstance();
                    DialogsAssetFactory::resetInstance();
                }));
}

void coinGiftPage(pf::display::Stage& stage, Keep& keep, bool claimed) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpGifts(stage, keep, clock);
    caption(stage, claimed ? "Coin gift, claimed" : "Coin gift",
            claimed ? "COLLECT pressed: the gift counts down while the balance under the dialog counts up"
                    : "a gift of 25,000 coins from a link: its message, the coins, COLLECT");
    // The unclaimed gift carries -1 where the claimed one below carries the new balance.
    auto gift = std::make_shared<Reward>("gift-1", 25000, Reward::COINS, -1,
                                         "Thanks for playing! Here are some coins on the house.");
    auto dialog = std::make_shared<CoinRewardDialog>(DialogsAssetFactory::getInstance(), gift);
    keep.push_back(dialog);
    dialog->show();
    // The clock is manual, so the dialog moves on by exactly the milliseconds given here and the
    // page looks the same on each run.
    advance(*clock, 100);
    if (claimed) {
        // No click or request takes place: the page disables the button by hand and sends the
        // success signal itself. The reward in the signal repeats the gift's id and carries the
        // balance after the claim, 1,234,567 + 25,000 = 1,259,567. The 500 ms that follow stop the
        // picture part-way through the count.
        dialog->collectButton()->setIsEnabled(false);
        SlotSignals::claimRewardSuccess.dispatch(
            std::make_shared<Reward>("gift-1", 25000, Reward::COINS, 1259567, gift->getMessage()));
        advance(*clock, 500);
    }
}

// The icons of the content tree in a storage folder of the page's own, and noble_hues in the
// catalogue.
std::shared_ptr<AssetBundleLoaders> setUpCatalogue(const GalleryPaths& paths, Keep& keep) {
    // The process id in the name keeps two galleries running at once out of each other's folder.
    // Clearing the folder first matters because copy_file throws when its target already exists.
    const fs::path storage =
        fs::temp_directory_path() / ("velloran-gallery-gifts-" + std::to_string(::getpid()));
    fs::remove_all(storage);
    fs::create_directories(storage / "game_icons");
    for (const auto& entry : fs::directory_iterator(fs::path(paths.content) / "game_icons")) {
        fs::copy_file(entry.path(), storage / "game_icons" / entry.path().filename());
    }
    FileUtil::getInstance()->init(storage);
    // The theme stays: the gift's message takes a font style the theme makes on demand.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, InstanceManager::theme(),
                          nullptr);
    // The lambda holds its own copy of the path, since it runs long after this function has
    // returned. The error_code overload of remove_all reports a failed removal without throwing,
    // which a deleter must not do.
    keep.insert(keep.begin() + 1, std::shared_ptr<void>(nullptr, [storage](void*) {
                    GameConfig::resetInstance();
                    std::error_code ignored;
                    fs::remove_all(storage, ignored);
                }));
    // The name has to equal the one the free-spin gift carries, "noble_hues", for the gift to be
    // matched with a game.
    GameConfig::getInstance().games.push_back(
        std::make_shared<GameData>("noble_hues", GameData::PRELOADED, "1.0", "1.0"));
    auto loaders = std::make_shared<AssetBundleLoaders>();
    keep.push_back(loaders);
    return loaders;
}

void freespinGiftPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpGifts(stage, keep, clock);
    const std::shared_ptr<AssetBundleLoaders> loaders = setUpCatalogue(paths, keep);
    caption(stage, "Free-spin gift",
            "10 free spins of noble_hues: the count \"1  0  X\", the game's icon, COLLECT");
    auto gift = std::make_shared<Reward>("gift-2", 10, Reward::FREESPINS, -1, "10 free spins on Noble Hues!",
                                         "noble_hues");
    auto dialog = std::make_shared<FreespinsRewardDialog>(loaders, DialogsAssetFactory::getInstance(), gift);
    keep.push_back(dialog);
    dialog->load();
    // Waits for the dialog to show in steps of 10 ms, at most 100 of them, so one second of clock
    // time. A dialog that shows at once costs no step, and one that never shows still ends the
    // loop. The extra 100 ms then move it past its first frame.
    for (int frame = 0; frame < 100 && !dialog->isShowing(); ++frame) advance(*clock, 10);
    advance(*clock, 100);
}

}  // namespace

std::vector<GalleryPage> giftPages() {
    return {
        {"coin_gift_dialog", "the coin gift dialog as it opens",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
             coinGiftPage(stage, keep, false);
         }},
        {"coin_gift_dialog_claimed", "the coin gift dialog half a second after its claim",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { coinGiftPage(stage, keep, true); }},
        {"freespin_gift_dialog", "the free-spin gift dialog with the icon of its game",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             freespinGiftPage(stage, paths, keep);
         }},
    };
}

const GalleryPageSet kGiftPages{"GiftPages", giftPages};

}  // namespace velloran::gallery
