/*
 * Builds balance displays from one shared set of defaults. A caller fetches the single instance,
 * runs init once, and then uses one of three creators that build on each other: the plain display,
 * the same with the current balance, and that one placed under a dialog panel. The asset factory
 * pointer doubles as the sign that init has run.
 */
#include "ui/BalanceContainerFactory.h"

#include <stdexcept>

#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "platform/ui/Panel.h"
#include "player/Balance.h"
#include "ui/BalanceContainer.h"

namespace velloran {

BalanceContainerFactory& BalanceContainerFactory::getInstance() {
    if (!instance_) instance_ = std::make_unique<BalanceContainerFactory>();
    return *instance_;
}

// The next getInstance makes a fresh factory, which needs init again before it can create
// anything.
void BalanceContainerFactory::resetInstance() {
    instance_.reset();
}

void BalanceContainerFactory::init(std::shared_ptr<AssetFactory> assetFactory, ui::ISoundPlayer& soundPlayer,
                                   const std::string& frameAssetName,
                                   const std::string& floatingFrameAssetName) {
    assetFactory_ = std::move(assetFactory);
    soundPlayer_ = &soundPlayer;
    frameAssetName_ = frameAssetName;
    floatingFrameAssetName_ = floatingFrameAssetName.empty() ? frameAssetName : floatingFrameAssetName;
    // Every option must have a value here, because creation dereferences these defaults without a
    // check. The scale is read now, so a later change of SizeConfig::SCALE does not reach displays
    // made afterwards.
    defaults_ = Options{.scale = SizeConfig::SCALE,
                        .width = 300,
                        .height = 45,
                        .floating = false,
                        .bgLength = 10,
                        .fontSize = 32,
                        .listenToSignals = true,
                        .announceToTopBar = true};
}

std::shared_ptr<BalanceContainer> BalanceContainerFactory::createBalanceContainer(
    const Options& options) const {
    if (!isInitialized()) {
        throw std::logic_error(NOT_INITIALIZED);
    }
    const double scale = options.scale.value_or(*defaults_.scale);
    const bool floating = options.floating.value_or(*defaults_.floating);
    auto display = std::make_shared<BalanceContainer>(
        assetFactory_, *soundPlayer_, floating ? floatingFrameAssetName_ : frameAssetName_,
        BalanceContainer::Options{
            .width = options.width.value_or(*defaults_.width) * scale,
            .height = options.height.value_or(*defaults_.height) * scale,
            .bgLength = options.bgLength.value_or(*defaults_.bgLength),
            .fontSize = options.fontSize.value_or(*defaults_.fontSize),
            .listenToSignals = options.listenToSignals.value_or(*defaults_.listenToSignals),
            .announceToTopBar = options.announceToTopBar.value_or(*defaults_.announceToTopBar)});
    // Gives both labels the frame's size, which their right alignment needs.
    display->validate();
    return display;
}

std::shared_ptr<BalanceContainer> BalanceContainerFactory::createBalanceContainerWithCurrentBalance(
    const Options& options) const {
    std::shared_ptr<BalanceContainer> display = createBalanceContainer(options);
    display->balance(Balance::currentBalance()->getValue());
    return display;
}

std::shared_ptr<BalanceContainer> BalanceContainerFactory::createAndAddBalanceContainerToDialog(
    pf::ui::Panel& panel, double scale) const {
    // Only the scale is set, so everything else, the signal listening included, takes the
    // defaults.
    Options options;
    options.scale = scale;
    std::shared_ptr<BalanceContainer> display = createBalanceContainerWithCurrentBalance(options);
    // A child is placed in the panel's own unscaled coordinates, hence the division. A panel 800
    // wide at scale 2 is 400 wide inside, so a display of 300 gets x = 50.
    display->setX((panel.width() / panel.scaleX() - display->width()) / 2);
    display->setY(panel.height() / panel.scaleY() + 10 * scale);
    panel.addRawChild(display);
    return display;
}

}  // namespace velloran
