/*
 * Packs a JSON header and its pages into one checksummed byte block and unpacks it again. The
 * layout is magic, version, flags, header length, header, page count, each page behind its length,
 * then a CRC of all that precedes it, with numbers in little-endian order. decode() checks the CRC
 * first and then walks the fields through a Cursor; encode() writes the same fields in the same
 * order, so the two must change together.
 */
#include "platform/skel/BundleContainer.h"

#include <array>
#include <cstring>

namespace pf::skel {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'V', 'L', 'B', 'D'};

std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Each of the 8 steps drops the lowest bit and, when that bit was 1, mixes in the reversed
        // polynomial. Entry i is thus the effect of one byte of value i.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads little-endian values from a span, refusing to step past its end.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Cannot wrap below zero, because pos_ moves only after a length check.
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t pos() const { return pos_; }
    // On too few bytes this returns false and leaves both the value and the position as they were,
    // as do u32() and take().
    bool u16(uint16_t& v) {
        if (remaining() < 2) return false;
        v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (remaining() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool take(std::size_t n, std::span<const uint8_t>& out) {
        if (remaining() < n) return false;
        // A view into the caller's bytes, not a copy, so it is valid only as long as they are.
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

using Container = pf::core::Result<BundleContainer>;

}  // namespace

uint32_t crc32(std::span<const uint8_t> bytes) {
    // Built on the first call and shared by later ones.
    static const auto table = makeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    // The start value and this final inversion cancel out for empty input, which gives 0.
    return c ^ 0xFFFFFFFFu;
}

pf::core::Result<BundleContainer> BundleContainer::decode(std::span<const uint8_t> bytes) {
    // Magic, version, flags, header length, page count and CRC make 20 bytes, the size with no
    // header or page content. The check also keeps the subtraction of 4 below from wrapping.
    constexpr std::size_t kMinSize = 4 + 2 + 2 + 4 + 4 + 4;
    if (bytes.size() < kMinSize) {
        return Container::failure("bundle too short: " + std::to_string(bytes.size()) + " bytes");
    }
    if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        return Container::failure("not a bundle: bad magic");
    }
    const std::span<const uint8_t> body = bytes.first(bytes.size() - 4);
    Cursor tail(bytes.last(4));
    uint32_t storedCrc = 0;
    (void)tail.u32(storedCrc);
    if (crc32(body) != storedCrc) return Container::failure("bundle is corrupt: CRC mismatch");

    // The cursor covers the body without the CRC, so no stated length can reach into those last 4
    // bytes.
    Cursor in(body);
    std::span<const uint8_t> skip;
    (void)in.take(4, skip);
    uint16_t version = 0;
    uint16_t flags = 0;
    uint32_t headerLength = 0;
    if (!in.u16(version) || !in.u16(flags) || !in.u32(headerLength)) {
        return Container::failure("bundle truncated in its preamble");
    }
    if (version != kVersion)
        return Container::failure("unsupported bundle version " + std::to_string(version));
    // No flag is defined for this version, so any set bit is refused rather than ignored.
    if (flags != 0) return Container::failure("unsupported bundle flags " + std::to_string(flags));
    if (headerLength == 0 || headerLength > kMaxHeaderBytes) {
        return Container::failure("bad header length " + std::to_string(headerLength));
    }
    std::span<const uint8_t> header;
    if (!in.take(headerLength, header)) return Container::failure("bundle truncated in its header");

    BundleContainer out;
    out.header.assign(reinterpret_cast<const char*>(header.data()), header.size());
    uint32_t pageCount = 0;
    if (!in.u32(pageCount)) return Container::failure("bundle truncated before its page count");
    // Checked before the reserve, so a false count cannot ask for a huge allocation.
    if (pageCount > kMaxPages) return Container::failure("too many pages: " + std::to_string(pageCount));
    out.pages.reserve(pageCount);
    for (uint32_t i = 0; i < pageCount; ++i) {
        uint32_t length = 0;
        std::span<const uint8_t> page;
        if (!in.u32(length)) return Container::failure("bundle truncated before page " + std::to_string(i));
        if (length == 0 || length > kMaxPageBytes) {
            return Container::failure("bad length " + std::to_string(length) + " of page " +
                                      std::to_string(i));
        }
        if (!in.take(length, page))
            return Container::failure("bundle truncated in page " + std::to_string(i));
        out.pages.emplace_back(page.begin(), page.end());
    }
    // The last page must end exactly where the CRC begins.
    if (in.remaining() != 0) {
        return Container::failure(std::to_string(in.remaining()) + " stray bytes after the last page");
    }
    return out;
}

pf::core::Result<std::string> BundleContainer::peekHeader(std::span<const uint8_t> bytes) {
    using R = pf::core::Result<std::string>;
    // 12 bytes are the magic, version, flags and header length. The input may be just the start of
    // a bundle, provided that the whole header is in it.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        return R::failure("not a bundle: bad magic");
    }
    // Steps over the magic, version and flags; the last two are not examined here.
    Cursor in(bytes.subspan(8));
    uint32_t headerLength = 0;
    std::span<const uint8_t> header;
    if (!in.u32(headerLength) || headerLength == 0 || headerLength > kMaxHeaderBytes ||
        !in.take(headerLength, header)) {
        return R::failure("bad header length " + std::to_string(headerLength));
    }
    return std::string(reinterpret_cast<const char*>(header.data()), header.size());
}

// Sizes are not compared with the limits here, so an empty header or an empty page gives a bundle
// that decode() refuses.
std::vector<uint8_t> BundleContainer::encode(const std::string& header,
                                             const std::vector<std::vector<uint8_t>>& pages) {
    std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
    putU16(out, kVersion);
    putU16(out, 0);
    putU32(out, static_cast<uint32_t>(header.size()));
    out.insert(out.end(), header.begin(), header.end());
    putU32(out, static_cast<uint32_t>(pages.size()));
    for (const auto& page : pages) {
        putU32(out, static_cast<uint32_t>(page.size()));
        out.insert(out.end(), page.begin(), page.end());
    }
    // The CRC is computed over everything written so far, before its own 4 bytes are appended.
    putU32(out, crc32(out));
    return out;
}

void BundleContainer::reseal(std::vector<uint8_t>& bytes) {
    // Too short to hold a CRC, so the bytes stay as they are.
    if (bytes.size() < 4) return;
    const uint32_t c = crc32(std::span<const uint8_t>(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(c >> (8 * i));
}

}  // namespace pf::skel
