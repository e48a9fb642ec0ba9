#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Result.h"
#include "platform/display/Matrix.h"
#include "platform/display/Texture.h"

namespace pf::gfx {
class RenderTarget;
}

namespace pf::display {

class DisplayObject;

// A texture that display objects are drawn into, so that a composed picture is drawn once and then
// shown by plain images. Drawing goes through the live renderer (gfx::Renderer::current()) at once,
// inside or outside a frame. A persistent texture keeps what was drawn before; one that is not is
// cleared before every draw.
class RenderTexture : public Texture {
public:
    // Size in points; scale -1 takes the stage's content scale.
    static std::shared_ptr<RenderTexture> create(double width, double height, bool persistent = true,
                                                 double scale = -1);
    ~RenderTexture() override;

    bool persistent() const { return persistent_; }

    // Draws the object with its own transform (or `matrix` in its place) and alpha multiplied by
    // `alpha`. Fails when there is no renderer or the texture is disposed or lost.
    pf::core::Status draw(DisplayObject& object, const Matrix* matrix = nullptr, double alpha = 1.0);
    // Fills the whole texture with 0xRRGGBB at alpha (transparent black by default).
    pf::core::Status clear(uint32_t color = 0, double alpha = 0);
    // Pixels as drawn (premultiplied RGBA, top row first); empty when it cannot be read.
    std::vector<uint8_t> readPixels() const;

    void dispose() override;

private:
    RenderTexture(std::shared_ptr<gfx::RenderTarget> target, double scale, bool persistent);

    std::shared_ptr<gfx::RenderTarget> target_;
    bool persistent_;
};

}  // namespace pf::display
