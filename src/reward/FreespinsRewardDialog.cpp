/*
 * Prepares the free-spin gift's dialog in two stages, because its row needs the game icon. The
 * constructor wires the signals and creates the icon loader; load() starts the loader together
 * with a timer, and whichever reports first leads to layOutAndShow(), which builds the content
 * once. A successful claim then switches the game and closes through
 * SlotSignals::closeRewardDialog. The flags loading_, laidOut_ and claimed_ keep each of these
 * steps from running twice.
 */
#include "reward/FreespinsRewardDialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/AssetFactory.h"
#include "asset/GameIconAssets.h"
#include "asset/IAsset.h"
#include "asset/ImageAsset.h"
#include "asset/StringFileAssetDataMap.h"
#include "asset/UIAssets.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Layout.h"
#include "reward/Reward.h"
#include "reward/RewardController.h"
#include "reward/RewardDialogUtil.h"
#include "store/dialogs/StoreDialog.h"
#include "theme/FontStyles.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

constexpr double ROW_GAP = 16;  // dialog units

// Gives the configured games whose name equals the gift's game. The list is empty when there is no
// gift, the gift has no game or the game is not configured.
std::vector<std::shared_ptr<GameData>> giftGame(const std::shared_ptr<Reward>& gift) {
    std::vector<std::shared_ptr<GameData>> games;
    if (!gift || !gift->getGame()) return games;
    for (const std::shared_ptr<GameData>& game : GameConfig::getInstance().games) {
        if (game && game->name() == *gift->getGame()) games.push_back(game);
    }
    return games;
}

}  // namespace

FreespinsRewardDialog::FreespinsRewardDialog(std::shared_ptr<AssetBundleLoaders> bundleLoaders,
                                             std::shared_ptr<AssetFactory> assetFactory,
                                             std::shared_ptr<Reward> gift)
    : gift_(std::move(gift)), assetFactory_(std::move(assetFactory)), bundleLoaders_(bundleLoaders) {
    setName("freespinsRewardDialog");
    if (auto picture = StoreDialog::embeddedPicture(BACKGROUND_PICTURE)) setBackground(picture);
    listeners_ += SlotSignals::closeRewardDialog.add(guard().whileAlive([this] { closeDialog(); }));
    listeners_ += SlotSignals::claimRewardSuccess.add(
        guard().whileAlive([this](const std::shared_ptr<Reward>& claimed) { onClaimSuccess(claimed); }));
    listeners_ += RewardController::getInstance()->claimFailed.add(
        guard().whileAlive([this](const std::string& id, bool refused) {
            // A failure counts while this gift is still unclaimed; another gift's failure must not
            // touch this button.
            if (!gift_ || id != gift_->getId() || claimed_) return;
            if (refused) {
                SlotSignals::closeRewardDialog.dispatch();
            } else if (collect_) {
                collect_->setIsEnabled(true);
            }
        }));

    iconLoader_ = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(
            GameIconAssets::GAME_ICON_ASSET_NAME, GameIconAssets::GameIconAsset)},
        fixedScale, iconsLoaded_, StringFileAssetDataMapFactory::createIconAssetDataMap(giftGame(gift_)));
    // The shared slot is taken when it is free. If another loader is already there, this one works
    // for the dialog alone and the slot stays as it is.
    if (bundleLoaders && !bundleLoaders->getGameIcons()) bundleLoaders->setGameIcons(iconLoader_);
    // Connected here, before load() can start the loader, so that a report coming at once is not
    // missed.
    listeners_ += iconsLoaded_.addOnce(guard().whileAlive([this] { layOutAndShow(); }));
}

void FreespinsRewardDialog::layOutAndShow() {
    // Both the loader's report and the timer lead here. The later of the two finds laidOut_ set
    // and does nothing, so an icon arriving after the timeout does not change the dialog.
    if (laidOut_ || isDestroyed()) return;
    iconWait_.cancel();
    layOut();
    show();
}

void FreespinsRewardDialog::load() {
    // Further calls do nothing, so the assets are requested once and the timer is not restarted.
    if (iconLoader_ && !loading_) {
        loading_ = true;
        // An icon that does not come in time is left out: the gift is shown without it.
        iconWait_ = FrameClockUtil::delayCall(guard().whileAlive([this] {
            DebugConsole::getInstance().warn("the gift's game icon did not load in time");
            layOutAndShow();
        }),
                                              ICON_WAIT_S);
        // Comes after the timer is set: if the loader reports during this call, layOutAndShow()
        // can already cancel the wait.
        iconLoader_->loadAssets();
    }
}

FreespinsRewardDialog::~FreespinsRewardDialog() {
    listeners_.disconnectAll();
}

