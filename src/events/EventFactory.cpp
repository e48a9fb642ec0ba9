/*
 * Turns createEvent signals into splash dialogs. The constructor subscribes, onCreateEvent checks
 * the kind, the art and the stored display count, and a splash that passes is shown and kept in
 * lastSplash_.
 */
#include "events/EventFactory.h"

#include <utility>

#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "events/PlayerEvent.h"
#include "events/SplashEvent.h"
#include "preferences/UserPreferences.h"

namespace velloran {

EventFactory::EventFactory(std::shared_ptr<AssetBundleLoaders> loaders) : loaders_(std::move(loaders)) {
    connections_ += SlotSignals::createEvent.add(
        [this](const std::string& kind, const std::shared_ptr<PlayerEvent>& event) {
            onCreateEvent(kind, event);
        });
}

EventFactory::~EventFactory() {
    // The listener captures this, so it has to be gone before the members are.
    connections_.disconnectAll();
}

void EventFactory::onCreateEvent(const std::string& kind, const std::shared_ptr<PlayerEvent>& event) {
    if (kind != "splash" || !event) return;
    if (!event->hasResource(SPLASH_PICTURE)) {
        DebugConsole::getInstance().debug("EventFactory: event " + event->id + " has no splash picture");
        return;
    }
    if (event->splashDisplayCount) {
        UserPreferences& preferences = UserPreferences::getInstance();
        const double shown = preferences.getEventDisplayCount(event->id);
        // With a limit of 3, stored counts 0, 1 and 2 still show the splash; at 3 it stops here.
        // An event without a limit is neither checked nor counted.
        if (shown >= *event->splashDisplayCount) {
            DebugConsole::getInstance().debug("EventFactory: the splash of " + event->id + " was shown " +
                                              std::to_string(static_cast<int64_t>(shown)) + " times already");
            return;
        }
        preferences.updateEventDisplayCount(event->id, shown + 1);
    }
    lastSplash_ = std::make_shared<SplashEvent>(event);
    lastSplash_->show();
}

}  // namespace velloran
