#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/map/ObjectMap.h"

namespace velloran {

// Armatures of the skeletal-animation runtime by name. keys() and values() keep one entry per
// put, in put order, also when a name is put again; size() counts the puts.
template <class Armature>
class ArmatureMap : public ObjectMap<std::string, Armature> {
    using Base = ObjectMap<std::string, Armature>;

public:
    void put(const std::string& key, std::shared_ptr<Armature> value);
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<std::shared_ptr<Armature>>& values() const { return values_; }
    std::size_t size() const { return keys_.size(); }
    void destroy();

private:
    std::vector<std::string> keys_;
    std::vector<std::shared_ptr<Armature>> values_;
};

template <class Armature>
void ArmatureMap<Armature>::put(const std::string& key, std::shared_ptr<Armature> value) {
    keys_.push_back(key);
    values_.push_back(value);
    Base::put(key, std::move(value));
}

template <class Armature>
void ArmatureMap<Armature>::destroy() {
    Base::destroy();
    keys_.clear();
    values_.clear();
}

}  // namespace velloran
