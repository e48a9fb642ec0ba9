#pragma once

#include <string>
#include <string_view>

#include <httplib.h>

namespace velloran::devserver {

// One URL-encoded component: "+" is a space, "%hh" a byte; a malformed escape stays as it is.
std::string decodeComponent(std::string_view text);

// Adds the fields of a URL-encoded text ("a=1&b=x%20y") to `fields` in their order; a name without
// "=" has an empty value.
void addFormFields(std::string_view text, httplib::Params& fields);

}  // namespace velloran::devserver
