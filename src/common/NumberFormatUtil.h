#pragma once

#include <string>

namespace velloran {

// Number texts as the player sees them: coin amounts with "," grouping, ordinals and zero-padded
// counters. Stateless.
class NumberFormatUtil {
public:
    // US English form with "," between groups of three digits, rounded to two decimals and then
    // cut at the decimal point: 1234567.4 gives "1,234,567", 1234.999 gives "1,235".
    static std::string format(double value);
    // "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st"; only 11, 12 and 13 themselves
    // are excepted, so 111 gives "111st". "" for NaN.
    static std::string formatOrdinal(double value);
    // The grouped text, padded with zeros (and their group separators) to `length` digits:
    // zeroPad(5, 4) gives "0,005".
    static std::string zeroPad(double value, double length);

    // The number's plain text: whole numbers without a decimal point or exponent (up to 1e21),
    // others in their shortest round-trip form; "NaN", "Infinity", "-Infinity".
    static std::string toPlainText(double value);
};

}  // namespace velloran
