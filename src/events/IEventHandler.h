#pragma once

#include <memory>
#include <string>

namespace velloran {

class PlayerEvent;
class Ticker;

// What the shell needs of the promotion-event handler: whether the running event has a feature
// switched on ("level_boost", "sale", "splash") and the event itself. The handler installs itself
// with install(); until then there is no event and no feature is on.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;

    virtual bool isFeatureActive(const std::string& feature) const = 0;
    // The running event; null when none runs.
    virtual std::shared_ptr<PlayerEvent> event() const = 0;
    // The factor on the coins of every package while a sale runs; 1 when none runs.
    virtual double getSaleMultiplier() const { return 1; }
    // The sale countdown while a sale runs (owned by the handler), else null.
    virtual std::shared_ptr<Ticker> saleTicker() const { return nullptr; }
    // The factor on the experience points of paid spins: while the level boost is on, the event's
    // multiplier when it is a positive number, else 1.
    virtual double getLevelBoostMultiplier() const;

    static IEventHandler& getInstance();
    // Null puts the default (no event) back.
    static void install(std::shared_ptr<IEventHandler> handler);

private:
    inline static std::shared_ptr<IEventHandler> installed_;
};

}  // namespace velloran
