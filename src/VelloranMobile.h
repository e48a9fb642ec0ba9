#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"

namespace pf::core {
struct UncaughtError;
}
namespace pf::display {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Texture;
}  // namespace pf::display

namespace velloran {

class NotificationHandler;

// The root of the app: it measures the screen once into SizeConfig and then lives only as the
// receiver of the application's lifecycle events, which it turns into app-wide signals: sounds
// muted in the background, the 15-minute inactivity rule applied on return to the foreground, an
// exit before the player is known recorded remotely before it happens, and uncaught errors
// reported (not fatal) under error id 8001.
//
// At launch it puts the embedded start picture on top of the stage (the desktop's stand-in for the
// native display list), where it stays until the load screen takes its place, and puts the main
// controller's root object, made by the given maker, under it. With a stage, it installs the UI
// kit's alert presenter for the run, so that the error funnel's alerts stand on the stage's pop-up
// layer over the game (native alerts stand in while the start picture is up).
//
// It also makes the push-notification handler before the main controller, so that a notification
// that started the app is read in time to choose the start game, and reads the first launch
// argument as a link (a gift, a game, a promotion code for the start).
//
// One per run, made by the desktop app before the main controller and kept until the end.
class VelloranMobile {
public:
    struct Definition {
        int32_t fullWidth = 1024;  // the full screen in pixels
        int32_t fullHeight = 768;
        double dpi = 96;
        // Where the start picture and the main root go; null: nothing is shown (tests of the
        // lifecycle).
        std::shared_ptr<pf::display::DisplayObjectContainer> stage;
        // Makes the root object of the app's display list.
        std::function<std::shared_ptr<pf::display::DisplayObject>()> makeMain;
    };

    // Inactivity after which coming back to the foreground pauses and resumes play, in ms.
    static constexpr int64_t INACTIVITY_MS = 900000;
    static constexpr int UNCAUGHT_ERROR_ID = 8001;

    // The embedded start picture, a 1024 x 500 design.
    static constexpr const char* LOAD_SCREEN_PICTURE = "pictures/load_screen.png";

    // Measures the screen, shows the start picture, makes the main root and listens to the runtime.
    explicit VelloranMobile(Definition definition);
    ~VelloranMobile();
    VelloranMobile(const VelloranMobile&) = delete;
    VelloranMobile& operator=(const VelloranMobile&) = delete;

    // SizeConfig's metrics of the full screen (landscape whatever the device reports first); the
    // factor by which the native short side was capped (1 when it was not).
    static double measureScreen(int32_t fullWidth, int32_t fullHeight, double dpi);

    // The start picture on the stage, or null once it was taken off (or never shown).
    static const std::shared_ptr<pf::display::Image>& loadScreen() { return loadScreen_; }
    // Its texture, which the load screen shows too; null when the picture could not be read.
    static const std::shared_ptr<pf::display::Texture>& loadScreenTexture() { return loadScreenTexture_; }
    // Takes the start picture off the stage.
    static void removeStartPicture();

    const std::shared_ptr<pf::display::DisplayObject>& getMain() const { return main_; }

private:
    void showStartPicture(double downscale);
    void onActivate();
    void onDeactivate();
    void onInvoke(const std::vector<std::string>& arguments);
    void onUncaughtError(const pf::core::UncaughtError& error);

    Definition definition_;
    std::shared_ptr<pf::display::DisplayObject> main_;
    std::unique_ptr<NotificationHandler> notificationHandler_;
    pf::core::ConnectionSet connections_;
    pf::core::Connection exitingListener_;

    inline static std::shared_ptr<pf::display::Image> loadScreen_;
    inline static std::shared_ptr<pf::display::Texture> loadScreenTexture_;
};

}  // namespace velloran
