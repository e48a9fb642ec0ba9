#include "bonus/IBonusController.h"

namespace velloran {

namespace {

class NoBonusController : public IBonusController {
public:
    void updateTimeToNextDailyBonus() override {}
    void scheduleDailyBonusNotification() override {}
};

}  // namespace

IBonusController& IBonusController::getInstance() {
    if (!installed_) installed_ = std::make_shared<NoBonusController>();
    return *installed_;
}

void IBonusController::install(std::shared_ptr<IBonusController> controller) {
    // Replacing the controller may free the old one, so do not keep references from getInstance()
    // across this call.
    installed_ = std::move(controller);
}

}  // namespace velloran