void FreespinsRewardDialog::layOut() {
    if (laidOut_ || isDestroyed()) return;
    laidOut_ = true;
    DebugConsole::getInstance().debug("free-spin gift dialog laid out");
    const double s = fixedScale;
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = 0;
    layout->gap = 6 * s;
    setLayout(layout);

    const RewardDialogUtil util(gift_, assetFactory_);
    addChild(util.createRewardDescription(s));

    row_ = std::make_shared<pf::display::Sprite>();
    row_->setName("freespinRow");
    double x = 0;
    // The row is at least as high as the icon and grows with the picture: at s = 2 it starts at
    // 178, and a picture 200 high makes it 200.
    double rowHeight = ICON_HEIGHT * s;
    std::shared_ptr<ImageAsset> picture =
        assetFactory_ ? assetFactory_->getImageAsset(DialogAssets::REWARD_FREESPINS) : nullptr;
    double pictureWidth = 0;
    if (picture) {
        // Scaled before measuring, because width() and height() include the scale.
        picture->setScaleX(s);
        picture->setScaleY(s);
        pictureWidth = picture->width();
        rowHeight = std::max(rowHeight, picture->height());
        row_->addChild(picture);
    }
    count_ = AlignableLabel::create(FontStyles::BOLD_62_BLACK);
    count_->setName("freespinCount");
    count_->horizontalAlign(pf::ui::HorizontalAlign::Right);
    count_->text(RewardDialogUtil::freespinCountText(gift_ ? gift_->getValue() : 0));
    // Giving the label the picture's box puts the right-aligned count over the picture. Without a
    // picture the label keeps its own size.
    if (pictureWidth > 0) {
        count_->setWidth(pictureWidth);
        count_->setHeight(picture->height());
    }
    row_->addChild(count_);
    // Validated so that the width read next is the final one. For a picture and label both 300
    // wide at s = 2, the icon starts at 300 + 32 = 332.
    count_->validate();
    x = std::max(pictureWidth, count_->width()) + ROW_GAP * s;

    if (iconLoader_ && gift_ && gift_->getGame()) {
        icon_ = iconLoader_->createAssetInterface(GameIconAssets::iconName(*gift_->getGame()),
                                                  GameIconAssets::GAME_ICON_ASSET_NAME, row_, false, true);
        // An icon without a sprite is dropped, and the row then consists of the picture and the
        // count.
        if (icon_ && icon_->sprite()) {
            icon_->add(x, 0);
            const std::shared_ptr<pf::display::Sprite> sprite = icon_->sprite();
            // Dividing by the scale gives the sprite's natural size, from which the new scales are
            // worked out.
            const double width = sprite->width() / sprite->scaleX();
            const double height = sprite->height() / sprite->scaleY();
            // A sprite without size keeps its scale, which avoids a division by zero. Otherwise
            // the axes are scaled separately to fill 114 x 89 units: at s = 2 a sprite of 228 x 89
            // gets the scales 1 and 2.
            if (width > 0 && height > 0) {
                sprite->setScaleX(ICON_WIDTH * s / width);
                sprite->setScaleY(ICON_HEIGHT * s / height);
            }
            // Centres the icon vertically: in a row 200 high, an icon of 178 sits at y = 11.
            sprite->setPosition(x, (rowHeight - ICON_HEIGHT * s) / 2);
        } else {
            icon_.reset();
        }
    }
    addChild(row_);

    collect_ = util.createCollectButton();
    addChild(collect_);
    // Measures the finished column before layOutAndShow() goes on to show().
    validate();
}

void FreespinsRewardDialog::onClaimSuccess(const std::shared_ptr<Reward>& claimed) {
    if (!claimed || !gift_ || claimed->getId() != gift_->getId() || claimed->getType() != Reward::FREESPINS)
        return;
    if (claimed_) return;
    claimed_ = true;
    // The game named by the claim goes before the gift's own. When neither has one, the dialog
    // closes without switching.
    if (const std::optional<std::string>& game = claimed->getGame() ? claimed->getGame() : gift_->getGame()) {
        // Dispatched before the close, since closing lets RewardController bring up the next gift.
        SlotSignals::switchGame.dispatch(*game);
    }
    SlotSignals::closeRewardDialog.dispatch();
}

void FreespinsRewardDialog::destroy() {
    listeners_.disconnectAll();
    iconWait_.cancel();
    // The icon was created by the loader, so it is released before the loader is.
    if (icon_) {
        icon_->destroy();
        icon_.reset();
    }
    if (iconLoader_) {
        // The slot lets go of a loader that is gone.
        if (const std::shared_ptr<AssetBundleLoaders> loaders = bundleLoaders_.lock();
            loaders && loaders->getGameIcons() == iconLoader_) {
            // Reached only when the slot still holds this dialog's loader; a loader put there by
            // someone else stays.
            loaders->setGameIcons(nullptr);
        }
        iconLoader_->destroy();
        iconLoader_.reset();
    }
    PopupDialog::destroy();
}

}  // namespace velloran
