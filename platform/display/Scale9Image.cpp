/*
 * Cuts a texture into a three by three set of regions and draws them as up to nine quads. Columns
 * and rows are stretched independently, so the corners keep their size on an axis that is long
 * enough even while the other axis shrinks them.
 */
#include "platform/display/Scale9Image.h"

#include <algorithm>

#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace pf::display {

namespace {

// Splits a length into three parts whose ends keep their size unless the length is too short for
// both, in which case the ends shrink alike and the middle vanishes.
std::array<double, 3> stretch(double first, double last, double length) {
    const double ends = first + last;
    if (length <= ends) {
        // Ends of 10 and 30 in a length of 20 give k = 0.5, so 5, 0 and 15. A negative length
        // counts as 0, and the check on `ends` avoids dividing by zero.
        const double k = ends > 0 ? std::max(0.0, length) / ends : 0;
        return {first * k, 0, last * k};
    }
    return {first, length - ends, last};
}

}  // namespace

Scale9Textures::Scale9Textures(std::shared_ptr<Texture> texture, const Rectangle& grid)
    : texture_(std::move(texture)), grid_(grid) {
    const double w = texture_->width();
    const double h = texture_->height();
    // The last column is what the grid leaves, or 0 when the grid reaches past the edge: a width
    // of 100 with a grid at 20, 50 wide, gives 20, 50 and 30.
    columns_ = {grid.x, grid.width, std::max(0.0, w - grid.right())};
    rows_ = {grid.y, grid.height, std::max(0.0, h - grid.bottom())};
    const std::array<double, 3> xs = {0, grid.x, grid.right()};
    const std::array<double, 3> ys = {0, grid.y, grid.bottom()};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            // A skipped region stays null, which render tests for before drawing.
            if (columns_[col] <= 0 || rows_[row] <= 0) continue;
            regions_[row * 3 + col] =
                Texture::fromTexture(texture_, {xs[col], ys[row], columns_[col], rows_[row]});
        }
    }
}

Scale9Image::Scale9Image(std::shared_ptr<Scale9Textures> textures, double textureScale)
    : SizedImage(textureScale), textures_(std::move(textures)) {
    if (textures_) {
        setSize(textures_->texture()->width() * textureScale, textures_->texture()->height() * textureScale);
    }
}

void Scale9Image::render(Painter& painter) {
    if (!textures_) return;
    const double ts = textureScale();
    const auto& c = textures_->columns();
    const auto& r = textures_->rows();
    // With a texture scale of 2, end columns of 20 and 30 take 40 and 60, so a width of 300 leaves
    // 200 for the middle.
    const auto widths = stretch(c[0] * ts, c[2] * ts, width_);
    const auto heights = stretch(r[0] * ts, r[2] * ts, height_);
    double y = 0;
    for (int row = 0; row < 3; ++row) {
        double x = 0;
        for (int col = 0; col < 3; ++col) {
            const auto& region = textures_->region(row * 3 + col);
            const double w = widths[static_cast<std::size_t>(col)];
            const double h = heights[static_cast<std::size_t>(row)];
            if (region && w > 0 && h > 0)
                painter.drawQuad({x, y, w, h}, color(), 1.0, region.get(), {}, smoothing());
            // Advances past columns that were not drawn too, which keeps the later ones in place.
            x += w;
        }
        y += heights[static_cast<std::size_t>(row)];
    }
}

}  // namespace pf::display
