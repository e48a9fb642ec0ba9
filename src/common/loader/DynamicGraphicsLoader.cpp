/*
 * Stores the asset entry's strings before the inherited load() starts, so they are set by the time
 * a signal runs.
 */
#include "common/loader/DynamicGraphicsLoader.h"

#include <utility>

namespace velloran {

void DynamicGraphicsLoader::loadAsset(const std::string& gameFolderUrl, std::string url, std::string name,
                                      std::string type) {
    url_ = std::move(url);
    name_ = std::move(name);
    type_ = std::move(type);
    // Joins with url_, since url was moved from above.
    load(pf::net::HttpRequest{.url = gameFolderUrl + url_});
}

}  // namespace velloran
