#include "platform/json/Numbers.h"

#include <cmath>
#include <limits>
#include <string>

#include <locale.h>
#include <stdlib.h>

namespace pf::json {

namespace {

constexpr double kTwo32 = 4294967296.0;

// The value cut toward zero and reduced to [0, 2^32); 0 for NaN and infinities.
uint32_t wrap32(double number) {
    if (!std::isfinite(number)) {
        return 0;
    }
    double m = std::fmod(std::trunc(number), kTwo32);  // exact for every double
    if (m < 0) {
        m += kTwo32;
    }
    return static_cast<uint32_t>(m);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when s is a decimal literal: [sign] digits [. digits] [e [sign] digits], with digits on at
// least one side of the point.
bool isDecimalLiteral(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return false;
        }
    }
    return i == s.size();
}

}  // namespace

int32_t toInt32(double number) {
    return static_cast<int32_t>(wrap32(number));
}

uint32_t toUint32(double number) {
    return wrap32(number);
}

double numberFromText(std::string_view text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    const std::string_view s = text.substr(begin, end - begin);
    if (s.empty()) {
        return 0.0;
    }

    if (s == "Infinity" || s == "+Infinity") {
        return inf;
    }
    if (s == "-Infinity") {
        return -inf;
    }

    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double value = 0;
        for (const char c : s.substr(2)) {
            int d = -1;
            if (isDigit(c)) {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            }
            if (d < 0) {
                return nan;
            }
            value = value * 16 + d;
        }
        return value;
    }

    if (!isDecimalLiteral(s)) {
        return nan;
    }
    // strtod reads exactly the literal checked above (no hex, no "inf" can reach it here) and
    // rounds correctly, overflowing to infinity and underflowing to zero. It runs in the C
    // locale so that the decimal point is always ".", and needs a terminated copy.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    const std::string copy(s);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

double toNumber(const Value& value) {
    switch (value.type()) {
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            return value.get<double>();
        case Value::value_t::string:
            return numberFromText(value.get_ref<const std::string&>());
        case Value::value_t::boolean:
            return value.get<bool>() ? 1.0 : 0.0;
        case Value::value_t::null:
            return 0.0;
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace pf::json
