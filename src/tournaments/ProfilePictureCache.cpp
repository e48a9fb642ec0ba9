/*
 * Keeps one image loader per social id in a process-wide cache that is created on first use. A
 * request returns the stored loader if there is one; otherwise it builds the picture address,
 * starts a new loader on it and stores it for later requests.
 */
#include "tournaments/ProfilePictureCache.h"

#include <cmath>

#include "common/NumberFormatUtil.h"
#include "config/DeploymentSettings.h"
#include "platform/net/HttpTypes.h"

namespace velloran {

ProfilePictureCache& ProfilePictureCache::getInstance() {
    if (!instance_) instance_ = std::make_unique<ProfilePictureCache>();
    return *instance_;
}

void ProfilePictureCache::resetForTests() {
    instance_.reset();
    graphUrl_.clear();
}

std::string ProfilePictureCache::graphUrl() {
    // An empty override means none was set, so setGraphUrl("") goes back to the deployment
    // setting. Loaders already in the cache keep the address they were made with.
    return graphUrl_.empty() ? DeploymentSettings::current().socialGraphUrl() : graphUrl_;
}

std::string ProfilePictureCache::pictureUrl(const std::string& id, double width, double height) {
    // The id comes from the server: encoded, it can neither leave the path segment nor add a query.
    return graphUrl() + "/" + pf::net::percentEncode(id) +
           "/picture?width=" + NumberFormatUtil::toPlainText(std::round(width)) +
           "&height=" + NumberFormatUtil::toPlainText(std::round(height));
}

std::shared_ptr<pf::ui::ImageLoader> ProfilePictureCache::getProfilePicture(const std::string& id,
                                                                            double width, double height) {
    if (std::shared_ptr<pf::ui::ImageLoader> cached = loaders_.get(id)) return cached;
    auto loader = pf::ui::ImageLoader::create();
    loader->setName("profilePicture");
    loader->setSource(pictureUrl(id, width, height));
    loaders_.put(id, loader);
    return loader;
}

}  // namespace velloran
