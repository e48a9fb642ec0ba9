/*
 * Holds the one app-wide handler slot, filled on first use with a handler that reports no event,
 * and derives the default level-boost factor from that handler's own feature and event answers.
 */
#include "events/IEventHandler.h"

#include <cmath>

#include "events/PlayerEvent.h"

namespace velloran {

namespace {

class NoPromotionEvent : public IEventHandler {
public:
    bool isFeatureActive(const std::string&) const override { return false; }
    std::shared_ptr<PlayerEvent> event() const override { return nullptr; }
};

}  // namespace

double IEventHandler::getLevelBoostMultiplier() const {
    if (!isFeatureActive("level_boost")) return 1;
    const std::shared_ptr<PlayerEvent> running = event();
    // An event that names no multiplier carries NaN, which fails isfinite; NaN, 0 and -2 therefore
    // all give 1.
    if (!running || !std::isfinite(running->levelBoostMultiplier) || running->levelBoostMultiplier <= 0)
        return 1;
    return running->levelBoostMultiplier;
}

IEventHandler& IEventHandler::getInstance() {
    if (!installed_) installed_ = std::make_shared<NoPromotionEvent>();
    return *installed_;
}

void IEventHandler::install(std::shared_ptr<IEventHandler> handler) {
    installed_ = std::move(handler);
}

}  // namespace velloran
