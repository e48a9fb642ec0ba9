#include "games/dynamicgame/FrameFactory.h"

#include <string>

#include "games/dynamicgame/DefinitionFaults.h"
#include "games/frames/IFrame.h"
#include "platform/json/Fields.h"

namespace velloran {

namespace {

// The frame of kind "SimpleFrame" until its clips are drawn: it takes part in every call and shows
// nothing.
class PlainFrame : public IFrame {
public:
    void init(const std::vector<double>&, std::shared_ptr<const AssetDataMap>,
              std::shared_ptr<AssetBundleLoader>) override {}
    void add(pf::display::DisplayObjectContainer&, double, double) override {}
    void spin() override {}
    void playWin(const std::string&, const std::vector<int32_t>&) override {}
    void destroy() override {}
};

}  // namespace

std::shared_ptr<IFrame> FrameFactory::createFrame(const pf::json::Value* frame, DefinitionFaults& faults) {
    if (!frame || !frame->is_object()) {
        faults.add("\"frame\" is missing");
        return nullptr;
    }
    const std::string type = pf::json::getString(*frame, "type");
    if (type != SIMPLE_FRAME) {
        faults.add("\"frame\" has the type \"" + type + "\"; the one frame type is \"" + SIMPLE_FRAME + "\"");
        return nullptr;
    }
    return std::make_shared<PlainFrame>();
}

}  // namespace velloran
