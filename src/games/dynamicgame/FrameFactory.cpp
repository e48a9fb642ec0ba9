/*
 * Both refusals record a fault before they return null, so a null frame comes with its reason, and
 * a section that is not a JSON object is reported in the same words as an absent one.
 */
#include "games/dynamicgame/FrameFactory.h"

#include <string>

#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/frames/SimpleFrame.h"
#include "platform/json/Fields.h"

namespace velloran {

std::shared_ptr<IFrame> FrameFactory::createFrame(const pf::json::Value* frame, DefinitionFaults& faults) {
    if (!frame || !frame->is_object()) {
        faults.add("\"frame\" is missing");
        return nullptr;
    }
    const std::string type = pf::json::getString(*frame, "type");
    if (type != SIMPLE_FRAME) {
        faults.add("\"frame\" has the type " + DefinitionFaults::quote(type) + "; the one frame type is \"" +
                   SIMPLE_FRAME + "\"");
        return nullptr;
    }
    return SimpleFrame::create();
}

}  // namespace velloran
