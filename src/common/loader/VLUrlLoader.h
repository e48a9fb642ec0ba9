#pragma once

#include <string>

#include "common/loader/UrlLoader.h"

namespace velloran {

// A download that remembers the full address of its last load, so that callers with several
// downloads in flight can tell them apart by it.
class VLUrlLoader : public UrlLoader {
public:
    const std::string& url() const { return requestedUrl(); }
    // Closes the loader and forgets the address.
    void destroy();
};

}  // namespace velloran
