/*
 * Gives the main clock to an override bundle's runtime factory and turns its armature names to
 * lower case. Lookups are exact, so they match lower-case names only after convertToLowerCase has
 * run, and hasAsset stays false until setReady(true).
 */
#include "asset/OverrideBundleFactory.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/DebugConsole.h"
#include "platform/anim/FrameClock.h"

namespace velloran {

std::shared_ptr<OverrideBundleFactory> OverrideBundleFactory::create() {
    return std::make_shared<OverrideBundleFactory>(pf::anim::FrameClock::main());
}

bool OverrideBundleFactory::hasAsset(std::string_view name) const {
    return ready_ && hasArmature(name);
}

void OverrideBundleFactory::convertToLowerCase() {
    for (const auto& skeleton : skeletonData()) {
        for (const std::string& name : skeleton->armatureNames()) {
            std::string lower = name;
            // std::tolower is undefined for negative values, so each char passes through unsigned
            // char first.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower == name) {
                continue;
            }
            std::shared_ptr<pf::skel::ArmatureData> data = skeleton->removeArmatureData(name);
            data->setName(lower);
            if (!skeleton->addArmatureData(data)) {
                DebugConsole::getInstance().warn("OverrideBundleFactory: \"" + lower + "\" is taken; \"" +
                                                 name + "\" keeps its name");
                // The old name was freed by the removal above, so the armature can go back under
                // it. With "Logo" and "logo" in one skeleton, "Logo" stays as it is.
                data->setName(name);
                (void)skeleton->addArmatureData(data);
            }
        }
    }
}

}  // namespace velloran
