/*
 * Moves, fades and shakes the displays of lights. Each init reads the shared duration and delay
 * first and then its own arguments. When a run starts, schedule looks up the displays and puts
 * tweens, shakers or delayed calls into that run, so stopping the run reaches them.
 */
#include "common/animator/MotionAnimations.h"

#include "common/FrameClockUtil.h"
#include "common/animator/AnimationRun.h"
#include "games/common/SpriteShaker.h"
#include "platform/anim/Tween.h"
#include "platform/display/DisplayObject.h"
#include "platform/skel/Armature.h"

namespace velloran {

void FadeAllAnimation::init(AnimationArguments& args) {
    BaseAnimation::init(args);
    toAlpha_ = args.number("toAlpha");
    args.number("times", 1);
}

void FadeAllAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                const LightSet& /*unused*/) {
    for (const auto& light : lights) {
        // The kind is checked before the bone, so a one-bone light is left alone even if its
        // single bone is named h.
        auto highlight =
            Light::isLayered(*light) ? Light::boneDisplay(*light, Light::HIGHLIGHT_BONE) : nullptr;
        if (highlight) {
            // The tween waits out t0 and then fades from the alpha the light has at that moment.
            run.addTween(FrameClockUtil::tween(highlight, duration_, {{"alpha", toAlpha_}, {"delay", t0}}));
        }
    }
}

void TweenAnimation::init(AnimationArguments& args) {
    BaseAnimation::init(args);
    targetProperties_ = args.properties("targetProperties");
    orgProperties_ = args.properties("orgProperties");
    addOn_ = args.flag("addOn", false);
    pivotX_ = args.text("pivotX");
    pivotY_ = args.text("pivotY");
}

void TweenAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                              const LightSet& /*unused*/) {
    for (const auto& light : lights) {
        auto normal = Light::boneDisplay(*light, Light::NORMAL_BONE);
        if (!normal) {
            continue;
        }
        if (!pivotX_.empty() && !pivotY_.empty()) {
            alignPivot(*normal, pivotX_, pivotY_);
        }
        // The tween is built inside the delayed call because addOn must add to the values the
        // display has at t0, not at scheduling. The run keeps this call, so the call holds the run
        // weakly; a shared pointer would form a cycle and keep a dropped run alive.
        atTime(run, light, t0,
               [weakRun = run.weak_from_this(), normal, properties = targetProperties_, duration = duration_,
                addOn = addOn_](pf::skel::Armature& /*alive*/) {
                   if (auto alive = weakRun.lock()) {
                       alive->addTween(tween(normal, properties, duration, addOn));
                   }
               });
    }
    // The restore covers the set passed at the stop, not just the applyTo lights: with one of five
    // lights changed, all five that have an n display get orgProperties. A null set restores
    // nothing.
    run.setOnStop([orgProperties = orgProperties_](const LightSet* displayObjects) {
        if (displayObjects == nullptr) {
            return;
        }
        for (const auto& light : displayObjects->values()) {
            if (auto normal = light ? Light::boneDisplay(*light, Light::NORMAL_BONE) : nullptr) {
                setProperties(normal, orgProperties);
            }
        }
    });
}

void ShakeAnimation::init(AnimationArguments& args) {
    BaseAnimation::init(args);
    count_ = args.count("count");
    vertical_ = args.flag("vertical");
    horizontal_ = args.flag("horizontal");
    offset_ = args.integer("offset");
}

void ShakeAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                              const LightSet& /*unused*/) {
    for (const auto& light : lights) {
        auto shaker = std::make_shared<SpriteShaker>(Light::movingDisplay(*light));
        // The run gets the shaker before the shake is due, so it already holds it when the delayed
        // call fires.
        run.addShaker(shaker);
        atTime(
            run, light, t0,
            [shaker, count = count_, vertical = vertical_, horizontal = horizontal_, offset = offset_](
                pf::skel::Armature& /*alive*/) { shaker->startShake(count, vertical, horizontal, offset); });
    }
}

void alignPivot(pf::display::DisplayObject& display, const std::string& horizontal,
                const std::string& vertical) {
    // The bounds are taken in the display's own space, where the pivot is expressed too. With x =
    // -10 and width = 40, left gives -10, center 10 and right 30.
    const auto bounds = display.getBounds(&display);
    if (horizontal == "left") {
        display.setPivotX(bounds.x);
    } else if (horizontal == "center") {
        display.setPivotX(bounds.x + bounds.width / 2);
    } else if (horizontal == "right") {
        display.setPivotX(bounds.x + bounds.width);
    }
    if (vertical == "top") {
        display.setPivotY(bounds.y);
    } else if (vertical == "center") {
        display.setPivotY(bounds.y + bounds.height / 2);
    } else if (vertical == "bottom") {
        display.setPivotY(bounds.y + bounds.height);
    }
}

}  // namespace velloran
