#pragma once

#include <memory>

#include "components/DialogBase.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class AlignableLabel;
class AssetFactory;
class BalanceContainer;
class CoinCountDownCounter;

// The pop-up after a purchase the server credited: "PURCHASE COMPLETED", the bought coins counted
// down to 0 while the balance under the pop-up counts up (for the cause "PURCHASE"), and "COINS".
// It cannot be closed by a touch: 1.5 s after the count it dispatches
// SlotSignals::hidePurchaseSuccessView, and closes on it. A "PURCHASE" update that its balance
// display does not count (the balance did not grow) ends the count at once. Held by std::shared_ptr.
class PurchaseSuccessDialog : public DialogBase {
public:
    static constexpr double CLOSE_DELAY_S = 1.5;

    explicit PurchaseSuccessDialog(std::shared_ptr<AssetFactory> assetFactory);
    ~PurchaseSuccessDialog() override;

    // Sets the counter's amount, then shows the pop-up.
    void onCoinsPurchased(double amount);

    const std::shared_ptr<CoinCountDownCounter>& counter() const { return counter_; }
    const std::shared_ptr<BalanceContainer>& balanceDisplay() const { return balance_; }
    const std::shared_ptr<AlignableLabel>& titleLabel() const { return title_; }

protected:
    void destroy() override;

private:
    std::shared_ptr<AlignableLabel> title_;
    std::shared_ptr<CoinCountDownCounter> counter_;
    std::shared_ptr<BalanceContainer> balance_;
    pf::anim::DelayedCall closeLater_;
    pf::core::ConnectionSet listeners_;
};

}  // namespace velloran
