#pragma once

#include <string>

namespace velloran::test {

// JSON text whose arrays nest `depth` deep ("[[[]]]" is 3 deep), for tests of the nesting limit.
inline std::string nestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A JSON object whose member `name` holds arrays nested so that the document is `depth` deep.
inline std::string objectNested(int depth, const std::string& name = "deep") {
    return "{\"" + name + "\":" + nestedArrays(depth - 1) + "}";
}

}  // namespace velloran::test
