#pragma once

#include <array>
#include <memory>

#include "platform/display/SizedImage.h"

namespace pf::display {

class Texture;

enum class Scale3Direction { Horizontal, Vertical };

// A texture cut into three regions along one direction: the first region's size and the second's
// (in the texture's points); the third takes the rest.
class Scale3Textures {
public:
    Scale3Textures(std::shared_ptr<Texture> texture, double firstRegionSize, double secondRegionSize,
                   Scale3Direction direction = Scale3Direction::Horizontal);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    double firstRegionSize() const { return sizes_[0]; }
    double secondRegionSize() const { return sizes_[1]; }
    double thirdRegionSize() const { return sizes_[2]; }
    Scale3Direction direction() const { return direction_; }
    // 0 first, 1 second (stretched), 2 third; null when of zero size.
    const std::shared_ptr<Texture>& region(int index) const {
        return regions_[static_cast<std::size_t>(index)];
    }

private:
    std::shared_ptr<Texture> texture_;
    Scale3Direction direction_;
    std::array<double, 3> sizes_{};
    std::array<std::shared_ptr<Texture>, 3> regions_;
};

// Stretches a three-slice set to its size. Across the direction the texture is scaled to the image's
// size; the two end regions keep their proportions at that scale and the middle takes the rest along
// the direction (a length shorter than both ends shrinks them alike).
class Scale3Image : public SizedImage {
public:
    explicit Scale3Image(std::shared_ptr<Scale3Textures> textures, double textureScale = 1.0);
    static std::shared_ptr<Scale3Image> create(std::shared_ptr<Scale3Textures> textures,
                                               double textureScale = 1.0) {
        return std::make_shared<Scale3Image>(std::move(textures), textureScale);
    }

    const std::shared_ptr<Scale3Textures>& textures() const { return textures_; }
    // Keeps the size.
    void setTextures(std::shared_ptr<Scale3Textures> textures) { textures_ = std::move(textures); }

    void render(Painter& painter) override;

private:
    std::shared_ptr<Scale3Textures> textures_;
};

}  // namespace pf::display
