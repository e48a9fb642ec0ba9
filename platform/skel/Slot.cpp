/*
 * Shows one of a slot's frames at a time by swapping it in and out of a lasting container sprite.
 * Visibility, alpha and the bone's matrix go on that container and so outlast a change of frame,
 * while the tint is kept in color_ and copied to the image frames. frames_ and children_ run in
 * parallel, so one index serves both.
 */
#include "platform/skel/Slot.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Bone.h"

namespace pf::skel {

// Starts with no frames and shows nothing; data.displayIndex is not applied here.
Slot::Slot(const SlotData& data, Bone& bone)
    : name_(data.name), bone_(&bone), display_(display::Sprite::create()) {
    display_->setName(data.name);
    display_->setVisible(data.visible);
    display_->setAlpha(data.alpha);
    color_ = data.color;
}

Slot::~Slot() = default;

std::shared_ptr<Armature> Slot::childArmature() const {
    if (displayIndex_ < 0 || displayIndex_ >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(displayIndex_)];
}

void Slot::setDisplayIndex(int index) {
    if (index < 0 || index >= static_cast<int>(frames_.size())) index = -1;
    if (index == displayIndex_) return;
    // Must come before displayIndex_ changes, as it still names the frame to take out.
    if (displayIndex_ >= 0) display_->removeChild(frames_[static_cast<std::size_t>(displayIndex_)].get());
    displayIndex_ = index;
    if (index >= 0) display_->addChild(frames_[static_cast<std::size_t>(index)]);
}

bool Slot::visible() const {
    return display_->visible();
}

void Slot::setVisible(bool visible) {
    display_->setVisible(visible);
}

void Slot::setColor(uint32_t rgb) {
    // Drops the bits above the colour: 0xFF336699 becomes 0x336699. Hidden image frames are tinted
    // too, so switching frames needs no recolouring.
    color_ = rgb & 0xFFFFFF;
    for (const auto& frame : frames_) {
        if (auto* image = dynamic_cast<display::Image*>(frame.get())) image->setColor(color_);
    }
}

double Slot::alpha() const {
    return display_->alpha();
}

void Slot::setAlpha(double alpha) {
    display_->setAlpha(alpha);
}

void Slot::addFrame(std::shared_ptr<display::DisplayObject> object, std::shared_ptr<Armature> child) {
    if (auto* image = dynamic_cast<display::Image*>(object.get())) image->setColor(color_);
    frames_.push_back(std::move(object));
    children_.push_back(std::move(child));
}

void Slot::applyBoneTransform() {
    // Handed over as it is: position, scale and rotation are only worked out if someone asks.
    display_->setTransformationMatrix(bone_->worldMatrix());
}

void Slot::dispose() {
    // Covers the child armatures of hidden frames as well; image frames have a null entry.
    for (auto& child : children_) {
        if (child) child->dispose();
    }
    display_->dispose();
}

}  // namespace pf::skel
