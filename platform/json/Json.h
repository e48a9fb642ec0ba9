#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace pf::json {

// A JSON value: object, array, text, number (whole numbers kept as 64-bit integers, others as
// double), flag or null.
using Value = nlohmann::json;

// The deepest nesting of arrays and objects that any reader of ours accepts (a top-level array
// of numbers is 1 deep). Copying, comparing, writing and tearing down a value recurse once per
// level, so a document nested thousands deep would overflow the stack long after it was read:
// deeper text is refused before the parser sees it. No file or reply of ours comes near it.
inline constexpr int kMaxDepth = 64;

// True when the arrays and objects of `text` nest at most `limit` deep. One pass over the bytes,
// counting brackets outside strings; text that is not JSON is left for the parser to refuse.
bool nestingWithin(std::string_view text, int limit = kMaxDepth);

// True when `value` nests at most `limit` deep (for values built in code before they are written
// where a reader will meet them again).
bool valueNestingWithin(const Value& value, int limit = kMaxDepth);

// Parses one JSON document. Never throws: malformed text, trailing garbage, empty input and text
// nested deeper than kMaxDepth come back as a failure naming the fault.
core::Result<Value> parse(std::string_view text);

// parse() for callers that only ask is_discarded(): any failure is a discarded value.
Value parseOrDiscarded(std::string_view text);

// Parses a server reply: when the document is a JSON text (the server may wrap its JSON in a JSON
// string), that text is parsed once more and its value returned. Only one level is unwrapped.
core::Result<Value> parseUnwrapped(std::string_view text);

// Compact JSON text. NaN and infinities are written as null; invalid UTF-8 in texts is replaced
// by U+FFFD rather than failing.
std::string stringify(const Value& value);

}  // namespace pf::json
