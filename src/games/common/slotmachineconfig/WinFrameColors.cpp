/*
 * Reads five colours by key from one JSON object at construction and keeps plain copies; nothing
 * changes them afterwards.
 */
#include "games/common/slotmachineconfig/WinFrameColors.h"

#include "platform/json/Fields.h"

namespace velloran {

WinFrameColors::WinFrameColors(const pf::json::Value& data)
    : frame_(pf::json::getUint32(data, "frame")),
      plate_(pf::json::getUint32(data, "plate")),
      gradient_(pf::json::getUint32(data, "gradient")),
      highlight_(pf::json::getUint32(data, "highlight")),
      text_(pf::json::getUint32(data, "text")) {}

}  // namespace velloran
