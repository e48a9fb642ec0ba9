/*
 * Builds a pay-table picture with its amount labels once the bundle has loaded, and rewrites the
 * amounts when the bet changes. open starts the load, the load's completion asks the runtime for a
 * foreground call, and that call runs build, which ends in fill. update may come before or after
 * the build: it stores the bet, and fill reads it either straight away or at the end of build.
 * assetsLoaded_ tells the two cases apart, and destroy clears it.
 */
#include "games/handbuilt/HandBuiltPaytable.h"

#include "asset/Asset.h"
#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "common/DebugConsole.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/NumberFormatUtil.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"

namespace velloran {

// Keeps a reference to layout, not a copy, so the layout must outlive the screen.
HandBuiltPaytable::HandBuiltPaytable(std::string game, const HandBuiltPaytableLayout& layout,
                                     std::vector<double> payoutTable)
    : PayTable(std::move(game), layout.refWidth, layout.refHeight),
      layout_(layout),
      payoutTable_(std::move(payoutTable)),
      theme_(InstanceManager::theme()) {}

HandBuiltPaytable::~HandBuiltPaytable() {
    // guard_ wraps the callbacks that capture this, so it is revoked first and none of them can
    // run on a half-destroyed screen.
    guard_.revoke();
    buildRequest_.disconnect();
    loadedConnection_.disconnect();
}

void HandBuiltPaytable::open() {
    start();
    std::vector<std::shared_ptr<AssetBundle>> bundles = {
        std::make_shared<AssetBundle>(PAY_TABLE_NAME, EmbeddedAsset(layout_.payTableAsset))};
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), fixedScale(), loaded_);
    // The listener is in place before loadAssets runs, so a load that completes inside that call
    // is still heard.
    loadedConnection_ = loaded_.add(guard_.whileAlive([this] {
        if (isDestroyed()) {
            return;
        }
        buildRequest_ = pf::runtime::Runtime::instance().runWhenActive(guard_.whileAlive([this] {
            if (!isDestroyed()) {
                build();
            }
        }));
    }));
    loader_->loadAssets();
}

void HandBuiltPaytable::build() {
    assetsLoaded_ = true;
    const double scale = fixedScale();
    if (theme_) {
        for (const HandBuiltPaytableLayout::Style& style : layout_.styles) {
            if (!theme_->hasTextFormat(style.name)) {
                theme_->createFontStyle(style.name, style.fontKind, style.size, style.colour, style.alignment,
                                        1, scale);
            }
        }
    }
    auto self = std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
    payTableAsset_ = loader_->createAsset(PAY_TABLE, PAY_TABLE_NAME, self);
    if (payTableAsset_) {
        payTableAsset_->add(0, 0);
        payTableAsset_->scale(scale);
    }
    // Label positions and widths take the same scale as the picture, which keeps the amounts on
    // their places in it.
    const auto makeLabel = [&](const HandBuiltPaytableLayout::Label& place) {
        auto label = pf::ui::Label::create();
        label->setStyleName(place.style);
        label->setPosition(place.x * scale, place.y * scale);
        if (place.width) {
            label->setWidth(*place.width * scale);
        }
        addChild(label);
        return label;
    };
    for (const HandBuiltPaytableLayout::Label& place : layout_.amounts) {
        amounts_.push_back(makeLabel(place));
    }
    if (layout_.wildLabel) {
        wildLabel_ = makeLabel(*layout_.wildLabel);
        wildLabel_->setText(layout_.wildText);
    }
    fill();
    DebugConsole::getInstance().debug("paytable shown: " + game());
}

void HandBuiltPaytable::fill() {
    for (std::size_t k = 0; k < amounts_.size(); ++k) {
        // A label beyond the last factor shows 0. With a factor of 50 and a bet of 0.5 the number
        // formatted is 25, and label 0 also gets firstPrefix.
        const double factor = k < payoutTable_.size() ? payoutTable_[k] : 0;
        std::string text = NumberFormatUtil::format(factor * betLevel_);
        amounts_[k]->setText(k == 0 ? layout_.firstPrefix + text : text);
    }
}

void HandBuiltPaytable::update(double betAmount) {
    betLevel_ = betAmount;
    if (assetsLoaded_ && !isDestroyed()) {
        fill();
    }
}

std::shared_ptr<pf::ui::Label> HandBuiltPaytable::winAmount(std::size_t number) const {
    return number >= 1 && number <= amounts_.size() ? amounts_[number - 1] : nullptr;
}

void HandBuiltPaytable::destroy() {
    if (isDestroyed()) {
        return;
    }
    loadedConnection_.disconnect();
    buildRequest_.disconnect();
    // The picture goes before the loader that made it; amounts_ is emptied below so that winAmount
    // answers null from then on.
    if (payTableAsset_) {
        payTableAsset_->destroy();
        payTableAsset_.reset();
    }
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    amounts_.clear();
    wildLabel_.reset();
    assetsLoaded_ = false;
    PayTable::destroy();
}

}  // namespace velloran
