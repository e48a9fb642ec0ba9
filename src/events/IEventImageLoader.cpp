/*
 * Supplies event pictures through one replaceable app-wide loader. The default builds a content
 * path from the event's folder and the file name, gets an image loader for it from the load
 * utility, makes its URL unique and ties both failure signals to one reporter before handing it
 * back.
 */
#include "events/IEventImageLoader.h"

#include <string>

#include "common/DebugConsole.h"
#include "common/InstanceManager.h"
#include "common/loader/ILoadUtil.h"
#include "error/IErrorHandler.h"
#include "events/PlayerEvent.h"
#include "platform/core/Clock.h"
#include "platform/ui/ImageLoader.h"

namespace velloran {

IEventImageLoader& IEventImageLoader::instance() {
    if (!installed_) installed_ = std::make_shared<ContentEventImageLoader>();
    return *installed_;
}

void IEventImageLoader::install(std::shared_ptr<IEventImageLoader> loader) {
    installed_ = std::move(loader);
}

std::shared_ptr<pf::ui::ImageLoader> ContentEventImageLoader::loadEventImage(const std::string& file,
                                                                             const PlayerEvent& event) {
    const std::shared_ptr<ILoadUtil>& loads = InstanceManager::loadUtil();
    std::shared_ptr<pf::ui::ImageLoader> loader;
    if (loads) {
        // The path is confined there; a refused one reports an I/O error on the next turn.
        loader = loads->loadImageFromUrl("event_resources/" + event.graphics + "/" + file);
    } else {
        loader = pf::ui::ImageLoader::create();
    }
    // An empty source stays empty; adding the query would turn it into something that looks like a
    // URL.
    if (!loader->source().empty()) {
        loader->setSource(loader->source() +
                          "?invalidation=" + std::to_string(pf::core::Clock::runtime().wallMs()));
    }
    // The callback is stored in the loader's own signals, so it holds the loader weakly: a shared
    // pointer would form a cycle and keep the loader alive. If the loader is already gone, the
    // failure is still reported, with an empty URL.
    const auto failed = [weak = std::weak_ptr<pf::ui::ImageLoader>(loader)](const std::string& text) {
        const std::shared_ptr<pf::ui::ImageLoader> failedLoader = weak.lock();
        const std::string url = failedLoader ? failedLoader->source() : std::string();
        DebugConsole::getInstance().debug("EventHandler: loading " + url + " failed: " + text);
        if (const std::shared_ptr<IErrorHandler>& errors = InstanceManager::errorHandler()) {
            errors->handleError(false, false, ERROR_ID, "ioError", 0, 0, url, text, nullptr);
        }
    };
    loader->onIoError.add(failed);
    loader->onSecurityError.add(failed);
    return loader;
}

}  // namespace velloran
