#pragma once

#include <string>

#include "common/loader/UrlLoader.h"

namespace velloran {

// The download of one graphics file of a downloadable game, remembering the file's url (relative
// to the game folder), name and type from the definition's asset entry.
class DynamicGraphicsLoader : public UrlLoader {
public:
    // GET of gameFolderUrl + url.
    void loadAsset(const std::string& gameFolderUrl, std::string url, std::string name, std::string type);

    const std::string& url() const { return url_; }
    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }

private:
    std::string url_;
    std::string name_;
    std::string type_;
};

}  // namespace velloran
