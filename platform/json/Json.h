#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace pf::json {

// A JSON value: object, array, text, number (whole numbers kept as 64-bit integers, others as
// double), flag or null.
using Value = nlohmann::json;

// Parses one JSON document. Never throws: malformed text, trailing garbage and empty input come
// back as a failure naming the position.
core::Result<Value> parse(std::string_view text);

// Parses a server reply: when the document is a JSON text (the server may wrap its JSON in a JSON
// string), that text is parsed once more and its value returned. Only one level is unwrapped.
core::Result<Value> parseUnwrapped(std::string_view text);

// Compact JSON text. NaN and infinities are written as null; invalid UTF-8 in texts is replaced
// by U+FFFD rather than failing.
std::string stringify(const Value& value);

}  // namespace pf::json
