/*
 * Fills a countdown event, moving the text in to avoid a second copy.
 */
#include "time/TickEvent.h"

#include <utility>

namespace velloran {

TickEvent::TickEvent(std::string timeLeftText, double secondsLeft)
    : pf::core::Event(EVENT), timeLeftString(std::move(timeLeftText)), timeLeft(secondsLeft) {}

}  // namespace velloran
