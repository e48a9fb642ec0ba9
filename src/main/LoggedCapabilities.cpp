/*
 * Turns the runtime's capability values into one JSON object, built on the first call to toJson
 * and shared by all later calls.
 */
#include "main/LoggedCapabilities.h"

#include "platform/runtime/Runtime.h"

namespace velloran {

const pf::json::Value& LoggedCapabilities::toJson() {
    // The static local is initialised exactly once, even when several threads make the first call
    // together. The values are therefore a snapshot: if the runtime later reported another
    // language or screen resolution, this object would still hold the first one. The runtime must
    // be ready to report its capabilities before that first call.
    static const pf::json::Value fields = [] {
        const pf::runtime::Capabilities& c = pf::runtime::Runtime::instance().capabilities();
        return pf::json::Value{
            {"avHardwareDisable", c.avHardwareDisable},
            {"cpuArchitecture", c.cpuArchitecture},
            {"hasAccessibility", c.hasAccessibility},
            {"hasAudio", c.hasAudio},
            {"hasAudioEncoder", c.hasAudioEncoder},
            {"hasEmbeddedVideo", c.hasEmbeddedVideo},
            {"hasIME", c.hasIME},
            {"hasMP3", c.hasMP3},
            {"hasPrinting", c.hasPrinting},
            {"hasScreenBroadcast", c.hasScreenBroadcast},
            {"hasScreenPlayback", c.hasScreenPlayback},
            {"hasStreamingAudio", c.hasStreamingAudio},
            {"hasStreamingVideo", c.hasStreamingVideo},
            {"hasTLS", c.hasTLS},
            {"hasVideoEncoder", c.hasVideoEncoder},
            {"isDebugger", c.isDebugger},
            {"isEmbeddedInAcrobat", c.isEmbeddedInAcrobat},
            {"language", c.language},
            {"localFileReadDisable", c.localFileReadDisable},
            {"manufacturer", c.manufacturer},
            {"maxLevelIDC", c.maxLevelIDC},
            {"os", c.os},
            {"pixelAspectRatio", c.pixelAspectRatio},
            {"playerType", c.playerType},
            {"screenColor", c.screenColor},
            {"screenDPI", c.screenDPI},
            {"screenResolutionX", c.screenResolutionX},
            {"screenResolutionY", c.screenResolutionY},
            {"supports32BitProcesses", c.supports32BitProcesses},
            {"supports64BitProcesses", c.supports64BitProcesses},
            {"touchscreenType", c.touchscreenType},
            {"version", c.version},
        };
    }();
    // The reference points at the static object, so callers may keep it without owning anything,
    // but they all see the same object.
    return fields;
}

}  // namespace velloran
