#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace velloran {

// A whole number that never stands plainly in memory: twelve byte-sized entries, eight of them
// value bytes combined with four random masks that are drawn afresh at every change. The same
// twelve entries, as 16 characters of base64, are the wire form of balances, amounts and the
// session number; the stand-in server reads and writes them with this very class.
//
// Values from -2^51 to 2^51 are stored, fractions cut toward zero. A store out of that range, and
// a read of entries (taken from a text) whose magnitude exceeds 2^52, throw std::range_error; the
// class does not catch them. After a store that threw, the entries hold the freshly drawn masks
// only and read back as an arbitrary value: the caller is expected to have dropped the number.
class ProtectedNumber {
public:
    static constexpr std::size_t ENTRY_COUNT = 12;
    static constexpr int64_t MAX_VALUE = int64_t{1} << 51;
    static constexpr int64_t MIN_VALUE = -MAX_VALUE;

    // 0.
    ProtectedNumber();
    // NaN stores 0. (A flag goes through fromJson, or as 0 or 1.)
    explicit ProtectedNumber(double value);
    // Reads the text form. Characters outside the base64 alphabet and "=" are dropped (spaces,
    // line breaks, "%", "-", "_"); a short last group counts its missing characters as "A"; the
    // decoded bytes become the entries as they are, so get() gives the text back until a change.
    // Entries a short text does not reach read as 0.
    explicit ProtectedNumber(std::string_view text);
    explicit ProtectedNumber(const char* text) : ProtectedNumber(std::string_view(text)) {}
    explicit ProtectedNumber(const std::string& text) : ProtectedNumber(std::string_view(text)) {}

    // A JSON value as the constructor of one argument takes it: a text is read as the text form,
    // a number or a flag is stored, null (and anything else) stores 0.
    static ProtectedNumber fromJson(const pf::json::Value& value);

    // Stores a new value with fresh masks.
    void set(double value);
    // The 16-character base64 text of the current entries; draws no new masks.
    std::string get() const;
    // The value read back.
    double getValue() const;

    // Each reads the value, applies the operation and stores the result (cut toward zero) with
    // fresh masks.
    void add(double number);
    void subtract(double number);
    void multiply(double number);
    void divide(double number);
    void increment();
    void decrement();

    bool isGreater(double number) const;
    bool isLess(double number) const;
    bool isGreaterOrEqual(double number) const;
    bool isLessOrEqual(double number) const;
    bool isEqual(double number) const;

    // The raw entries (tests and the stand-in server's diagnostics).
    const std::string& entries() const { return entries_; }

    // True for a text that has the exact shape of a text form: 16 characters of the standard
    // base64 alphabet, no padding.
    static bool looksLikeTextForm(std::string_view text);

private:
    std::string entries_;  // one char per entry; exactly ENTRY_COUNT after a store
};

}  // namespace velloran
