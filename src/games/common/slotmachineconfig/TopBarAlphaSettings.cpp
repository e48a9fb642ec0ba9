/*
 * Copies the top bar's dimming settings out of one JSON object at construction, each read under
 * its member's own name, so the object need not outlive this one.
 */
#include "games/common/slotmachineconfig/TopBarAlphaSettings.h"

#include "platform/json/Fields.h"

namespace velloran {

TopBarAlphaSettings::TopBarAlphaSettings(const pf::json::Value& data)
    : widescreen_(pf::json::getBool(data, "widescreen")),
      standardscreen_(pf::json::getBool(data, "standardscreen")),
      leftObjects_(pf::json::getBool(data, "leftObjects")),
      rightObjects_(pf::json::getBool(data, "rightObjects")),
      alpha_(pf::json::getNumber(data, "alpha")),
      hideDurationStartup_(pf::json::getNumber(data, "hideDurationStartup")) {}

}  // namespace velloran
