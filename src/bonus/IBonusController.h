#pragma once

#include <memory>

namespace velloran {

// What the shell needs of the bonus controller once the daily pick's answer has been applied: the
// countdown to the next pick started again and its reminder notification scheduled. The controller
// installs itself with install(); until then both do nothing.
class IBonusController {
public:
    virtual ~IBonusController() = default;

    virtual void updateTimeToNextDailyBonus() = 0;
    virtual void scheduleDailyBonusNotification() = 0;

    static IBonusController& getInstance();
    // Null puts the default (nothing to do) back.
    static void install(std::shared_ptr<IBonusController> controller);

private:
    inline static std::shared_ptr<IBonusController> installed_;
};

}  // namespace velloran
