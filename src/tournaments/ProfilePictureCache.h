#pragma once

#include <memory>
#include <string>

#include "common/map/ImageLoaderMap.h"
#include "platform/ui/ImageLoader.h"

namespace velloran {

// The social network's profile pictures by the player's id there, one image loader per id for the
// whole run (getInstance()); entries are never removed and their loaders never disposed by the
// cache's users. The first request for an id fixes the picture's size; later requests get that
// loader unchanged and resize it where they show it. One loader is one display object: showing
// an id in a second place moves the picture there.
class ProfilePictureCache {
public:
    static ProfilePictureCache& getInstance();
    // Tests only.
    static void resetForTests();

    // The loader of that id, made on first request with the picture address
    // "<graph address>/<id, percent-encoded>/picture?width=W&height=H" (W and H rounded).
    std::shared_ptr<pf::ui::ImageLoader> getProfilePicture(const std::string& id, double width,
                                                           double height);

    // The address of the social network's graph interface: the deployment settings' socialGraphUrl
    // unless replaced here (a page or test of its own).
    static void setGraphUrl(std::string url) { graphUrl_ = std::move(url); }
    static std::string graphUrl();

    static std::string pictureUrl(const std::string& id, double width, double height);

private:
    ImageLoaderMap<pf::ui::ImageLoader> loaders_;
    inline static std::unique_ptr<ProfilePictureCache> instance_;
    inline static std::string graphUrl_;
};

}  // namespace velloran
