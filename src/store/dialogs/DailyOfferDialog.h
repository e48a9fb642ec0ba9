#pragma once

#include <memory>
#include <string>

#include "components/DialogBase.h"
#include "platform/core/Connection.h"

namespace pf::display {
class Quad;
class Sprite;
}  // namespace pf::display
namespace pf::ui {
class LayoutGroup;
class VerticalLayout;
}  // namespace pf::ui

namespace velloran {

class AlignableLabel;
class AssetFactory;
class BalanceContainer;
class Coin;
class ThemedButton;
class ThemedLabel;

// The daily special offer: the offer package's coins, "ONLY" and its store price, and an ACCEPT
// button that starts the purchase; during a sale the discount, the countdown, the sale picture
// and the coins before the sale, struck out, above the coins; from level 100 the loyalty label;
// the balance under the dialog. The screen hub opens it once per run (setSpecialOffer, then show).
// Closing dispatches SlotSignals::hideDailyOffer and UpstartSignals::showSplashComplete; a
// credited purchase closes it through hideDailyOffer. Held by std::shared_ptr.
class DailyOfferDialog : public DialogBase {
public:
    static constexpr double FIRST_GAP = 8;
    static constexpr double FIRST_GAP_WITH_STRUCK_OUT = -6;

    explicit DailyOfferDialog(std::shared_ptr<AssetFactory> assetFactory);
    ~DailyOfferDialog() override;

    void setSpecialOffer(const std::shared_ptr<Coin>& coin);
    void show() override;

    const std::shared_ptr<Coin>& offer() const { return offer_; }
    const std::shared_ptr<AlignableLabel>& coinsLabel() const { return coinsLabel_; }
    const std::shared_ptr<AlignableLabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ThemedButton>& acceptButton() const { return acceptButton_; }
    const std::shared_ptr<ThemedLabel>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<ThemedLabel>& loyaltyLabel() const { return loyaltyLabel_; }
    bool hasStruckOutAmount() const { return struckOut_ != nullptr; }
    // The content's gap above its first item, in dialog units.
    double contentFirstGap() const { return firstGap_; }
    int loyaltyLabelCount() const;

protected:
    void closeDialog() override;
    void destroy() override;

private:
    void refresh();
    void writeValues();
    void saleExtras();
    void removeExtras();
    void setFirstGap(double gap);

    std::shared_ptr<AssetFactory> assets_;
    std::shared_ptr<Coin> offer_;
    std::shared_ptr<pf::ui::LayoutGroup> content_;
    std::shared_ptr<AlignableLabel> coinsLabel_;
    std::shared_ptr<AlignableLabel> priceLabel_;
    std::shared_ptr<ThemedButton> acceptButton_;
    std::shared_ptr<ThemedLabel> discountLabel_;
    std::shared_ptr<ThemedLabel> countdownLabel_;
    std::shared_ptr<ThemedLabel> loyaltyLabel_;
    std::shared_ptr<pf::display::Sprite> struckOut_;
    std::shared_ptr<BalanceContainer> balance_;
    std::string shownEventId_;
    double firstGap_ = FIRST_GAP;
    bool shownOnce_ = false;
    pf::core::ConnectionSet listeners_;
    pf::core::ScopedConnection countdown_;
};

}  // namespace velloran
