// The pages of the application shell: the load screen over the start picture.
#include <memory>
#include <vector>

#include "VelloranMobile.h"
#include "common/SizeConfig.h"
#include "components/loadscreen/Loader.h"
#include "components/loadscreen/LoaderAssets.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "tools/gallery/GalleryPages.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// The whole stage as the device's screen: the root shows the start picture, the load screen
// takes its place and the busy animation turns in the top right corner.
void loadScreenPage(pf::display::Stage& stage, Keep& keep) {
    auto main = std::make_shared<pf::display::Sprite>();
    auto root = std::make_shared<VelloranMobile>(VelloranMobile::Definition{
        .fullWidth = static_cast<int32_t>(stage.stageWidth()),
        .fullHeight = static_cast<int32_t>(stage.stageHeight()),
        .dpi = 132,
        .stage = std::static_pointer_cast<pf::display::DisplayObjectContainer>(stage.shared_from_this()),
        .makeMain = [main] { return main; },
    });
    auto loader = Loader::createOn(*main);
    for (int frame = 0; frame < 120 && !LoaderAssets::getLoaderAsset(); ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    pf::skel::WorldClock::main().advanceTime(0.3);  // the ring part-way round
    // Cleared last: the shared animation and the screen metrics go with the page.
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) {
        LoaderAssets::destroyLoaderAsset();
        SizeConfig::resetForTests();
    }));
    keep.push_back(root);
    keep.push_back(loader);
}

}  // namespace

std::vector<GalleryPage> shellPages() {
    return {
        {"load_screen", "the load screen over the start picture, with its busy animation",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { loadScreenPage(stage, keep); }},
    };
}

}  // namespace velloran::gallery
