#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/map/ArmatureMap.h"

namespace pf::display {
class DisplayObject;
}
namespace pf::skel {
class Armature;
}

namespace velloran {

// A set of lights: light name to light armature, in the order the owner found them (the order the
// light patterns refer to).
using LightSet = ArmatureMap<pf::skel::Armature>;

// The two looks of a light, the unit that light animations switch. A light is an armature of one
// of two kinds:
// - one bone: its looks are its animation states "normal" and "highlight", set by playing them;
// - two or more bones (layered): bone "n" shows the normal look and bone "h" the highlight look,
//   switched by their alpha; an optional bone "default" shows a resting look that is hidden while
//   code animations run.
// A bone's display is the display of its slot; a bone without one is passed over.
class Light {
public:
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* HIGHLIGHT = "highlight";
    static constexpr const char* NORMAL_BONE = "n";
    static constexpr const char* HIGHLIGHT_BONE = "h";
    static constexpr const char* DEFAULT_BONE = "default";

    static bool isLayered(const pf::skel::Armature& light);
    // The display of that bone, or null.
    static std::shared_ptr<pf::display::DisplayObject> boneDisplay(const pf::skel::Armature& light,
                                                                   std::string_view bone);
    // The display that moves and takes properties: the n bone's, else the whole light's.
    static std::shared_ptr<pf::display::DisplayObject> movingDisplay(const pf::skel::Armature& light);

    // One bone: plays the animation state of that name. Layered: "normal" shows n and clears h,
    // any other state the reverse.
    static void setState(pf::skel::Armature& light, const std::string& state);
    // The layered rule on two displays; a null one is passed over.
    static void toggleHighlight(pf::display::DisplayObject* displayNormal,
                                pf::display::DisplayObject* displayHighlight, const std::string& state);
    // Shows or hides the default bone's display, when the light has one.
    static void showDefault(pf::skel::Armature& light, bool visible);
    // Back to rest: one bone plays "normal"; layered shows the default display, n at alpha 1 and h
    // at alpha 0.
    static void reset(pf::skel::Armature& light);
};

}  // namespace velloran
