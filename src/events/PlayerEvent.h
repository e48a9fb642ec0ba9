#pragma once

#include <string>
#include <vector>

namespace velloran {

// A running promotion event as the screens read it: its id, the name of its art folder on the
// content server and the files that folder holds (override bundles and pictures such as
// "splash_v2.png"). The economy makes it from the state block's "event" record.
class PlayerEvent {
public:
    std::string id;
    std::string graphics;
    std::vector<std::string> graphicsResources;

    bool hasResource(const std::string& file) const;
};

}  // namespace velloran
