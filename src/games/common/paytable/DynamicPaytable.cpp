/*
 * Builds a pay table screen from a game definition and keeps its prize texts in step with the bet.
 * create() prices the screen before any label exists, so the bet is only stored; load() then waits
 * for the bundles and the foreground, and build() makes the art and labels and applies the latest
 * bet. From then on update() and the items' textUpdated signal write to the labels directly.
 * Labels built with a text of their own are held apart from the prize labels, so price() does not
 * touch them.
 */
#include "games/common/paytable/DynamicPaytable.h"

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "common/DebugConsole.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/NumberFormatUtil.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAssetBundles.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"
#include "platform/ui/Label.h"

namespace velloran {

std::shared_ptr<DynamicPaytable> DynamicPaytable::create(std::string game,
                                                         std::shared_ptr<const ISlotMachineConfig> config) {
    auto table = std::make_shared<DynamicPaytable>(MadeByCreate{}, std::move(game), std::move(config));
    // start() calls the virtual update(), which reaches this class only once the object is fully
    // made, so it cannot sit in the base constructor.
    table->start();
    table->load();
    return table;
}

// The base is initialised first, so it reads the reference size before config is moved into
// config_; without a config the size is 1 by 1.
DynamicPaytable::DynamicPaytable(MadeByCreate, std::string game,
                                 std::shared_ptr<const ISlotMachineConfig> config)
    : PayTable(std::move(game), config ? config->paytableOrgWidth() : 1,
               config ? config->paytableOrgHeight() : 1),
      config_(std::move(config)),
      theme_(InstanceManager::theme()) {}

DynamicPaytable::~DynamicPaytable() {
    // Revoked here and not left to the base destructor, which runs only after this class's members
    // are gone: a late callback would reach them.
    guard_.revoke();
    buildRequest_.disconnect();
    loadedConnection_.disconnect();
}

void DynamicPaytable::load() {
    std::vector<std::shared_ptr<AssetBundle>> bundles =
        toAssetBundles(config_ ? config_->paytableGraphicsAssets().get() : nullptr);
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), fixedScale(), loaded_);
    // Connected before loadAssets(), so a load that finishes within that call still finds its
    // listener.
    loadedConnection_ = loaded_.add(guard_.whileAlive([this] {
        if (isDestroyed()) {
            return;
        }
        // The screen can be destroyed while this request waits for the foreground, hence the
        // second check inside.
        buildRequest_ = pf::runtime::Runtime::instance().runWhenActive(guard_.whileAlive([this] {
            if (!isDestroyed()) {
                build();
            }
        }));
    }));
    loader_->loadAssets();
}

void DynamicPaytable::build() {
    const auto assets = config_ ? config_->assets() : nullptr;
    const auto place = assets ? assets->get("paytable") : nullptr;
    auto self = std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
    if (place) {
        art_ = loader_->createAsset(place->getLocation(), place->getBundleName(), self);
        art_->add(0, 0);
        art_->scale(fixedScale());
    }
    // Set even when the definition has no art, since it tells update() that the labels may be
    // priced.
    artReady_ = true;
    if (const auto layout = config_->payoutTableLayout()) {
        for (const auto& item : *layout) {
            if (!item) {
                continue;
            }
            if (theme_ && !theme_->hasTextFormat(item->styleName())) {
                theme_->createFontStyle(item->styleName(), item->fontType(), item->fontSize() * fixedScale(),
                                        item->fontColor(), item->fontAlignment(), 1);
            }
            auto label = pf::ui::Label::create();
            label->setStyleName(item->styleName());
            label->setPosition(item->xPos() * fixedScale(), item->yPos() * fixedScale());
            label->setWidth(item->width() * fixedScale());
            addChild(label);
            // An item given a text through setText() keeps it, so a screen built later files its
            // label as fixed and no bet change reprices it.
            if (item->text()) {
                label->setText(*item->text());
                fixedLabels_.put(item->payoutTableIndex(), label);
            } else {
                prizeLabels_.put(item->payoutTableIndex(), label);
            }
            // The items are shared beyond this screen and the listener holds a bare this, so
            // destroy() has to drop these connections.
            itemConnections_ +=
                item->textUpdated.add([this](const PayoutTableItem& changed, const std::string& text) {
                    onTextUpdated(changed, text);
                });
        }
    }
    price();
    // Animated parts of the art loop while the screen is shown.
    const auto armature = art_ ? art_->getArmature() : nullptr;
    if (armature) {
        bool any = false;
        // Slots are tried as mc1, mc2 and so on up to the first one without a child armature: with
        // mc1, mc2 and mc4, mc4 is not started.
        for (int k = 1;; ++k) {
            auto slot = armature->getSlot("mc" + std::to_string(k));
            auto child = slot ? slot->childArmature() : nullptr;
            if (!child) {
                break;
            }
            child->animation().play("play", 0);
            any = true;
        }
        if (any) {
            pf::skel::WorldClock::main().add(armature);
        }
    }
    DebugConsole::getInstance().debug("paytable shown: " + game());
}

void DynamicPaytable::update(double betAmount) {
    betAmount_ = betAmount;
    if (artReady_ && !isDestroyed()) {
        price();
    }
}

// Pay rules take indices 0 to count - 1 and scatters follow: with 10 rules, scatter 2 has index
// 12. A win factor of 5 at a bet of 20 gives 100 to format. An index without a prize label is
// skipped.
void DynamicPaytable::price() {
    const auto rules = config_->payoutTable();
    const std::size_t count = rules ? rules->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto label = prizeLabels_.get(static_cast<int32_t>(i));
        if (label && (*rules)[i]) {
            label->setText(NumberFormatUtil::format((*rules)[i]->getWinFactor() * betAmount_));
        }
    }
    if (const auto scatters = config_->scatterTable()) {
        for (std::size_t j = 0; j < scatters->size(); ++j) {
            auto label = prizeLabels_.get(static_cast<int32_t>(count + j));
            const auto& scatter = (*scatters)[j];
            // A scatter whose factor is not above 0 leaves its label alone, so a text written by
            // onTextUpdated() survives a bet change.
            if (label && scatter && scatter->getWinFactor() > 0) {
                label->setText(NumberFormatUtil::format(scatter->getWinFactor() * betAmount_));
            }
        }
    }
}

void DynamicPaytable::onTextUpdated(const PayoutTableItem& item, const std::string& text) {
    auto label = prizeLabels_.get(item.payoutTableIndex());
    if (!label) {
        label = fixedLabels_.get(item.payoutTableIndex());
    }
    if (label) {
        label->setText(text);
    }
}

std::shared_ptr<pf::ui::Label> DynamicPaytable::labelFor(int32_t payoutTableIndex) const {
    auto label = prizeLabels_.get(payoutTableIndex);
    return label ? label : fixedLabels_.get(payoutTableIndex);
}

void DynamicPaytable::destroy() {
    if (isDestroyed()) {
        return;
    }
    itemConnections_.disconnectAll();
    // The clock has to let go of the armature while art_ is still there to name it.
    if (art_ && art_->getArmature()) {
        pf::skel::WorldClock::main().remove(art_->getArmature().get());
    }
    loadedConnection_.disconnect();
    buildRequest_.disconnect();
    if (art_) {
        art_->destroy();
        art_.reset();
    }
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    prizeLabels_.destroy();
    fixedLabels_.destroy();
    // Comes last: it sets the flag tested at the top and disposes of the children, the labels
    // among them.
    PayTable::destroy();
}

}  // namespace velloran
