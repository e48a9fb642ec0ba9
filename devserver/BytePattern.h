#pragma once

#include <cstddef>
#include <string>

namespace velloran::devserver {

// The fixed bytes that GET /_control/bytes serves, so that a client test can check a download
// byte for byte. Every byte value occurs, NUL included.
inline char byteAt(std::size_t index) {
    return static_cast<char>((index * 31 + index / 256) & 0xFF);
}

inline std::string bytePattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = byteAt(i);
    }
    return bytes;
}

}  // namespace velloran::devserver
