#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/skel/SkeletonData.h"

namespace pf::display {
class DisplayObject;
class Sprite;
}  // namespace pf::display

namespace pf::skel {

class Armature;
class Bone;

// One slot of a built armature: a layer that shows one of its display frames (an image or a child
// armature) on its bone. Its display() is a container that stays the same whatever frame it shows,
// so callers can show, hide, move, turn and pivot it, or use it as a mask; the armature writes its
// bone's matrix onto it only when the bone moves. Owned by its armature.
class Slot {
public:
    Slot(const SlotData& data, Bone& bone);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const std::string& name() const { return name_; }
    Bone& bone() const { return *bone_; }
    const std::shared_ptr<display::Sprite>& display() const { return display_; }

    // The child armature of the frame shown now, or null (an image frame, or none shown).
    std::shared_ptr<Armature> childArmature() const;
    // The child armatures of every frame, null for image frames.
    const std::vector<std::shared_ptr<Armature>>& childArmatures() const { return children_; }

    // -1 when it shows nothing.
    int displayIndex() const { return displayIndex_; }
    // Shows frame `index` (-1: none); out-of-range indices show nothing.
    void setDisplayIndex(int index);
    int numDisplays() const { return static_cast<int>(frames_.size()); }

    bool visible() const;
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // 0xRRGGBB tint of the image frames.
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb);
    double alpha() const;
    void setAlpha(double alpha);

private:
    friend class Armature;
    friend class Animation;

    // Builds the frames; child armatures are built by the owner (which knows how).
    void addFrame(std::shared_ptr<display::DisplayObject> object, std::shared_ptr<Armature> child);
    // Writes the bone's world transform onto the display.
    void applyBoneTransform();
    void dispose();

    std::string name_;
    Bone* bone_;
    std::shared_ptr<display::Sprite> display_;
    std::vector<std::shared_ptr<display::DisplayObject>> frames_;
    std::vector<std::shared_ptr<Armature>> children_;
    int displayIndex_ = -1;
    uint32_t color_ = 0xFFFFFF;
};

}  // namespace pf::skel
