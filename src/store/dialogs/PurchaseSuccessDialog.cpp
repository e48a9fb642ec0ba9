/*
 * Shows the bought coins in a counter while a balance display below the pop-up takes them in. The
 * counter is tied to the display's balanceContainerUpdated signal, and onCoinsPurchased() gives it
 * the amount before showing. When the count completes, a delayed call dispatches
 * hidePurchaseSuccessView, and the pop-up's own listener for that signal closes it. A second path,
 * on updateBalance, ends a count that is still waiting.
 */
#include "store/dialogs/PurchaseSuccessDialog.h"

#include <utility>

#include "asset/AssetFactory.h"
#include "asset/Scale3Asset.h"
#include "asset/UIAssets.h"
#include "common/BalanceUpdateCause.h"
#include "common/FrameClockUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "platform/ui/Layout.h"
#include "store/dialogs/StoreDialog.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/CoinCountDownCounter.h"

namespace velloran {

PurchaseSuccessDialog::PurchaseSuccessDialog(std::shared_ptr<AssetFactory> assetFactory)
    : DialogBase(false, false) {
    setName("purchaseSuccessDialog");
    const double s = fixedScale;
    styleNameList().add("POPUP");
    setSize(400 * s, 280 * s);
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = 50 * s + 17 * s;
    layout->gap = 3 * s;
    setLayout(layout);

    title_ = AlignableLabel::create(Util::getFontStyle("ROBOTO_BOLD", 20, 0xFFFFFF));
    title_->setName("purchaseTitle");
    title_->text("PURCHASE COMPLETED");
    addChild(title_);

    // Made before the counter, whose constructor takes the address of this display's signal.
    // Without an initialized factory there is no display and the counter gets null.
    if (BalanceContainerFactory::getInstance().isInitialized()) {
        BalanceContainerFactory::Options options;
        options.scale = SizeConfig::DIALOG_SCALE_FACTOR;
        balance_ = BalanceContainerFactory::getInstance().createBalanceContainerWithCurrentBalance(options);
    }
    std::shared_ptr<Scale3Asset> frame =
        assetFactory ? assetFactory->getScale3Asset(DialogAssets::PURCHASE_SUCCESS_COIN_CONTAINER) : nullptr;
    counter_ =
        std::make_shared<CoinCountDownCounter>(std::move(frame), 0, BalanceUpdateCause::PURCHASE,
                                               balance_ ? &balance_->balanceContainerUpdated : nullptr);
    addChild(counter_);
    // The close goes through the signal and not straight to closeDialog(), so other listeners of
    // the signal are told at the same moment. The delayed function captures nothing and so does
    // not depend on the pop-up.
    listeners_ += counter_->complete.add(guard().whileAlive([this] {
        closeLater_ =
            FrameClockUtil::delayCall([] { SlotSignals::hidePurchaseSuccessView.dispatch(); }, CLOSE_DELAY_S);
    }));

    auto coins = AlignableLabel::create(Util::getFontStyle("ROBOTO_BLACK", 20, 0xFFFFFF));
    coins->text("COINS");
    addChild(coins);

    setBackground(StoreDialog::embeddedPicture("pictures/success_v2.png"));
    if (balance_) {
        // Lays the pop-up out first, because the position below is taken from its width and
        // height.
        validate();
        // In the pop-up's own units: its style scales it.
        balance_->setX((width() / scaleX() - balance_->width()) / 2);
        balance_->setY(height() / scaleY() + 10 * SizeConfig::SCALE);
        addRawChild(balance_);
    }
    listeners_ += SlotSignals::hidePurchaseSuccessView.add(guard().whileAlive([this] { closeDialog(); }));
    // An update of the cause that the display does not count (the balance did not grow) reaches
    // the counter without a duration, or not at all: the count then ends at once. The display
    // subscribed first, so a counted update has started the count by now.
    listeners_ += SlotSignals::updateBalance.add(guard().whileAlive([this](double, const std::string& cause) {
        // Acts only on a counter still waiting in a visible pop-up, so a running count is not cut
        // short.
        if (cause == BalanceUpdateCause::PURCHASE && counter_ && counter_->isWaiting() && isShowing())
            counter_->finishNow();
    }));
}

PurchaseSuccessDialog::~PurchaseSuccessDialog() {
    listeners_.disconnectAll();
}

void PurchaseSuccessDialog::onCoinsPurchased(double amount) {
    // The counter was built with 0, so the amount has to be set before the count starts. After
    // destroy() there is no counter and this step is skipped.
    if (counter_) counter_->setAmount(amount);
    show();
}

void PurchaseSuccessDialog::destroy() {
    // Listeners go first, so that no signal reaches the pop-up while its parts are taken down. The
    // base class comes last, after the children have been removed from it.
    listeners_.disconnectAll();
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
    DialogBase::destroy();
}

}  // namespace velloran
