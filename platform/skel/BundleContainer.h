#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace pf::skel {

// The outer layer of a bundle file (see FORMAT.md): magic, JSON header, PNG pages and a CRC-32 over
// everything. Decoding checks every length against the bytes given and the CRC before handing out
// anything; encoding is what the content generator (and tests) write bundles with.
struct BundleContainer {
    static constexpr uint16_t kVersion = 1;
    static constexpr uint32_t kMaxHeaderBytes = 16u << 20;
    static constexpr uint32_t kMaxPages = 64;
    static constexpr uint32_t kMaxPageBytes = 64u << 20;

    std::string header;
    std::vector<std::vector<uint8_t>> pages;

    static pf::core::Result<BundleContainer> decode(std::span<const uint8_t> bytes);
    // Only the header text, its length checked against the bytes given; neither the pages nor the
    // CRC are looked at (decode() does that before anything is used).
    static pf::core::Result<std::string> peekHeader(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> encode(const std::string& header,
                                       const std::vector<std::vector<uint8_t>>& pages);
    // Recomputes the trailing CRC of an encoded container in place (tests alter bytes and re-seal).
    static void reseal(std::vector<uint8_t>& bytes);
};

// CRC-32 (IEEE 802.3 polynomial, reflected, as zlib computes it).
uint32_t crc32(std::span<const uint8_t> bytes);

}  // namespace pf::skel
