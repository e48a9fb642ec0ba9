/*
 * Builds a live armature from its data and drives it over time. The constructor makes the bones,
 * then the slots that hang on them, then each slot's frames, building child armatures by the same
 * route. An advance runs the armature's own animation first and the children in its slots after
 * it. The bones' dirty flags carry pose changes from Bone::setPose() to updateBones(), which turns
 * them into world matrices and slot transforms.
 */
#include "platform/skel/Armature.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace pf::skel {

// The members name_ and data_ are initialised in the order the class declares them, so the name is
// read before the pointer is moved from.
Armature::Armature(std::shared_ptr<const ArmatureData> data)
    : name_(data->name()), data_(std::move(data)), display_(display::Sprite::create()), animation_(*this) {
    display_->setName(name_);
    bones_.reserve(data_->bones.size());
    for (const auto& b : data_->bones) {
        // The index must point to a bone already built, so the data has to list parents first; a
        // negative index marks a root.
        Bone* parent = b.parent >= 0 ? bones_[static_cast<std::size_t>(b.parent)].get() : nullptr;
        bones_.push_back(std::make_shared<Bone>(b, parent));
    }
    slots_.reserve(data_->slots.size());
    for (const auto& s : data_->slots) {
        Bone& bone = *bones_[static_cast<std::size_t>(s.bone)];
        auto slot = std::make_shared<Slot>(s, bone);
        // Only the first slot on a bone is remembered; later slots find the weak pointer taken.
        if (bone.slot_.expired()) bone.slot_ = slot;
        for (const auto& d : s.displays) {
            if (d.kind == DisplayData::Kind::Armature) {
                auto child = build(d.armature);
                auto& view = child->display();
                view->setPosition(d.transform.x, d.transform.y);
                view->setRotation(d.transform.rotation);
                view->setScaleX(d.transform.scaleX);
                view->setScaleY(d.transform.scaleY);
                hasChildArmatures_ = hasChildArmatures_ || child != nullptr;
                slot->addFrame(view, std::move(child));
            } else {
                auto image = display::Image::create(d.texture);
                image->setPivotX(d.pivotX);
                image->setPivotY(d.pivotY);
                image->setPosition(d.transform.x, d.transform.y);
                image->setRotation(d.transform.rotation);
                image->setScaleX(d.transform.scaleX);
                image->setScaleY(d.transform.scaleY);
                slot->addFrame(std::move(image), nullptr);
            }
        }
        // The index refers to the frames just added, so it is set after them.
        slot->setDisplayIndex(s.displayIndex);
        display_->addChild(slot->display());
        slots_.push_back(std::move(slot));
    }
    // New bones start dirty, so this first pass places every slot.
    updateBones();
}

Armature::~Armature() = default;

std::shared_ptr<Armature> Armature::build(std::shared_ptr<const ArmatureData> data) {
    if (!data) return nullptr;
    // Shared ownership is required, because advanceTime() calls shared_from_this().
    return std::make_shared<Armature>(std::move(data));
}

std::shared_ptr<Slot> Armature::getSlot(std::string_view name) const {
    for (const auto& s : slots_) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

std::shared_ptr<Bone> Armature::getBone(std::string_view name) const {
    for (const auto& b : bones_) {
        if (b->name() == name) return b;
    }
    return nullptr;
}

void Armature::advanceTime(double seconds) {
    if (disposed_) return;
    const auto self = shared_from_this();  // a completion listener may drop the last other owner
    animation_.advanceTime(seconds);
    // The flag is tested again on each turn, since a listener run by a child may dispose this
    // armature.
    for (std::size_t i = 0; hasChildArmatures_ && i < slots_.size() && !disposed_; ++i) {
        if (auto child = slots_[i]->childArmature()) child->advanceTime(seconds);
    }
}

void Armature::updateBones() {
    // Bones come parent first, so one pass carries a parent's move down to its children.
    for (const auto& bone : bones_) {
        if (bone->parent_ != nullptr && bone->parent_->dirty_) bone->dirty_ = true;
        if (bone->dirty_) bone->updateWorld();
    }
    for (const auto& slot : slots_) {
        if (slot->bone_->dirty_) slot->applyBoneTransform();
    }
    // Flags are cleared last: children read their parent's flag and slots read their bone's flag
    // in the loops above.
    for (const auto& bone : bones_) bone->dirty_ = false;
}

void Armature::dispose() {
    if (disposed_) return;
    // Set before the teardown, so a nested call returns at once.
    disposed_ = true;
    animation_.dispose();
    for (auto& slot : slots_) slot->dispose();
    display_->removeFromParent();
    display_->dispose();
}

}  // namespace pf::skel
