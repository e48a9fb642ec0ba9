/*
 * Builds the coin gift's panel in its constructor and then reacts to signals. A successful claim
 * sets the shared balance, announces it so that the displays count, and schedules the close; a
 * failed claim either frees the button or ends the dialog. Closing goes through
 * SlotSignals::closeRewardDialog, which this dialog and RewardController both listen to, so the
 * next waiting gift can follow. destroy() undoes the wiring before the base class finishes.
 */
#include "reward/CoinRewardDialog.h"

#include <utility>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/Scale3Asset.h"
#include "asset/UIAssets.h"
#include "common/BalanceUpdateCause.h"
#include "common/FrameClockUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "platform/ui/Layout.h"
#include "player/Balance.h"
#include "reward/Reward.h"
#include "reward/RewardController.h"
#include "reward/RewardDialogUtil.h"
#include "store/dialogs/StoreDialog.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/CoinCountDownCounter.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

constexpr double COINS_TEXT_WIDTH = 55;  // dialog units

}  // namespace

CoinRewardDialog::CoinRewardDialog(std::shared_ptr<AssetFactory> assetFactory, std::shared_ptr<Reward> gift)
    : gift_(std::move(gift)) {
    setName("coinRewardDialog");
    const double s = fixedScale;
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = 0;
    layout->gap = 4 * s;
    setLayout(layout);

    const RewardDialogUtil util(gift_, assetFactory);
    description_ = util.createRewardDescription(s);
    addChild(description_);

    // Made before the counter, which is given the address of this display's update signal. While
    // the factory is not initialized there is no display, and the counter gets null instead.
    if (BalanceContainerFactory::getInstance().isInitialized()) {
        BalanceContainerFactory::Options options;
        options.scale = SizeConfig::DIALOG_SCALE_FACTOR;
        balance_ = BalanceContainerFactory::getInstance().createBalanceContainerWithCurrentBalance(options);
    }
    std::shared_ptr<Scale3Asset> frame =
        assetFactory ? assetFactory->getScale3Asset(DialogAssets::REWARD_COIN_CONTAINER) : nullptr;
    // The gift counts down while the balance display under the dialog counts it in.
    counter_ = std::make_shared<CoinCountDownCounter>(
        std::move(frame), gift_ ? gift_->getValue() : 0, BalanceUpdateCause::CLAIMED_REWARD,
        balance_ ? &balance_->balanceContainerUpdated : nullptr);
    counter_->setName("rewardCounter");
    addChild(counter_);

    coinsText_ = assetFactory ? assetFactory->getImageAsset(DialogAssets::REWARD_COINS_TEXT) : nullptr;
    // The width check guards the division below; a picture without width is left out of the
    // column. With s = 2 and a picture 220 wide the scale is 55 * 2 / 220 = 0.5.
    if (coinsText_ && coinsText_->width() > 0) {
        const double scale = COINS_TEXT_WIDTH * s / coinsText_->width();
        coinsText_->setScaleX(scale);
        coinsText_->setScaleY(scale);
        addChild(coinsText_);
    }

    collect_ = util.createCollectButton();
    addChild(collect_);

    if (auto picture = StoreDialog::embeddedPicture(BACKGROUND_PICTURE)) setBackground(picture);
    if (balance_) {
        // The panel has to be laid out before its size is read. Dividing by the scale turns that
        // size into the panel's own coordinates: 600 wide at scale 2 is 300, so a display 100 wide
        // is centred at x = 100.
        validate();
        balance_->setX((width() / scaleX() - balance_->width()) / 2);
        balance_->setY(height() / scaleY() + 10 * SizeConfig::SCALE);
        addRawChild(balance_);
    }

    listeners_ += SlotSignals::claimRewardSuccess.add(
        guard().whileAlive([this](const std::shared_ptr<Reward>& claimed) { onClaimSuccess(claimed); }));
    listeners_ += RewardController::getInstance()->claimFailed.add(
        guard().whileAlive([this](const std::string& id, bool refused) {
            // Failures of other gifts, and those arriving after a success, are ignored.
            if (!gift_ || id != gift_->getId() || claimed_) return;
            if (refused) {
                // Sent as a signal instead of calling closeDialog() directly, because
                // RewardController must also hear it to move on to the next gift.
                SlotSignals::closeRewardDialog.dispatch();
            } else if (collect_) {
                collect_->setIsEnabled(true);
            }
        }));
    listeners_ += SlotSignals::closeRewardDialog.add(guard().whileAlive([this] { closeDialog(); }));
}

CoinRewardDialog::~CoinRewardDialog() {
    listeners_.disconnectAll();
}

void CoinRewardDialog::onClaimSuccess(const std::shared_ptr<Reward>& claimed) {
    if (!claimed || !gift_ || claimed->getId() != gift_->getId() || claimed->getType() != Reward::COINS)
        return;
    // A repeated success would otherwise announce the balance and schedule the close a second
    // time.
    if (claimed_) return;
    claimed_ = true;
    // Set before the dispatch, so that a listener reading the current balance already finds the
    // new one.
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(claimed->getBalance());
    SlotSignals::updateBalance.dispatch(claimed->getBalance(), BalanceUpdateCause::CLAIMED_REWARD);
    closeLater_ = FrameClockUtil::delayCall([] { SlotSignals::closeRewardDialog.dispatch(); }, CLOSE_DELAY_S);
}

void CoinRewardDialog::destroy() {
    listeners_.disconnectAll();
    // A close still pending would otherwise fire after this dialog is gone and end the dialog of
    // the next gift.
    closeLater_.cancel();
    if (balance_) {
        removeRawChild(balance_.get());
        balance_->destroy();
        balance_.reset();
    }
    if (counter_) {
        removeChild(counter_.get());
        counter_->destroy();
        counter_.reset();
    }
    PopupDialog::destroy();
}

}  // namespace velloran
