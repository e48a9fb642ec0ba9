#include "common/map/StringByteArrayMap.h"

#include <utility>

namespace velloran {

void StringByteArrayMap::put(const std::string& key, Bytes value) {
    ++puts_;
    stored_.push_back(value);
    map_.put(key, std::move(value));
}

void StringByteArrayMap::destroy() {
    // Replaced buffers are emptied too: they were handed to this map as well.
    for (const Bytes& bytes : stored_) {
        if (bytes) {
            bytes->clear();
        }
    }
    stored_.clear();
    map_.destroy();
    puts_ = 0;
}

}  // namespace velloran
