/*
 * Keeps a quad's size in step with its texture and hands both to the painter.
 */
#include "platform/display/Image.h"

#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace pf::display {

// The base is initialised before texture_, so the size is read before the pointer is moved away.
Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0), texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    readjustSize();
}

void Image::readjustSize() {
    if (texture_) setSize(texture_->width(), texture_->height());
}

void Image::render(Painter& painter) {
    if (!texture_) return;
    painter.drawQuad(localBounds(), color(), 1.0, texture_.get(), {}, smoothing_);
}

}  // namespace pf::display
