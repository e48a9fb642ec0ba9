#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/DialogBase.h"
#include "platform/core/Connection.h"

namespace pf::display {
class DisplayObjectContainer;
class Sprite;
class Texture;
}  // namespace pf::display
namespace pf::ui {
class LayoutGroup;
}

namespace velloran {

class AssetFactory;
class BalanceContainer;
class CoinMap;
class PurchaseItem;
class ThemedButton;
class ThemedLabel;

// The coin store: one row per package of the player's price list (dearest first), each with its
// coins, its store price and a BUY button that starts the purchase; during a sale the discount in
// percent, the sale countdown, the sale picture and every row's coins before the sale, struck out;
// from level 100 the loyalty label; the balance under the dialog; and an invisible contact-support
// button in the footer that opens a mail to support.
//
// Made and shown by the coin store controller, one at a time; closing dispatches
// SlotSignals::hideBuyCoinsDialog. Refreshed on SlotSignals::updateDiscount, after the controller
// has recomputed the coins. Held by std::shared_ptr.
class StoreDialog : public DialogBase {
public:
    static constexpr double ROW_WIDTH = 465;
    static constexpr double ROW_HEIGHT = 56;

    // The shared busy animation the store plays while it is built (the shell's loader animation,
    // installed by the main controller; without it the overlay stays empty).
    struct BusyAnimation {
        std::function<void(const std::shared_ptr<pf::display::DisplayObjectContainer>& parent)> playCentered;
        std::function<void()> stopAndRemove;
    };
    static BusyAnimation& busyAnimation();

    StoreDialog(std::shared_ptr<AssetFactory> dialogAssetFactory,
                const std::vector<std::string>& userProducts, std::shared_ptr<CoinMap> coins);
    ~StoreDialog() override;

    void show() override;

    // The gap between rows, in dialog units, for the screen's dots per inch.
    static double rowGapFor(double dpi);
    // ((m - 1) x 100) rounded, then "%".
    static std::string discountText(double saleMultiplier);
    // "10%" or "20%" followed by " LOYALTY BONUS INCLUDED"; empty below level 100.
    static std::string loyaltyText(int32_t level);
    // A picture embedded in the app's resources ("pictures/..."), or null (with a warning).
    static std::shared_ptr<pf::display::Texture> embeddedPicture(const std::string& path);
    static constexpr const char* BACKGROUND_PICTURE = "pictures/store_v2.png";
    // The support mail link for the player of that id (its subject percent-encoded).
    static std::string supportMailLink(const std::string& address, const std::string& playerId);

    const std::vector<std::shared_ptr<PurchaseItem>>& rows() const { return rowList_; }
    const std::shared_ptr<ThemedLabel>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<ThemedLabel>& countdownLabel() const { return countdownLabel_; }
    const std::shared_ptr<ThemedLabel>& loyaltyLabel() const { return loyaltyLabel_; }
    const std::shared_ptr<ThemedButton>& supportButton() const { return supportButton_; }
    const std::string& shownEventId() const { return shownEventId_; }
    double appliedCoinMultiplier() const { return appliedCoinMultiplier_; }

protected:
    void closeDialog() override;
    void destroy() override;

private:
    void putBusyOverlayUp();
    void removeBusyOverlay();
    void refresh();
    void saleExtras(double saleMultiplier);
    void removeExtras();
    void contactSupport();

    std::shared_ptr<AssetFactory> assets_;
    std::shared_ptr<CoinMap> coins_;
    std::map<std::string, std::shared_ptr<PurchaseItem>> rowMap_;
    std::vector<std::shared_ptr<PurchaseItem>> rowList_;
    double appliedCoinMultiplier_ = 1;
    std::string shownEventId_;
    std::shared_ptr<ThemedLabel> discountLabel_;
    std::shared_ptr<ThemedLabel> countdownLabel_;
    std::shared_ptr<ThemedLabel> loyaltyLabel_;
    std::shared_ptr<BalanceContainer> balance_;
    std::shared_ptr<pf::display::Sprite> busyOverlay_;
    std::shared_ptr<pf::ui::LayoutGroup> footer_;
    std::shared_ptr<ThemedButton> supportButton_;
    pf::core::ConnectionSet listeners_;
    pf::core::ScopedConnection countdown_;
    pf::core::ConnectionSet busy_;
};

}  // namespace velloran
