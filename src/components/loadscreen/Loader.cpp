/*
 * Shows the load picture with the animated loader symbol in its top right corner, and shows or
 * hides the symbol on SlotSignals::showLoader and hideLoader. Use createOn(), which runs init()
 * once a shared_ptr owns the object, as init() needs shared_from_this(). The symbol is reached
 * through static LoaderAssets calls and may hang under another parent, so loaderVisible_ records
 * what was last asked for until onLoaded() can apply it.
 */
#include "components/loadscreen/Loader.h"

#include "VelloranMobile.h"
#include "asset/GameSymbol.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/loadscreen/LoaderAssets.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace velloran {

double Loader::getLoadScreenScale(double scale) {
    // Dividing by scale cancels the loader's own scaling: a short side of 640, a picture height of
    // 320 and a scale of 2 give 1, which the loader doubles to fill the 640.
    return SizeConfig::getShortSide() / static_cast<double>(SizeConfig::LOAD_PIC_HEIGHT) / scale;
}

double Loader::getLoadScreenX(double width, double scale) {
    const double longSide = SizeConfig::getLongSide() / scale;
    // A picture that is too wide is centred and cut on both sides: with a long side of 1000 and a
    // scale of 2, 500 units are visible, so a width of 600 gives -50. A narrower one starts at 0.
    return width > longSide ? (longSide - width) / 2 : 0;
}

std::shared_ptr<Loader> Loader::createOn(pf::display::DisplayObjectContainer& mainRoot) {
    auto loader = std::make_shared<Loader>(VelloranMobile::loadScreenTexture());
    loader->init();
    mainRoot.addChild(loader);
    // Removed last, so that the loader's picture already stands in its place.
    VelloranMobile::removeStartPicture();
    return loader;
}

Loader::Loader(std::shared_ptr<pf::display::Texture> picture)
    : scale_(SizeConfig::UI_SCALE_FACTOR), pictureTexture_(std::move(picture)) {}

Loader::~Loader() {
    connections_.disconnectAll();
}

void Loader::init() {
    if (pictureTexture_) {
        loadImage_ = pf::display::Image::create(pictureTexture_);
        const double pictureScale = getLoadScreenScale(scale_);
        loadImage_->setScaleX(pictureScale);
        loadImage_->setScaleY(pictureScale);
        // The width is read after scaling, as getLoadScreenX() expects.
        loadImage_->setX(getLoadScreenX(loadImage_->width(), scale_));
        addChild(loadImage_);
    }
    auto self = std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
    // A shared pointer in the listener would keep the loader alive through its own connection.
    std::weak_ptr<pf::display::DisplayObjectContainer> weakSelf = self;
    connections_ += SlotSignals::showLoader.add([this, weakSelf] {
        loaderVisible_ = true;
        auto symbol = LoaderAssets::getLoaderAsset();
        auto me = weakSelf.lock();
        // The symbol is fetched again if it has no parent or hangs on another one.
        if (me && symbol && symbol->sprite() && symbol->sprite()->parent() != this) {
            LoaderAssets::addAndPlay(me, loaderX_, 10);
        }
    });
    connections_ += SlotSignals::hideLoader.add([this] {
        loaderVisible_ = false;
        LoaderAssets::setVisibility(false);
    });
    loaderAssets_ = std::make_unique<LoaderAssets>();
    // Connected before loadAssets(), so a load that ends inside the call is still noticed.
    connections_ += loaderAssets_->loadCompleteSignal.add([this] { onLoaded(); });
    loaderAssets_->loadAssets();
    setScaleX(scale_);
    setScaleY(scale_);
}

void Loader::onLoaded() {
    auto symbol = LoaderAssets::getLoaderAsset();
    if (!symbol || !symbol->sprite()) return;
    // Keeps 10 units free at the right: 500 visible units and a symbol 60 wide give 430.
    loaderX_ = static_cast<int32_t>(SizeConfig::getLongSide() / scale_ - symbol->sprite()->width() - 10);
    LoaderAssets::addAndPlay(
        std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this()), loaderX_, 10);
    LoaderAssets::setVisibility(loaderVisible_);
}

void Loader::stop() {
    // A load that completes after stop() then leaves the symbol hidden.
    loaderVisible_ = false;
    LoaderAssets::stopAndRemove();
}

}  // namespace velloran
