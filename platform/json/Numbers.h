#pragma once

#include <cstdint>
#include <string_view>

#include "platform/json/Json.h"

namespace pf::json {

// The number conversions of the scripting language the app's rules are written in. A Number is a
// double; an int is int32_t and a uint uint32_t, both reached through these cuts.

// ToInt32: NaN and infinities give 0; otherwise the value is cut toward zero and wrapped modulo
// 2^32 into [-2^31, 2^31). 3.9 gives 3, -3.9 gives -3, 2^31 gives -2^31.
int32_t toInt32(double number);

// ToUint32: the same cut and wrap into [0, 2^32). -1 gives 4294967295.
uint32_t toUint32(double number);

// ToNumber of a text: surrounding white space is ignored; "" gives 0; decimal notation with an
// optional sign, fraction and exponent, "Infinity" with an optional sign, and "0x"/"0X" hex
// digits without sign are read; anything else ("12px", "1,5", "nan") gives NaN.
double numberFromText(std::string_view text);

// ToNumber of a JSON value: a number is itself, a text goes through numberFromText, true is 1,
// false and null are 0, arrays and objects are NaN. Use it only where the app converts a value
// on purpose (a member of number type copied from a reply); the field helpers of Fields.h do not
// treat texts as numbers.
double toNumber(const Value& value);

}  // namespace pf::json
