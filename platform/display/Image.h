#pragma once

#include <memory>

#include "platform/display/Quad.h"

namespace pf::display {

class Texture;

// Draws a texture at its size in points, tinted by the quad's colour (white shows it as it is).
// Without a texture (or with a disposed or lost one) it draws nothing but keeps its size for layout
// and touches.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Image> create(std::shared_ptr<Texture> texture) {
        return std::make_shared<Image>(std::move(texture));
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Also takes the new texture's size.
    void setTexture(std::shared_ptr<Texture> texture);
    // Sets the own size to the texture's.
    void readjustSize();
    // Linear filtering when true, nearest pixel when false.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool value) { smoothing_ = value; }

    void render(Painter& painter) override;
    // A textured mask masks by its texels' alpha, not by its rectangle.
    std::optional<Rectangle> maskRectangle() const override { return std::nullopt; }

private:
    std::shared_ptr<Texture> texture_;
    bool smoothing_ = true;
};

}  // namespace pf::display
