#include "events/ISaleEvent.h"

#include <limits>

namespace velloran {

namespace {

// No promotion handler yet: no event, so nothing is on.
class NoSaleEvent : public ISaleEvent {
public:
    bool isFeatureActive(const std::string&) const override { return false; }
    double saleEndTime() const override { return std::numeric_limits<double>::quiet_NaN(); }
};

}  // namespace

ISaleEvent& ISaleEvent::instance() {
    if (!installed_) installed_ = std::make_shared<NoSaleEvent>();
    return *installed_;
}

void ISaleEvent::install(std::shared_ptr<ISaleEvent> event) {
    installed_ = std::move(event);
}

}  // namespace velloran
