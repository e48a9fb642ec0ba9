/*
 * Builds one armature by name and manages its sprite's place in a display container. The
 * constructor fills armature, sprite and texture scale together or leaves all three empty, and the
 * other methods test the pointers they need. add() positions and attaches the sprite, remove()
 * detaches it, and destroy() ends the armature and drops the references.
 */
#include "asset/Asset.h"

#include <cmath>
#include <limits>

#include "common/DebugConsole.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Factory.h"

namespace velloran {

Asset::Asset(const std::shared_ptr<pf::skel::Factory>& factory, const std::string& symbolName,
             std::shared_ptr<pf::display::DisplayObjectContainer> container, bool nullable)
    : container_(std::move(container)),
      symbolName_(symbolName),
      textureScale_(std::numeric_limits<double>::quiet_NaN()) {
    if (factory) {
        armature_ = factory->buildArmature(symbolName);
    }
    if (!armature_) {
        if (!nullable) {
            DebugConsole::getInstance().error("Asset: no armature \"" + symbolName + "\" in its bundle");
        }
        return;
    }
    sprite_ = armature_->display();
    // Reached only with an armature, which only a non-null factory can have built, so the factory
    // needs no second test.
    textureScale_ = factory->textureScale();
}

Asset::~Asset() = default;

void Asset::add(double x, double y, const std::string&) {
    if (!sprite_) {
        return;
    }
    // Truncation is toward zero: 10.7 becomes 10 and -3.7 becomes -3.
    sprite_->setPosition(std::trunc(x), std::trunc(y));
    if (container_) {
        container_->addChild(sprite_);
    }
}

void Asset::remove() {
    // A sprite that has since moved to another parent is left there.
    if (sprite_ && container_ && sprite_->parent() == container_.get()) {
        container_->removeChild(sprite_.get());
    }
}

void Asset::destroy() {
    // Has to come first, as remove() needs the sprite and container that are reset below.
    remove();
    if (armature_) {
        armature_->dispose();
    }
    armature_.reset();
    sprite_.reset();
    container_.reset();
}

void Asset::scale(double factor) {
    if (sprite_) {
        sprite_->setScale(factor);
    }
}

void Asset::addToParent(double x, double y, std::shared_ptr<pf::display::DisplayObjectContainer> parent) {
    container_ = std::move(parent);
    add(x, y);
}

void Asset::addToParentAt(double x, double y, std::shared_ptr<pf::display::DisplayObjectContainer> parent,
                          int index) {
    // The sprite must be a child of the parent before its index can be set.
    addToParent(x, y, parent);
    if (sprite_ && container_) {
        container_->setChildIndex(sprite_.get(), index);
    }
}

}  // namespace velloran
