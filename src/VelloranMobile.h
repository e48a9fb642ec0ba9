#pragma once

#include <cstdint>

#include "platform/core/Connection.h"

namespace pf::core {
struct UncaughtError;
}

namespace velloran {

// The root of the app: it measures the screen once into SizeConfig and then lives only as the
// receiver of the application's lifecycle events, which it turns into app-wide signals: sounds
// muted in the background, the 15-minute inactivity rule applied on return to the foreground, an
// exit before the player is known recorded remotely before it happens, and uncaught errors
// reported (not fatal) under error id 8001.
//
// One per run, made by the desktop app before the main controller and kept until the end.
class VelloranMobile {
public:
    // Inactivity after which coming back to the foreground pauses and resumes play, in ms.
    static constexpr int64_t INACTIVITY_MS = 900000;
    static constexpr int UNCAUGHT_ERROR_ID = 8001;

    // Measures a full screen of that size in pixels at that DPI and listens to the runtime.
    VelloranMobile(int32_t fullWidth, int32_t fullHeight, double dpi);
    ~VelloranMobile();
    VelloranMobile(const VelloranMobile&) = delete;
    VelloranMobile& operator=(const VelloranMobile&) = delete;

    // SizeConfig's metrics of the full screen (landscape whatever the device reports first); the
    // factor by which the native short side was capped (1 when it was not).
    static double measureScreen(int32_t fullWidth, int32_t fullHeight, double dpi);

private:
    void onActivate();
    void onDeactivate();
    void onUncaughtError(const pf::core::UncaughtError& error);

    pf::core::ConnectionSet connections_;
    pf::core::Connection exitingListener_;
};

}  // namespace velloran
