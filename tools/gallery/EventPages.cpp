// The pages of the promotion events: the splash of an event over the game screen's dimmed stage.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "events/IEventImageLoader.h"
#include "events/PlayerEvent.h"
#include "events/SplashEvent.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/ui/ImageLoader.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// The event pictures of the content tree, read from the folder instead of the content server.
class FolderEventImages : public IEventImageLoader {
public:
    // Takes the root of the content tree; the event's own folder is added for each picture.
    explicit FolderEventImages(std::filesystem::path content) : content_(std::move(content)) {}

    // The path is built from the event's graphics name and the file, for example
    // event_resources/spring_sale/splash_v2.png. Binary mode keeps the bytes as they are on disk.
    // If the file can't be opened the byte list is empty, and a loader is still returned.
    std::shared_ptr<pf::ui::ImageLoader> loadEventImage(const std::string& file,
                                                        const PlayerEvent& event) override {
        std::ifstream in(content_ / "event_resources" / event.graphics / file, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto loader = pf::ui::ImageLoader::create();
        loader->setSourceBytes(std::move(bytes));
        return loader;
    }

private:
    std::filesystem::path content_;
};

void splashPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    caption(stage, "Promotion splash", "the splash of event spring_sale: its picture and one OK button");
    auto images = std::make_shared<FolderEventImages>(paths.content);
    // The splash gets its picture through the installed loader, so this has to come before the
    // event's dialog is built. The hook in keep uninstalls it with the page, so later pages do not
    // read from this folder.
    IEventImageLoader::install(images);
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { IEventImageLoader::install(nullptr); }));
    // The graphics and resource names lead to a file in the content tree, so they have to match
    // its folder and file name.
    auto event = PlayerEvent::fromJson({{"id", "spring"},
                                        {"graphics", "spring_sale"},
                                        {"graphicsResources", {"splash_v2.png"}},
                                        {"features", {"splash"}}});
    auto splash = std::make_shared<SplashEvent>(event);
    keep.push_back(splash);
    splash->show();
    splash->validate();
    // Twenty frames of 10 ms for the picture and the pop-up to settle, then one frame for the
    // stage, which advance() does not call.
    advance(*clock, 200);
    stage.advanceTime(1.0 / 60);
}

}  // namespace

std::vector<GalleryPage> eventPages() {
    return {
        {"promotion_splash", "the splash dialog of a promotion event",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             splashPage(stage, paths, keep);
         }},
    };
}

const GalleryPageSet kEventPages{"EventPages", eventPages};

}  // namespace velloran::gallery
