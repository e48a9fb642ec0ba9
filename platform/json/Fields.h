#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace pf::json {

// Reading members of replies and records. A member is absent when the object has no such key
// (or the value read from is not an object at all); it is null when the key holds JSON null.
// Only JSON numbers are numbers here: a number that arrives as a text ("12") is not a number for
// isNumber, getNumber or getInt32; members that the app converts from texts on purpose go
// through toNumber (Numbers.h).

// The member's value, or nullptr when absent.
const Value* find(const Value& object, std::string_view key);

bool isAbsent(const Value& object, std::string_view key);
bool isNull(const Value& object, std::string_view key);
bool isNumber(const Value& object, std::string_view key);
bool isString(const Value& object, std::string_view key);
bool isBool(const Value& object, std::string_view key);

// A JSON number as a double; fallback (NaN unless given) when absent or not a number.
double getNumber(const Value& object, std::string_view key,
                 double fallback = std::numeric_limits<double>::quiet_NaN());

// A JSON number cut toward zero and wrapped to 32 bits (toInt32 / toUint32); fallback when absent
// or not a number. A present number never gives the fallback: 1e20 gives its wrapped value and
// NaN gives 0.
int32_t getInt32(const Value& object, std::string_view key, int32_t fallback = 0);
uint32_t getUint32(const Value& object, std::string_view key, uint32_t fallback = 0);

// A JSON text; fallback when absent or not a text (numbers are not turned into texts).
std::string getString(const Value& object, std::string_view key, std::string fallback = {});

// A JSON flag; fallback when absent or not a flag (0, 1, "true" are not flags).
bool getBool(const Value& object, std::string_view key, bool fallback = false);

// The same tests for a value itself (an array element, a whole reply).
double asNumber(const Value& value, double fallback = std::numeric_limits<double>::quiet_NaN());
int32_t asInt32(const Value& value, int32_t fallback = 0);

}  // namespace pf::json
