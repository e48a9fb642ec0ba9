#pragma once

#include <memory>
#include <string>

namespace velloran {

// What the screens need of the promotion handler about a sale: whether a feature of the current
// event is switched on ("sale", "level_boost", "splash") and when the running sale ends. The
// handler installs itself with install(); until then no feature is on and no sale runs.
class ISaleEvent {
public:
    static constexpr const char* SALE = "sale";

    virtual ~ISaleEvent() = default;

    virtual bool isFeatureActive(const std::string& feature) const = 0;
    // The end of the running sale in server time (ms since the epoch); NaN when none runs.
    virtual double saleEndTime() const = 0;

    static ISaleEvent& instance();
    // Null puts the default (nothing on) back.
    static void install(std::shared_ptr<ISaleEvent> event);

private:
    inline static std::shared_ptr<ISaleEvent> installed_;
};

}  // namespace velloran
