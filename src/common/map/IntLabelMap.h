#pragma once

#include <cstdint>
#include <memory>

#include "common/map/ObjectMap.h"

namespace velloran {

// Labels of the UI kit by whole-number key; null when absent.
template <class Label>
class IntLabelMap {
public:
    void put(int32_t key, std::shared_ptr<Label> value) { map_.put(key, std::move(value)); }
    std::shared_ptr<Label> get(int32_t key) const { return map_.get(key); }
    void destroy() { map_.destroy(); }

private:
    ObjectMap<int32_t, Label> map_;
};

}  // namespace velloran
