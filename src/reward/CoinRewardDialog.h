#pragma once

#include <memory>

#include "components/ActionDialogBase.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace pf::display {
class Image;
}

namespace velloran {

class AlignableLabel;
class AssetFactory;
class BalanceContainer;
class CoinCountDownCounter;
class Reward;
class ThemedButton;

// The dialog of a coin gift: the gift's text, its coins in a counter, "COINS" and COLLECT, with
// the balance display hanging under the panel. The factory shows it at once. COLLECT claims the gift;
// on the claim's success the balance becomes the claimed one (the display counts up while the
// counter counts the gift down) and 1 s later SlotSignals::closeRewardDialog ends the dialog.
// A claim that failed on the way enables COLLECT again; one the server refused (the gift cannot
// be claimed any more) ends the dialog, so that the player is never held by it. Held by
// std::shared_ptr; it closes itself on closeRewardDialog.
class CoinRewardDialog : public PopupDialog {
public:
    static constexpr double CLOSE_DELAY_S = 1;
    static constexpr const char* BACKGROUND_PICTURE = "pictures/coinreward_v2.png";

    CoinRewardDialog(std::shared_ptr<AssetFactory> assetFactory, std::shared_ptr<Reward> gift);
    ~CoinRewardDialog() override;

    const std::shared_ptr<Reward>& gift() const { return gift_; }
    const std::shared_ptr<CoinCountDownCounter>& counter() const { return counter_; }
    const std::shared_ptr<BalanceContainer>& balanceDisplay() const { return balance_; }
    const std::shared_ptr<ThemedButton>& collectButton() const { return collect_; }

protected:
    void destroy() override;

private:
    void onClaimSuccess(const std::shared_ptr<Reward>& claimed);

    std::shared_ptr<Reward> gift_;
    std::shared_ptr<AlignableLabel> description_;
    std::shared_ptr<CoinCountDownCounter> counter_;
    std::shared_ptr<pf::display::Image> coinsText_;
    std::shared_ptr<ThemedButton> collect_;
    std::shared_ptr<BalanceContainer> balance_;
    bool claimed_ = false;
    pf::anim::DelayedCall closeLater_;
    pf::core::ConnectionSet listeners_;
};

}  // namespace velloran
