/*
 * Builds a store row from one package and adds or takes away its struck-out amount. The
 * constructor lays out the coins, the price to their right and the button, and reads the package
 * once. Later changes come from the owner, which writes coinsLabel() and calls addDiscount() and
 * removeDiscount(). Both work on coinColumn_, and a non-null discount_ is the sign that the
 * struck-out amount is there.
 */
#include "store/dialogs/PurchaseItem.h"

#include <utility>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/UIAssets.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/Util.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Layout.h"
#include "store/Coin.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

// Copies the values, so an instance does not follow later changes of the coin. A caller that wants
// the current value makes a new one.
PriceListItem::PriceListItem(const Coin& coin) : product_(coin.id), value_(coin.value), amount_(coin.price) {}

PurchaseItem::PurchaseItem(std::shared_ptr<AssetFactory> assetFactory, std::shared_ptr<Coin> coin, double,
                           double width, double height)
    : assets_(std::move(assetFactory)), coin_(std::move(coin)) {
    const double s = SizeConfig::UI_SCALE_FACTOR;
    setName("purchaseItem");
    setSize(width, height);
    auto layout = std::make_shared<pf::ui::HorizontalLayout>();
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    layout->horizontalAlign = pf::ui::HorizontalAlign::Right;
    layout->paddingRight = 8 * s;
    layout->gap = 10 * s;
    setLayout(layout);

    auto coinsAndPrice = std::make_shared<pf::ui::LayoutGroup>();
    auto rowLayout = std::make_shared<pf::ui::HorizontalLayout>();
    rowLayout->verticalAlign = pf::ui::VerticalAlign::Middle;
    rowLayout->paddingTop = 4 * s;
    coinsAndPrice->setLayout(rowLayout);

    coinColumn_ = std::make_shared<pf::ui::LayoutGroup>();
    coinColumn_->setName("coinColumn");
    auto columnLayout = std::make_shared<pf::ui::VerticalLayout>();
    columnLayout->horizontalAlign = pf::ui::HorizontalAlign::Right;
    // The negative gap acts only between two children: it pulls the struck-out amount and the
    // coins 6 units together once addDiscount() has put the first above the second.
    columnLayout->gap = -6 * s;
    coinColumn_->setLayout(columnLayout);
    coinColumn_->setWidth(150 * s);

    coinsLabel_ = AlignableLabel::create(Util::getFontStyle("ROBOTO_BLACK", 24, 0x21252E));
    coinsLabel_->setName("coinsLabel");
    coinsLabel_->layout()->paddingBottom = 2 * s;
    coinsLabel_->setWidth(150 * s);
    // A null package gives a row with 0 coins and an empty price.
    coinsLabel_->text(NumberFormatUtil::format(coin_ ? coin_->value : 0));
    coinColumn_->addChild(coinsLabel_);
    coinsAndPrice->addChild(coinColumn_);

    priceLabel_ = AlignableLabel::create(Util::getFontStyle("ROBOTO_BLACK", 18, 0x2D343C, "right"));
    priceLabel_->setName("priceLabel");
    priceLabel_->horizontalAlign(pf::ui::HorizontalAlign::Right);
    priceLabel_->setWidth(100 * s);
    priceLabel_->text(coin_ ? coin_->getFormattedPrice() : std::string());
    coinsAndPrice->addChild(priceLabel_);
    addChild(coinsAndPrice);

    button_ = ThemedButton::create();
    button_->setName("buyButton");
    button_->styleNameList().add("BUY");
    button_->setWidth(120 * s);
    addChild(button_);
}

void PurchaseItem::addDiscount() {
    if (discount_ || !coin_) return;
    const double s = SizeConfig::UI_SCALE_FACTOR;
    discount_ = std::make_shared<pf::display::Sprite>();
    discount_->setName("discount");
    discountLabel_ = ThemedLabel::create();
    discountLabel_->setName("discountLabel");
    discountLabel_->styleNameList().add(Util::getFontStyle("ROBOTO_BLACK", 14, 0xAD9F8E));
    // The player's own multiplier stays in, the sale's is left out: 1000 coins with a player
    // multiplier of 1.1 read 1100 here, whatever the sale.
    discountLabel_->setText(NumberFormatUtil::format(coin_->originalValue * Coin::playerCoinMultiplier()));
    // Measures the text now, since the centring below reads the label's width.
    discountLabel_->validate();
    discount_->addChild(discountLabel_);
    redLine_ = assets_ ? assets_->getImageAsset(DialogAssets::STORE_RED_LINE) : nullptr;
    if (redLine_) {
        redLine_->setName("redLine");
        // Centres the line on the text. With a text of 100 and a line of 80, x is 10. With a text
        // of 60, x is -10, so the text moves to 10 and the line starts at 0, which keeps both at
        // or right of the sprite's left edge.
        double x = (discountLabel_->width() - redLine_->width()) / 2;
        if (x < 0) {
            discountLabel_->setX(-x);
            x = 0;
        }
        redLine_->setX(x);
        redLine_->setY(2 * s);
        discount_->addChild(redLine_);
    }
    // Index 0 puts it above the coins in the vertical column.
    coinColumn_->addChildAt(discount_, 0);
    invalidateLayout();
}

void PurchaseItem::removeDiscount() {
    if (!discount_) return;
    coinColumn_->removeChild(discount_.get());
    if (redLine_) redLine_->dispose();
    if (discountLabel_) discountLabel_->dispose();
    discount_->dispose();
    // Clearing discount_ lets addDiscount() build the amount anew, with the values of that moment.
    discount_.reset();
    discountLabel_.reset();
    redLine_.reset();
    invalidateLayout();
}

}  // namespace velloran
