#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/json/Json.h"

namespace velloran {

// One entry of a definition's symbol list as the reader keeps it to resolve symbol names: its id
// (the value the strips hold), its index (1 to 16, which gives its bit mask), its picture and kind.
struct SymbolData {
    int32_t id = 0;
    int32_t index = 0;
    int32_t width = 0;   // reel-art units
    int32_t height = 0;  // reel-art units
    std::string location;
    std::string bundle;
    bool hit = false;
    std::string type;
    std::shared_ptr<const pf::json::Value> masks;       // null when absent
    std::shared_ptr<const pf::json::Value> customData;  // null when absent
    int32_t bitMask = 0;                                // set by the reader from the index

    // Fields as the entry gives them; the bit mask stays 0.
    static SymbolData fromEntry(const pf::json::Value& entry);
    void destroy();
};

}  // namespace velloran
