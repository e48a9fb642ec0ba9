#pragma once

#include <array>
#include <memory>

#include "platform/display/Geometry.h"
#include "platform/display/SizedImage.h"

namespace pf::display {

class Texture;

// A texture cut into nine regions by a grid (the centre rectangle, in the texture's points): four
// corners, four edges and the middle, each a region sharing the texture's GPU memory.
class Scale9Textures {
public:
    Scale9Textures(std::shared_ptr<Texture> texture, const Rectangle& grid);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rectangle& grid() const { return grid_; }
    // Row-major: 0 top-left, 1 top, 2 top-right, 3 left, 4 middle, 5 right, 6 bottom-left, 7 bottom,
    // 8 bottom-right. Regions of zero size are null.
    const std::shared_ptr<Texture>& region(int index) const {
        return regions_[static_cast<std::size_t>(index)];
    }
    // Column widths and row heights in the texture's points.
    const std::array<double, 3>& columns() const { return columns_; }
    const std::array<double, 3>& rows() const { return rows_; }

private:
    std::shared_ptr<Texture> texture_;
    Rectangle grid_;
    std::array<double, 3> columns_{};
    std::array<double, 3> rows_{};
    std::array<std::shared_ptr<Texture>, 9> regions_;
};

// Stretches a nine-slice set to its size: the corners keep their size (times textureScale), the
// edges stretch along their length and the middle both ways. A size smaller than the corners
// together shrinks them alike.
class Scale9Image : public SizedImage {
public:
    explicit Scale9Image(std::shared_ptr<Scale9Textures> textures, double textureScale = 1.0);
    static std::shared_ptr<Scale9Image> create(std::shared_ptr<Scale9Textures> textures,
                                               double textureScale = 1.0) {
        return std::make_shared<Scale9Image>(std::move(textures), textureScale);
    }

    const std::shared_ptr<Scale9Textures>& textures() const { return textures_; }
    // Keeps the size.
    void setTextures(std::shared_ptr<Scale9Textures> textures) { textures_ = std::move(textures); }

    void render(Painter& painter) override;

private:
    std::shared_ptr<Scale9Textures> textures_;
};

}  // namespace pf::display
