#pragma once

#include <memory>

#include "platform/core/Connection.h"
#include "platform/display/DisplayObjectContainer.h"

namespace pf::display {
class Image;
class Texture;
}  // namespace pf::display

namespace velloran {

class LoaderAssets;

// The load screen: the start picture (the one the root put up at launch, now on the display list)
// with the busy animation in its top right corner, 10 units from the top and the right edge. It is
// laid out in the 768-unit reference height and scaled as a whole by the UI scale. It covers the
// app until the first game is shown, and again during every reload.
//
// Built once per run by the main controller, which attaches and detaches it.
class Loader : public pf::display::DisplayObjectContainer {
public:
    // The start picture's scale that fills the short side with its 500-unit height, for a
    // container scaled by `scale`.
    static double getLoadScreenScale(double scale);
    // x of a picture `width` wide in a container scaled by `scale`: centred (both sides cropped)
    // when wider than the screen, else 0.
    static double getLoadScreenX(double width, double scale);

    // What the boot step addLoader does once the app is active: a load screen over the root's start
    // picture, added to the main root object, and the start picture taken off the stage.
    static std::shared_ptr<Loader> createOn(pf::display::DisplayObjectContainer& mainRoot);

    // Call init() once it is held by a shared pointer.
    explicit Loader(std::shared_ptr<pf::display::Texture> picture);
    ~Loader() override;

    // Builds the picture, listens to showLoader and hideLoader and starts loading the animation.
    void init();
    // Hides the animation and takes it out of wherever it is.
    void stop();

    bool loaderVisible() const { return loaderVisible_; }
    int32_t loaderX() const { return loaderX_; }

private:
    void onLoaded();

    double scale_;
    std::shared_ptr<pf::display::Texture> pictureTexture_;
    std::shared_ptr<pf::display::Image> loadImage_;
    bool loaderVisible_ = true;
    std::unique_ptr<LoaderAssets> loaderAssets_;
    int32_t loaderX_ = 0;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
