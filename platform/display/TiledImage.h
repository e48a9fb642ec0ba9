#pragma once

#include <memory>

#include "platform/display/SizedImage.h"

namespace pf::display {

class Texture;

// Repeats a texture (at its size times textureScale) over its own size, from the top-left corner;
// the last row and column show the part of the texture that fits.
class TiledImage : public SizedImage {
public:
    explicit TiledImage(std::shared_ptr<Texture> texture, double textureScale = 1.0);
    static std::shared_ptr<TiledImage> create(std::shared_ptr<Texture> texture, double textureScale = 1.0) {
        return std::make_shared<TiledImage>(std::move(texture), textureScale);
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Keeps the size.
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    void render(Painter& painter) override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace pf::display
