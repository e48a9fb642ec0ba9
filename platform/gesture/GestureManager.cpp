/*
 * Holds the stage and DPI that recognisers depend on. install() must succeed before a recogniser
 * can be created, and the scale is read from the stage at each call, so a change of it takes
 * effect at once.
 */
#include "platform/gesture/GestureManager.h"

#include <cmath>

#include "platform/display/Stage.h"

namespace pf::gesture {

GestureManager& GestureManager::instance() {
    static GestureManager manager;
    return manager;
}

pf::core::Status GestureManager::install(const std::shared_ptr<display::Stage>& stage, double dpi) {
    if (!stage) return pf::core::Status::failure("gestures: no stage to read touches from");
    if (stage->disposed()) return pf::core::Status::failure("gestures: the stage is disposed");
    // NaN and infinity are refused as well. The checks come before the assignments, so a failed
    // install keeps the earlier stage and DPI.
    if (!std::isfinite(dpi) || dpi <= 0)
        return pf::core::Status::failure("gestures: the screen DPI is not positive");
    if (stage_.lock() != stage) stage_ = stage;
    dpi_ = dpi;
    return pf::core::Status::success();
}

bool GestureManager::installed() const {
    const auto stage = stage_.lock();
    return stage && !stage->disposed();
}

double GestureManager::pixelsPerPoint() const {
    const auto stage = stage_.lock();
    if (!stage) return 1.0;
    const double scale = stage->contentScaleFactor();
    return scale > 0 ? scale : 1.0;
}

void GestureManager::uninstall() {
    // The DPI stays as it was; only reset() restores the default.
    stage_.reset();
}

void GestureManager::reset() {
    uninstall();
    dpi_ = kDefaultDpi;
}

}  // namespace pf::gesture
