/*
 * Builds a rectangular frame out of one loaded corner picture and four flat quads, and takes it
 * down again. init works in a fixed order: the corner's size decides where the bars start, and the
 * corner is then rendered into a texture that three rotated images share. Without a corner picture
 * the bars alone make the frame.
 */
#include "games/greyjasper/ReelsBorder.h"

#include <numbers>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "games/greyjasper/Assets.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"

namespace velloran::greyjasper {

void ReelsBorder::init(double w, double h, AssetBundleLoader& loader, double scale) {
    auto self = std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
    corner_ = loader.createAsset(Assets::BORDER_CORNER, Assets::REELS_ASSET_NAME, self);
    double cw = 0;
    double ch = 0;
    if (corner_ && corner_->sprite()) {
        corner_->add(0, 0);
        cw = corner_->sprite()->width();
        ch = corner_->sprite()->height();
    }
    const auto bar = [this](double x, double y, double width, double height) {
        auto quad = pf::display::Quad::create(width, height, COLOUR);
        quad->setPosition(x, y);
        addChild(quad);
    };
    // With w = 600 and a square corner of 20, the bar starts at 19 and is 600 - 2 x 19 = 562 long,
    // so it ends at 581, one unit inside the right corner that begins at 580. With no corner cw is
    // 0 and the bar runs from -1 to w + 1.
    bar(cw - 1, 0, w - 2 * (cw - 1), THICKNESS);
    bar(cw - 1, h - THICKNESS, w - 2 * (cw - 1), THICKNESS);
    bar(0, ch - 1, THICKNESS, h - 2 * (ch - 1));
    bar(w - THICKNESS, ch - 1, THICKNESS, h - 2 * (ch - 1));
    if (corner_ && corner_->sprite() && cw > 0 && ch > 0) {
        cornerTexture_ = pf::display::RenderTexture::create(cw, ch);
        if (cornerTexture_) {
            const pf::display::Matrix atOrigin;
            (void)cornerTexture_->draw(*corner_->sprite(), &atOrigin);
            const struct {
                double rotation;
                double x;
                double y;
            } places[] = {
                {std::numbers::pi / 2, w, 0}, {-std::numbers::pi / 2, 0, h}, {std::numbers::pi, w, h}};
            // An image turns about its own origin, so it stands at the frame's outer corner: a
            // quarter turn at (w, 0) sends the picture left and down from there.
            for (std::size_t i = 0; i < 3; ++i) {
                images_[i] = pf::display::Image::create(cornerTexture_);
                images_[i]->setRotation(places[i].rotation);
                images_[i]->setPosition(places[i].x, places[i].y);
                addChild(images_[i]);
            }
        }
    }
    setupFilters(-0.2, 0.3, scale);
}

void ReelsBorder::destroyBorder() {
    destroy();
    if (corner_) {
        corner_->destroy();
        corner_.reset();
    }
    for (auto& image : images_) {
        image.reset();
    }
    if (cornerTexture_) {
        cornerTexture_->dispose();
        cornerTexture_.reset();
    }
}

}  // namespace velloran::greyjasper
