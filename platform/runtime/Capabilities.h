#pragma once

#include <string>

namespace pf::runtime {

// What the runtime reports about the device and itself, taken once at start and sent by the app with
// its start event. On the desktop the "screen" is the app's stage (the window or the offscreen
// surface), since that is the area the layout has to fit.
struct Capabilities {
    bool avHardwareDisable = false;
    std::string cpuArchitecture;
    bool hasAccessibility = false;
    bool hasAudio = true;
    bool hasAudioEncoder = false;
    bool hasEmbeddedVideo = false;
    bool hasIME = false;
    bool hasMP3 = true;
    bool hasPrinting = false;
    bool hasScreenBroadcast = false;
    bool hasScreenPlayback = false;
    bool hasStreamingAudio = false;
    bool hasStreamingVideo = false;
    bool hasTLS = true;
    bool hasVideoEncoder = false;
    bool isDebugger = false;
    bool isEmbeddedInAcrobat = false;
    std::string language = "en";
    bool localFileReadDisable = false;
    std::string manufacturer;
    std::string maxLevelIDC;
    std::string os;
    double pixelAspectRatio = 1.0;
    std::string playerType = "Desktop";
    std::string screenColor = "color";
    double screenDPI = 96.0;
    double screenResolutionX = 1024.0;
    double screenResolutionY = 768.0;
    bool supports32BitProcesses = false;
    bool supports64BitProcesses = false;
    std::string touchscreenType = "none";
    std::string version;

    // The values of this machine and process, with the default stage of 1024 x 768 at 96 DPI. Reads
    // uname and the locale variables; needs no display.
    static Capabilities probe();
};

// The two-letter language of a locale name such as "de_DE.UTF-8"; "en" for empty, "C" and "POSIX".
std::string languageFromLocale(const std::string& locale);

}  // namespace pf::runtime
