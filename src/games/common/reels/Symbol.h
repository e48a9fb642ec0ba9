#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

// One reel symbol of a game. Its index (1 to 16) gives its one-bit mask; pay rules and scatter
// entries are ORs of such masks, so one entry can stand for several symbols. The id under which a
// game's SymbolMap holds it is a separate numbering (reel strips store ids).
class Symbol {
public:
    static constexpr int32_t SYMBOL1 = 1;
    static constexpr int32_t SYMBOL2 = 2;
    static constexpr int32_t SYMBOL3 = 4;
    static constexpr int32_t SYMBOL4 = 8;
    static constexpr int32_t SYMBOL5 = 16;
    static constexpr int32_t SYMBOL6 = 32;
    static constexpr int32_t SYMBOL7 = 64;
    static constexpr int32_t SYMBOL8 = 128;
    static constexpr int32_t SYMBOL9 = 256;
    static constexpr int32_t SYMBOL10 = 512;
    static constexpr int32_t SYMBOL11 = 1024;
    static constexpr int32_t SYMBOL12 = 2048;
    static constexpr int32_t SYMBOL13 = 4096;
    static constexpr int32_t SYMBOL14 = 8192;
    static constexpr int32_t SYMBOL15 = 16384;
    static constexpr int32_t SYMBOL16 = 32768;
    static constexpr int32_t ANY = 65535;
    // Mask by symbol index; index 0 has mask 0.
    static constexpr std::array<int32_t, 17> symbols = {0,   1,   2,    4,    8,    16,   32,    64,   128,
                                                        256, 512, 1024, 2048, 4096, 8192, 16384, 32768};

    // The mask of a symbol index; an index outside 0..16 has none and counts as 0.
    static int32_t getBitMask(int32_t index);

    // Circle masks and class data are kept as the definition gives them; null when absent.
    Symbol(double height, double width, std::string location, std::string bundleName, int32_t index,
           bool hit = false, std::string name = {}, std::string type = {},
           std::shared_ptr<const pf::json::Value> masks = nullptr,
           std::shared_ptr<const pf::json::Value> customData = nullptr);

    double height;  // reel units
    double width;
    std::string location;    // asset path inside its bundle
    std::string bundleName;  // bundle that holds the picture
    int32_t index;
    int32_t bitmask;
    bool hit;
    std::string name;
    std::string type;  // empty: no special class
    std::shared_ptr<const pf::json::Value> masks;
    std::shared_ptr<const pf::json::Value> customData;
};

}  // namespace velloran
