/*
 * Covers the image's size with copies of a texture, one quad per tile, row by row.
 */
#include "platform/display/TiledImage.h"

#include <algorithm>

#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace pf::display {

TiledImage::TiledImage(std::shared_ptr<Texture> texture, double textureScale)
    : SizedImage(textureScale), texture_(std::move(texture)) {
    // Without a texture the size stays 0 x 0.
    if (texture_) setSize(texture_->width() * textureScale, texture_->height() * textureScale);
}

void TiledImage::render(Painter& painter) {
    if (!texture_ || width_ <= 0 || height_ <= 0) return;
    const double tileW = texture_->width() * textureScale();
    const double tileH = texture_->height() * textureScale();
    // Tiles without a size would keep the loops below from ever advancing.
    if (tileW <= 0 || tileH <= 0) return;
    for (double y = 0; y < height_; y += tileH) {
        const double h = std::min(tileH, height_ - y);
        for (double x = 0; x < width_; x += tileW) {
            const double w = std::min(tileW, width_ - x);
            // Edge tiles are cut, not squeezed: at width 250 with tiles of 100, the third is 50
            // wide and its u ends at 0.5.
            const TexCoords uv{0, 0, static_cast<float>(w / tileW), static_cast<float>(h / tileH)};
            painter.drawQuad({x, y, w, h}, color(), 1.0, texture_.get(), uv, smoothing());
        }
    }
}

}  // namespace pf::display
