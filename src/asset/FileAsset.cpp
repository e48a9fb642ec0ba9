/*
 * Wraps one texture in an image inside a sprite, shows that sprite in a container and takes it all
 * apart in destroy(). Given a source entry, it listens to textureReplaced to keep the image on the
 * entry's current texture. After destroy() the pointers are null, so add(), remove() and scale()
 * do nothing.
 */
#include "asset/FileAsset.h"

#include <cmath>

#include "asset/FileAssetData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace velloran {

FileAsset::FileAsset(std::shared_ptr<pf::display::Texture> texture,
                     std::shared_ptr<pf::display::DisplayObjectContainer> container, double textureScale,
                     FileAssetData* source)
    : sprite_(pf::display::Sprite::create()),
      image_(pf::display::Image::create(std::move(texture))),
      container_(std::move(container)),
      textureScale_(textureScale) {
    sprite_->addChild(image_);
    if (source) {
        followSource_ =
            source->textureReplaced.add([this](const std::shared_ptr<pf::display::Texture>& replaced) {
                if (image_) {
                    image_->setTexture(replaced);
                }
            });
    }
}

FileAsset::~FileAsset() = default;

void FileAsset::add(double x, double y, const std::string&) {
    if (!sprite_) {
        return;
    }
    if (container_) {
        container_->addChild(sprite_);
    }
    // Truncates towards zero: 10.7 becomes 10 and -3.7 becomes -3.
    sprite_->setPosition(std::trunc(x), std::trunc(y));
}

void FileAsset::remove() {
    // The parent test leaves the sprite alone if it has since moved to another container.
    if (sprite_ && container_ && sprite_->parent() == container_.get()) {
        container_->removeChild(sprite_.get());
    }
}

void FileAsset::destroy() {
    // Disconnected first, so a replaced texture cannot reach the image while it is taken apart.
    followSource_.disconnect();
    remove();
    if (sprite_) {
        sprite_->removeChildren();
    }
    if (image_) {
        // The image lets go of the texture without disposing it: the file entry owns it.
        image_->setTexture(nullptr);
        image_->dispose();
    }
    image_.reset();
    sprite_.reset();
    container_.reset();
}

void FileAsset::scale(double factor) {
    if (sprite_) {
        sprite_->setScale(factor);
    }
}

}  // namespace velloran
