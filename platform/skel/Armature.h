#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skel/Animation.h"
#include "platform/skel/Bone.h"
#include "platform/skel/SkeletonData.h"
#include "platform/skel/Slot.h"

namespace pf::display {
class Sprite;
}

namespace pf::skel {

// A live instance of armature data: bones, slots drawn in order into one container (display()),
// child armatures in slots, and the animation player. Built by Factory::buildArmature and held by
// std::shared_ptr by whoever shows it; it keeps its data (and so its textures) alive. Joins the
// world clock to be advanced every frame, or is advanced directly.
//
// dispose() releases its display tree and its child armatures; afterwards advancing and playing do
// nothing.
class Armature : public std::enable_shared_from_this<Armature> {
public:
    // Use build(); public for std::make_shared.
    explicit Armature(std::shared_ptr<const ArmatureData> data);
    ~Armature();
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    static std::shared_ptr<Armature> build(std::shared_ptr<const ArmatureData> data);

    const std::string& name() const { return name_; }
    const ArmatureData& data() const { return *data_; }
    const std::shared_ptr<display::Sprite>& display() const { return display_; }
    Animation& animation() { return animation_; }
    const Animation& animation() const { return animation_; }

    // Null when it has no slot or bone of that name.
    std::shared_ptr<Slot> getSlot(std::string_view name) const;
    const std::vector<std::shared_ptr<Slot>>& slots() const { return slots_; }
    std::shared_ptr<Bone> getBone(std::string_view name) const;
    const std::vector<std::shared_ptr<Bone>>& bones() const { return bones_; }
    std::size_t numBones() const { return bones_.size(); }

    // Advances its animation, then the child armatures shown in its slots, by seconds.
    void advanceTime(double seconds);

    void dispose();
    bool disposed() const { return disposed_; }

private:
    friend class Animation;

    // Recomputes world transforms of moved bones and writes them onto their slots' displays.
    void updateBones();

    std::string name_;
    std::shared_ptr<const ArmatureData> data_;
    std::shared_ptr<display::Sprite> display_;
    std::vector<std::shared_ptr<Bone>> bones_;
    std::vector<std::shared_ptr<Slot>> slots_;
    Animation animation_;
    bool disposed_ = false;
    bool hasChildArmatures_ = false;  // some slot has a child armature among its frames
};

}  // namespace pf::skel
