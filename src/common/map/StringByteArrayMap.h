#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/map/ObjectMap.h"

namespace velloran {

// Byte buffers (one char per byte) by text key, shared with whoever put them. size() counts the
// puts; destroy() empties every buffer that was put before it lets go of them.
class StringByteArrayMap {
public:
    using Bytes = std::shared_ptr<std::string>;

    void put(const std::string& key, Bytes value);
    // Null when absent.
    Bytes get(const std::string& key) const { return map_.get(key); }
    std::size_t size() const { return puts_; }
    void destroy();

private:
    ObjectMap<std::string, std::string> map_;
    std::vector<Bytes> stored_;
    std::size_t puts_ = 0;
};

}  // namespace velloran
