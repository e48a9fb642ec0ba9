#pragma once

#include <string>

#include "common/loader/UrlLoader.h"

namespace velloran {

// The download of one sound file of a downloadable game, remembering the file's url (relative to
// the game folder) and name.
class DynamicSoundLoader : public UrlLoader {
public:
    // GET of gameFolderUrl + url.
    void loadAsset(const std::string& gameFolderUrl, std::string url, std::string name);

    const std::string& url() const { return url_; }
    const std::string& name() const { return name_; }

private:
    std::string url_;
    std::string name_;
};

}  // namespace velloran
