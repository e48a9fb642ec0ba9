/*
 * Cuts a texture into three regions along one direction and draws them as up to three quads laid
 * end to end. The cutting is done once, when Scale3Textures is built; the layout is worked out
 * again at each render from the image's current size.
 */
#include "platform/display/Scale3Image.h"

#include <algorithm>

#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace pf::display {

Scale3Textures::Scale3Textures(std::shared_ptr<Texture> texture, double firstRegionSize,
                               double secondRegionSize, Scale3Direction direction)
    : texture_(std::move(texture)), direction_(direction) {
    const bool horizontal = direction == Scale3Direction::Horizontal;
    // The parameter has been moved from by now, so the size is read through texture_, which must
    // not be null.
    const double length = horizontal ? texture_->width() : texture_->height();
    const double across = horizontal ? texture_->height() : texture_->width();
    const double first = std::clamp(firstRegionSize, 0.0, length);
    // The second region is limited to what the first leaves, so the three sizes add up to the
    // length: 70 and 50 on a length of 100 become 70, 30 and 0.
    const double second = std::clamp(secondRegionSize, 0.0, length - first);
    sizes_ = {first, second, length - first - second};
    double at = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (sizes_[i] > 0 && across > 0) {
            const Rectangle r =
                horizontal ? Rectangle{at, 0, sizes_[i], across} : Rectangle{0, at, across, sizes_[i]};
            regions_[i] = Texture::fromTexture(texture_, r);
        }
        at += sizes_[i];
    }
}

Scale3Image::Scale3Image(std::shared_ptr<Scale3Textures> textures, double textureScale)
    : SizedImage(textureScale), textures_(std::move(textures)) {
    if (textures_) {
        setSize(textures_->texture()->width() * textureScale, textures_->texture()->height() * textureScale);
    }
}

void Scale3Image::render(Painter& painter) {
    if (!textures_) return;
    const bool horizontal = textures_->direction() == Scale3Direction::Horizontal;
    const double textureAcross = horizontal ? textures_->texture()->height() : textures_->texture()->width();
    const double across = horizontal ? height_ : width_;
    const double length = horizontal ? width_ : height_;
    if (textureAcross <= 0 || across <= 0 || length <= 0) return;
    // The ends keep the texture's proportions at the scale the across size gives.
    const double k = across / textureAcross;
    // A texture 20 across drawn 60 across gives k = 3, so ends of 10 become 30 each and a length
    // of 200 leaves 140 for the middle.
    double first = textures_->firstRegionSize() * k;
    double last = textures_->thirdRegionSize() * k;
    double middle = length - first - last;
    if (middle < 0) {
        // Ends of 30 and 30 in a length of 40 shrink by 2/3 to 20 each, which fills the length
        // exactly.
        const double shrink = (first + last) > 0 ? length / (first + last) : 0;
        first *= shrink;
        last *= shrink;
        middle = 0;
    }
    const std::array<double, 3> parts = {first, middle, last};
    double at = 0;
    for (int i = 0; i < 3; ++i) {
        const double size = parts[static_cast<std::size_t>(i)];
        const auto& region = textures_->region(i);
        if (region && size > 0) {
            const Rectangle r = horizontal ? Rectangle{at, 0, size, across} : Rectangle{0, at, across, size};
            painter.drawQuad(r, color(), 1.0, region.get(), {}, smoothing());
        }
        // The offset moves on even when nothing was drawn, so the last part still ends at the far
        // edge.
        at += size;
    }
}

}  // namespace pf::display
