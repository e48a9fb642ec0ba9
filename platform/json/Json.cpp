#include "platform/json/Json.h"

#include <array>

namespace pf::json {

namespace {

// What the nesting scan must look at; every other byte is skipped by one table look-up.
enum : unsigned char { kPlain, kQuote, kBackslash, kOpen, kClose };

constexpr auto kByteClass = [] {
    std::array<unsigned char, 256> table{};
    table['"'] = kQuote;
    table['\\'] = kBackslash;
    table['['] = kOpen;
    table['{'] = kOpen;
    table[']'] = kClose;
    table['}'] = kClose;
    return table;
}();

}  // namespace

bool nestingWithin(std::string_view text, int limit) {
    int depth = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        switch (kByteClass[static_cast<unsigned char>(*p++)]) {
            case kQuote:
                // A text: brackets inside it do not count. It ends at the next quote that is not
                // escaped; an unterminated one is for the parser to refuse.
                while (p != end) {
                    const unsigned char inside = kByteClass[static_cast<unsigned char>(*p++)];
                    if (inside == kQuote) break;
                    if (inside == kBackslash && p != end) ++p;
                }
                break;
            case kOpen:
                if (++depth > limit) return false;
                break;
            case kClose:
                // Closing more than was opened is malformed: the parser stops there, before any
                // deeper nesting that follows, so the count may go below zero harmlessly.
                --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

bool valueNestingWithin(const Value& value, int limit) {
    if (!value.is_structured()) return true;
    if (limit <= 0) return false;
    for (const Value& child : value) {
        if (!valueNestingWithin(child, limit - 1)) return false;
    }
    return true;
}

core::Result<Value> parse(std::string_view text) {
    if (!nestingWithin(text)) {
        return core::Result<Value>::failure("invalid JSON: nested deeper than " + std::to_string(kMaxDepth) +
                                            " levels");
    }
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const Value::exception& e) {
        return core::Result<Value>::failure(std::string("invalid JSON: ") + e.what());
    }
}

Value parseOrDiscarded(std::string_view text) {
    auto parsed = parse(text);
    return parsed ? std::move(*parsed) : Value(Value::value_t::discarded);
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
