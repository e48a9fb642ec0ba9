/*
 * Reads typed members out of parsed JSON without throwing on a missing or mistyped one. The
 * helpers that take a key look the member up through find, test its type and only then convert it,
 * so nlohmann's get never meets a type it would reject.
 */
#include "platform/json/Fields.h"

#include "platform/json/Numbers.h"

namespace pf::json {

const Value* find(const Value& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    // The pointer refers into object itself, so it is good only while object lives and the member
    // stays in it.
    return it == object.end() ? nullptr : &*it;
}

bool isAbsent(const Value& object, std::string_view key) {
    return find(object, key) == nullptr;
}

bool isNull(const Value& object, std::string_view key) {
    const Value* v = find(object, key);
    return v != nullptr && v->is_null();
}

bool isNumber(const Value& object, std::string_view key) {
    const Value* v = find(object, key);
    return v != nullptr && v->is_number();
}

bool isString(const Value& object, std::string_view key) {
    const Value* v = find(object, key);
    return v != nullptr && v->is_string();
}

bool isBool(const Value& object, std::string_view key) {
    const Value* v = find(object, key);
    return v != nullptr && v->is_boolean();
}

double asNumber(const Value& value, double fallback) {
    return value.is_number() ? value.get<double>() : fallback;
}

int32_t asInt32(const Value& value, int32_t fallback) {
    // Integers pass through double too, so those past 2^53 may lose low bits before the wrap:
    // 9007199254740993 becomes 9007199254740992 and gives 0, not 1.
    return value.is_number() ? toInt32(value.get<double>()) : fallback;
}

double getNumber(const Value& object, std::string_view key, double fallback) {
    const Value* v = find(object, key);
    // A null member is found but fails the number test in asNumber, so it gives the fallback just
    // as an absent one does.
    return v ? asNumber(*v, fallback) : fallback;
}

int32_t getInt32(const Value& object, std::string_view key, int32_t fallback) {
    const Value* v = find(object, key);
    return v ? asInt32(*v, fallback) : fallback;
}

uint32_t getUint32(const Value& object, std::string_view key, uint32_t fallback) {
    const Value* v = find(object, key);
    return v && v->is_number() ? toUint32(v->get<double>()) : fallback;
}

std::string getString(const Value& object, std::string_view key, std::string fallback) {
    const Value* v = find(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::move(fallback);
}

bool getBool(const Value& object, std::string_view key, bool fallback) {
    const Value* v = find(object, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace pf::json
