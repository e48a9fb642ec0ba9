/*
 * Switches lights between their looks and finds the displays that animations move or fade. Each
 * state change first asks isLayered: a one-bone light plays an animation state, while a layered
 * one has the displays of its bones altered, found through boneDisplay. Nothing is stored here;
 * the look lives in the armature and its displays.
 */
#include "common/animator/Light.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"

namespace velloran {

bool Light::isLayered(const pf::skel::Armature& light) {
    // A light with no bones counts as layered too, so a state change finds no displays and does
    // nothing.
    return light.numBones() != 1;
}

std::shared_ptr<pf::display::DisplayObject> Light::boneDisplay(const pf::skel::Armature& light,
                                                               std::string_view bone) {
    auto found = light.getBone(bone);
    return found ? found->display() : nullptr;
}

std::shared_ptr<pf::display::DisplayObject> Light::movingDisplay(const pf::skel::Armature& light) {
    if (auto normal = boneDisplay(light, NORMAL_BONE)) {
        return normal;
    }
    return light.display();
}

void Light::setState(pf::skel::Armature& light, const std::string& state) {
    if (!isLayered(light)) {
        light.animation().play(state);
        return;
    }
    // The raw pointers come from temporary shared pointers, which live until this statement ends
    // and so outlast the call.
    toggleHighlight(boneDisplay(light, NORMAL_BONE).get(), boneDisplay(light, HIGHLIGHT_BONE).get(), state);
}

void Light::toggleHighlight(pf::display::DisplayObject* displayNormal,
                            pf::display::DisplayObject* displayHighlight, const std::string& state) {
    const bool normal = state == NORMAL;
    if (displayNormal != nullptr) {
        displayNormal->setAlpha(normal ? 1 : 0);
    }
    if (displayHighlight != nullptr) {
        displayHighlight->setAlpha(normal ? 0 : 1);
    }
}

void Light::showDefault(pf::skel::Armature& light, bool visible) {
    if (auto display = boneDisplay(light, DEFAULT_BONE)) {
        display->setVisible(visible);
    }
}

void Light::reset(pf::skel::Armature& light) {
    if (!isLayered(light)) {
        light.animation().play(NORMAL);
        return;
    }
    showDefault(light, true);
    toggleHighlight(boneDisplay(light, NORMAL_BONE).get(), boneDisplay(light, HIGHLIGHT_BONE).get(), NORMAL);
}

}  // namespace velloran
