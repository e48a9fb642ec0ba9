#pragma once

#include <memory>
#include <string>

#include "common/map/ObjectMap.h"

namespace velloran {

// Image loaders of the UI kit by text key (the profile picture cache); null when absent.
template <class ImageLoader>
class ImageLoaderMap {
public:
    void put(const std::string& key, std::shared_ptr<ImageLoader> value) { map_.put(key, std::move(value)); }
    std::shared_ptr<ImageLoader> get(const std::string& key) const { return map_.get(key); }
    bool containsKey(const std::string& key) const { return map_.containsKey(key); }
    // True when the key was present.
    bool remove(const std::string& key) { return map_.remove(key); }

private:
    ObjectMap<std::string, ImageLoader> map_;
};

}  // namespace velloran
