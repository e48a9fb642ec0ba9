/*
 * Records the sound's url and name, then hands the joined address to the inherited load().
 */
#include "common/loader/DynamicSoundLoader.h"

#include <utility>

namespace velloran {

void DynamicSoundLoader::loadAsset(const std::string& gameFolderUrl, std::string url, std::string name) {
    url_ = std::move(url);
    name_ = std::move(name);
    load(pf::net::HttpRequest{.url = gameFolderUrl + url_});
}

}  // namespace velloran
