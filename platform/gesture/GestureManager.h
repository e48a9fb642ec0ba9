#pragma once

#include <memory>

#include "platform/core/Result.h"

namespace pf::display {
class Stage;
}

namespace pf::gesture {

// The gesture facility's link to the screen: the stage whose touches the recognisers read (on the
// desktop the stage turns the mouse into touches) and the screen's dots per inch, from which the
// recognisers take their distances in screen pixels. The app installs it once at start; recognisers
// cannot be made before, and a failed install leaves the app without gestures.
//
// A process-wide instance, holding the stage weakly; reset() gives test cases a clean one.
class GestureManager {
public:
    static GestureManager& instance();

    // Installing again on the stage already installed keeps it and takes the new DPI; another
    // stage replaces it. Fails for a null or disposed stage and a DPI that is not a positive number.
    pf::core::Status install(const std::shared_ptr<display::Stage>& stage, double dpi);
    // True while an installed stage is alive and not disposed.
    bool installed() const;
    std::shared_ptr<display::Stage> stage() const { return stage_.lock(); }
    double dpi() const { return dpi_; }
    // Screen pixels per stage point: the stage's content scale (1 without a stage).
    double pixelsPerPoint() const;

    void uninstall();
    // Uninstalls and forgets the DPI.
    void reset();

    static constexpr double kDefaultDpi = 96.0;

private:
    std::weak_ptr<display::Stage> stage_;
    double dpi_ = kDefaultDpi;
};

}  // namespace pf::gesture
