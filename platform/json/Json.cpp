#include "platform/json/Json.h"

namespace pf::json {

core::Result<Value> parse(std::string_view text) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const Value::exception& e) {
        return core::Result<Value>::failure(std::string("invalid JSON: ") + e.what());
    }
}

core::Result<Value> parseUnwrapped(std::string_view text) {
    auto outer = parse(text);
    if (!outer || !outer->is_string()) {
        return outer;
    }
    auto inner = parse(outer->get_ref<const std::string&>());
    if (!inner) {
        return core::Result<Value>::failure("reply is a JSON text that does not hold JSON: " + inner.error());
    }
    return inner;
}

std::string stringify(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace pf::json
