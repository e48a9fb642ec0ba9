#pragma once

#include <memory>
#include <string>

namespace velloran {

class PlayerEvent;

// The running promotion event as the screens ask about it: the event itself (null when none runs)
// and whether it switches a feature on ("level_boost", "sale", "splash"). The economy sets the
// event from the state block.
//
// One instance for the whole run (getInstance()).
class EventHandler {
public:
    static EventHandler& getInstance();
    // Tests only.
    static void resetInstance();

    std::shared_ptr<PlayerEvent> event;

    bool isFeatureActive(const std::string& feature) const;
};

}  // namespace velloran
