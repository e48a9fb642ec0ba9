/*
 * Turns doubles into display text in two layers: a plain form that covers every double, and a
 * grouped form built from whole digits only. Ordinals and zero padding both consult the plain
 * form, one for its last character and one for its length, while the zeros themselves go in front
 * of the grouped text.
 */
#include "common/NumberFormatUtil.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velloran {

namespace {

// Largest magnitude below which a double can still carry a fraction worth rounding.
constexpr double kWholeFrom = 4503599627370496.0;  // 2^52

// The digits of a whole number, without exponent.
std::string wholeDigits(double whole) {
    // The largest finite double has 309 digits before the point, so sign and terminator still fit.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string groupDigits(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: for 1234567, before indexes 1
        // and 4.
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string NumberFormatUtil::toPlainText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        // Negative zero also equals 0 and is replaced here, since "%.0f" would print it as "-0".
        return wholeDigits(value == 0 ? 0.0 : value);
    }
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string NumberFormatUtil::format(double value) {
    if (!std::isfinite(value)) {
        return toPlainText(value);
    }
    // From 2^52 up a double has no fraction left to round, and multiplying a huge one by 100 could
    // overflow to infinity.
    const double rounded = std::fabs(value) < kWholeFrom ? std::round(value * 100) / 100 : value;
    if (rounded == 0) {
        return "0";
    }
    const std::string digits = wholeDigits(std::trunc(std::fabs(rounded)));
    return (rounded < 0 ? "-" : "") + groupDigits(digits);
}

std::string NumberFormatUtil::formatOrdinal(double value) {
    if (std::isnan(value)) {
        return "";
    }
    const std::string text = toPlainText(value);
    const char last = text.back();
    if (last == '1' && value != 11) {
        return text + "st";
    }
    if (last == '2' && value != 12) {
        return text + "nd";
    }
    if (last == '3' && value != 13) {
        return text + "rd";
    }
    return text + "th";
}

std::string NumberFormatUtil::zeroPad(double value, double length) {
    const double n = static_cast<double>(toPlainText(value).size());
    std::string text = format(value);
    for (double i = n; i < length; ++i) {
        // i counts the digits already placed: 5 padded to 4 grows through "05" and "005" to
        // "0,005", the comma falling at i = 3.
        text.insert(0, std::fmod(i, 3) == 0 ? "0," : "0");
    }
    return text;
}

}  // namespace velloran
