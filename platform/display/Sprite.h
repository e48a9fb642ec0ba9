#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace pf::display {

// The plain container that components build their views from.
class Sprite : public DisplayObjectContainer {
public:
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
};

}  // namespace pf::display
