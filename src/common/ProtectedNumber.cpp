/*
 * Splits a 64-bit two's complement integer into bytes, XORs each with a mask entry and scatters
 * the results by one pairing table that serves both storing and reading. Arithmetic decodes the
 * value, computes in double and stores again, so each change passes the range check and gets new
 * masks. Construction from a text bypasses the store: the decoded bytes become the entries
 * unchecked, and an excessive magnitude shows only when the value is read.
 */
#include "common/ProtectedNumber.h"

#include <cmath>
#include <stdexcept>

#include "platform/codec/Base64.h"
#include "platform/core/Random.h"

namespace velloran {

namespace {

// Where each of the eight value bytes (most significant first) lives and which entry masks it.
// Entries 1, 4, 7 and 10 are the masks; each serves two value bytes. The stand-in server reads
// and writes the wire form with this same table.
struct Pairing {
    std::size_t entry;
    std::size_t mask;
};
constexpr std::array<Pairing, 8> kPairing = {{
    {2, 4},   // byte 0
    {6, 10},  // byte 1
    {9, 1},   // byte 2
    {0, 7},   // byte 3
    {11, 7},  // byte 4
    {5, 1},   // byte 5
    {3, 10},  // byte 6
    {8, 4},   // byte 7
}};

// Twice the largest magnitude that set() accepts, so only entries taken from a text can exceed it.
constexpr uint64_t kPrecisionLimit = uint64_t{1} << 52;

// The cast to unsigned keeps entries above 127 from being sign-extended when they are combined
// into the value.
uint8_t entryAt(const std::string& entries, std::size_t index) {
    return index < entries.size() ? static_cast<uint8_t>(entries[index]) : 0;
}

// Two's complement negation of the 64-bit big-endian value.
uint64_t negate(uint64_t bits) {
    return ~bits + 1;
}

}  // namespace

ProtectedNumber::ProtectedNumber() {
    set(0);
}

ProtectedNumber::ProtectedNumber(double value) {
    set(value);
}

ProtectedNumber::ProtectedNumber(std::string_view text)
    : entries_(pf::codec::Base64::decodeForgiving(text)) {}

ProtectedNumber ProtectedNumber::fromJson(const pf::json::Value& value) {
    if (value.is_string()) {
        return ProtectedNumber(value.get_ref<const std::string&>());
    }
    if (value.is_number()) {
        return ProtectedNumber(value.get<double>());
    }
    if (value.is_boolean()) {
        return ProtectedNumber(value.get<bool>() ? 1.0 : 0.0);
    }
    return ProtectedNumber();
}

void ProtectedNumber::set(double value) {
    // The masks are drawn before the range check, so a refused value leaves only fresh masks.
    pf::core::Random& random = pf::core::Random::instance();
    entries_.assign(ENTRY_COUNT, '\0');
    // All twelve entries are drawn, but the eight value entries are overwritten below; only the
    // four masks keep their random content.
    for (char& entry : entries_) {
        entry = static_cast<char>(static_cast<uint8_t>(std::floor(random.uniform() * 200)));
    }
    // NaN fails both range comparisons, so it would slip past them into an undefined integer
    // conversion.
    if (std::isnan(value)) {
        value = 0;
    }
    if (value > static_cast<double>(MAX_VALUE)) {
        throw std::range_error("value to big for long");
    }
    if (value < static_cast<double>(MIN_VALUE)) {
        throw std::range_error("value to small for long");
    }
    const double whole = std::trunc(value);
    // Converting a negative double to an unsigned type is undefined, so the magnitude is converted
    // first and the sign applied to the bits.
    uint64_t bits = static_cast<uint64_t>(std::fabs(whole));
    if (whole < 0) {
        bits = negate(bits);
    }
    for (std::size_t byte = 0; byte < kPairing.size(); ++byte) {
        const auto valueByte = static_cast<uint8_t>(bits >> (8 * (7 - byte)));
        const Pairing& pairing = kPairing[byte];
        // Mask entries are never targets in the table, so the masks stay unchanged throughout the
        // loop. For 300 (0x12C), byte 6 is 0x01 and goes to entry 3 under mask 10; byte 7 is 0x2C
        // and goes to entry 8 under mask 4.
        entries_[pairing.entry] = static_cast<char>(valueByte ^ static_cast<uint8_t>(entries_[pairing.mask]));
    }
}

std::string ProtectedNumber::get() const {
    return pf::codec::Base64::encode(entries_);
}

double ProtectedNumber::getValue() const {
    uint64_t bits = 0;
    for (std::size_t byte = 0; byte < kPairing.size(); ++byte) {
        const Pairing& pairing = kPairing[byte];
        // XOR with the same mask undoes the store, and shifting in byte 0 first rebuilds the
        // big-endian order.
        const uint8_t valueByte = entryAt(entries_, pairing.entry) ^ entryAt(entries_, pairing.mask);
        bits = (bits << 8) | valueByte;
    }
    // The top bit is the sign: -1 is stored as all ones, and negating that gives magnitude 1.
    const bool negative = (bits >> 63) != 0;
    const uint64_t magnitude = negative ? negate(bits) : bits;
    if (magnitude > kPrecisionLimit) {
        throw std::range_error("Precision lost when converting 64bit number");
    }
    const auto result = static_cast<double>(magnitude);
    return negative ? -result : result;
}

// The read comes first, so if getValue() throws, the entries are still untouched; the same holds
// for the other operations.
void ProtectedNumber::add(double number) {
    set(getValue() + number);
}
void ProtectedNumber::subtract(double number) {
    set(getValue() - number);
}
void ProtectedNumber::multiply(double number) {
    set(getValue() * number);
}
// 7 divided by 2 stores 3. A nonzero value divided by zero is infinite and makes set() throw,
// while 0 / 0 is NaN and stores 0.
void ProtectedNumber::divide(double number) {
    set(getValue() / number);
}
void ProtectedNumber::increment() {
    add(1);
}
void ProtectedNumber::decrement() {
    add(-1);
}

// The comparisons decode the value on each call, so they throw whenever getValue() does.
bool ProtectedNumber::isGreater(double number) const {
    return getValue() > number;
}
bool ProtectedNumber::isLess(double number) const {
    return getValue() < number;
}
bool ProtectedNumber::isGreaterOrEqual(double number) const {
    return getValue() >= number;
}
bool ProtectedNumber::isLessOrEqual(double number) const {
    return getValue() <= number;
}
bool ProtectedNumber::isEqual(double number) const {
    return getValue() == number;
}

// Sixteen characters of six bits make exactly twelve bytes, hence no padding. Only the shape is
// tested: an ordinary word of 16 letters passes too.
bool ProtectedNumber::looksLikeTextForm(std::string_view text) {
    if (text.size() != 16) {
        return false;
    }
    for (char c : text) {
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '+' || c == '/';
        if (!alphabet) {
            return false;
        }
    }
    return true;
}

}  // namespace velloran
