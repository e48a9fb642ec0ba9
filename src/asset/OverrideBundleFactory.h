#pragma once

#include <string_view>

#include "platform/skel/Factory.h"

namespace velloran {

// The runtime factory of a promotion's override bundle. Until ready (its parse has completed and
// its names are lower-cased) it holds no asset as far as hasAsset is concerned, so assets keep
// coming from the main bundle while it parses.
class OverrideBundleFactory : public pf::skel::Factory {
public:
    using pf::skel::Factory::Factory;

    static std::shared_ptr<OverrideBundleFactory> create();

    // True when the factory is ready and some parsed skeleton holds an armature of exactly that name.
    bool hasAsset(std::string_view name) const;
    // Renames every armature of every parsed skeleton to the lower-case form of its name. A name
    // whose lower-case form is taken already in its skeleton keeps its own name (and is logged).
    void convertToLowerCase();

    bool ready() const { return ready_; }
    void setReady(bool value) { ready_ = value; }

private:
    bool ready_ = false;
};

}  // namespace velloran
