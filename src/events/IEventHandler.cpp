#include "events/IEventHandler.h"

#include "events/PlayerEvent.h"

namespace velloran {

namespace {

class NoPromotionEvent : public IEventHandler {
public:
    bool isFeatureActive(const std::string&) const override { return false; }
    std::shared_ptr<PlayerEvent> event() const override { return nullptr; }
};

}  // namespace

IEventHandler& IEventHandler::getInstance() {
    if (!installed_) installed_ = std::make_shared<NoPromotionEvent>();
    return *installed_;
}

void IEventHandler::install(std::shared_ptr<IEventHandler> handler) {
    installed_ = std::move(handler);
}

}  // namespace velloran
