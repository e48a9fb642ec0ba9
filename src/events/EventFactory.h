#pragma once

#include <memory>
#include <string>

#include "platform/core/Connection.h"

namespace velloran {

class AssetBundleLoaders;
class PlayerEvent;
class SplashEvent;

// Opens the dialogs that promotion events ask for through SlotSignals::createEvent; only the
// kind "splash" is known. A splash shows only when the event's art lists "splash_v2.png" and, when
// the event limits it, fewer times than its splash_displayCount on this device. The count kept in
// the user settings is raised (and stored) before the dialog opens, so a splash whose picture never
// arrives still counts.
//
// Made once by the main controller when it builds the UI; lives for the run.
class EventFactory {
public:
    static constexpr const char* SPLASH_PICTURE = "splash_v2.png";

    explicit EventFactory(std::shared_ptr<AssetBundleLoaders> loaders);
    ~EventFactory();
    EventFactory(const EventFactory&) = delete;
    EventFactory& operator=(const EventFactory&) = delete;

    // The last splash opened (tests, the gallery); null when none was.
    const std::shared_ptr<SplashEvent>& lastSplash() const { return lastSplash_; }

private:
    void onCreateEvent(const std::string& kind, const std::shared_ptr<PlayerEvent>& event);

    std::shared_ptr<AssetBundleLoaders> loaders_;
    std::shared_ptr<SplashEvent> lastSplash_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
