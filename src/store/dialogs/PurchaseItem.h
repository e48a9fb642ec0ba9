#pragma once

#include <memory>
#include <string>

#include "platform/ui/LayoutGroup.h"

namespace pf::display {
class Sprite;
}

namespace velloran {

class AlignableLabel;
class AssetFactory;
class Coin;
class ImageAsset;
class ThemedButton;
class ThemedLabel;

// A package's values as a store row reads them: its id, its coins now and its store price.
class PriceListItem {
public:
    explicit PriceListItem(const Coin& coin);
    const std::string& product() const { return product_; }
    double value() const { return value_; }
    double amount() const { return amount_; }

private:
    std::string product_;
    double value_;
    double amount_;
};

// One row of the coin store: the package's coins over its price, and a BUY button; during a sale
// the coins before the sale, struck out, above the coins. Units are dialog units times the UI scale.
class PurchaseItem : public pf::ui::LayoutGroup {
public:
    // coinMultiplier is not used: the row reads the package's own value.
    PurchaseItem(std::shared_ptr<AssetFactory> assetFactory, std::shared_ptr<Coin> coin,
                 double coinMultiplier, double width, double height);

    // Shows the coins without the sale, struck out, unless shown already (written once).
    void addDiscount();
    void removeDiscount();
    bool hasDiscount() const { return discount_ != nullptr; }

    const std::shared_ptr<AlignableLabel>& coinsLabel() const { return coinsLabel_; }
    const std::shared_ptr<AlignableLabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ThemedButton>& button() const { return button_; }
    const std::shared_ptr<Coin>& coin() const { return coin_; }
    // The struck-out amount's label; null without a discount.
    const std::shared_ptr<ThemedLabel>& discountLabel() const { return discountLabel_; }

private:
    std::shared_ptr<AssetFactory> assets_;
    std::shared_ptr<Coin> coin_;
    std::shared_ptr<pf::ui::LayoutGroup> coinColumn_;
    std::shared_ptr<AlignableLabel> coinsLabel_;
    std::shared_ptr<AlignableLabel> priceLabel_;
    std::shared_ptr<ThemedButton> button_;
    std::shared_ptr<pf::display::Sprite> discount_;
    std::shared_ptr<ThemedLabel> discountLabel_;
    std::shared_ptr<ImageAsset> redLine_;
};

}  // namespace velloran
