#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace velloran {

// The file store as callers see it (registered in InstanceManager). Paths are relative to the
// storage directory and pass its confinement check: absolute paths, "..", backslashes and empty
// segments are refused.
class IFileUtil {
public:
    virtual ~IFileUtil() = default;

    // Deletes the folder with everything in it; a missing folder is success.
    virtual pf::core::Status removeLoadedFolder(std::string_view path) = 0;
    // Creates or replaces the file whole, creating missing folders.
    virtual pf::core::Status saveBinaryFileAtLocation(std::string_view path, std::string_view bytes) = 0;
    virtual pf::core::Result<std::string> readBinaryFileAtLocation(std::string_view path) = 0;
    // False for a missing or refused path.
    virtual bool exists(std::string_view path) = 0;
};

}  // namespace velloran
