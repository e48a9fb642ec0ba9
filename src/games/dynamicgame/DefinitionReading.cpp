/*
 * Reads members out of parsed JSON and turns whatever does not fit into a fault line instead of
 * stopping. The readers share one DefinitionFaults, passed in by reference, which must outlive
 * this object. On a fault they hand back a neutral value (null, NaN, an empty text or a shorter
 * vector), so the caller can go on and find further faults in the same pass. The caller has to
 * allow for those values until it has looked at the fault list.
 */
#include "games/dynamicgame/DefinitionReading.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/dynamicgame/StringSymbolDataMap.h"
#include "games/dynamicgame/SymbolData.h"
#include "platform/json/Fields.h"
#include "platform/json/Numbers.h"

namespace velloran {

namespace {
// With where "symbol 3" and key "name" this gives symbol 3: "name"; members of the top-level
// object pass an empty where and get the quoted key alone.
std::string named(const std::string& where, const char* key) {
    return where.empty() ? "\"" + std::string(key) + "\"" : where + ": \"" + key + "\"";
}

// Fifteen significant digits print 0.15 as 0.15 and 4.0 as 4, without the rounding noise that 17
// digits would show.
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}
}  // namespace

bool DefinitionReading::within(double value, const Range& range, const std::string& what) {
    const bool above = range.aboveMin ? value > range.min : value >= range.min;
    // The finite test comes first because an infinite value would otherwise pass a range whose max
    // is infinite. With min 0, max 10 and aboveMin set, 0 fails and 10 passes.
    if (std::isfinite(value) && above && value <= range.max) {
        return true;
    }
    faults_.add(what + " is " + shown(value) + "; allowed are " + (range.aboveMin ? "above " : "") +
                shown(range.min) + " to " + shown(range.max));
    return false;
}

void DefinitionReading::bounded(const pf::json::Value& object, const char* key, const std::string& where,
                                const Range& range) {
    const pf::json::Value* value = pf::json::find(object, key);
    // An explicit null counts as absent, so an optional number can be switched off without
    // removing its key.
    if (!value || value->is_null()) {
        return;
    }
    if (!value->is_number()) {
        faults_.add(named(where, key) + " is not a number");
        return;
    }
    within(pf::json::asNumber(*value), range, named(where, key));
}

double DefinitionReading::number(const pf::json::Value& object, const char* key, const std::string& where,
                                 const Range& range) {
    const double value = number(object, key, where);
    // NaN means the three-argument number() has already added a fault; a range check on it would
    // report the same member twice.
    if (!std::isnan(value)) {
        within(value, range, named(where, key));
    }
    return value;
}

const pf::json::Value* DefinitionReading::list(const pf::json::Value& object, const char* key,
                                               const std::string& where, bool required, std::size_t max) {
    const pf::json::Value* value = pf::json::find(object, key);
    if (!value || value->is_null()) {
        if (required) {
            faults_.add(named(where, key) + " is missing");
        }
        return nullptr;
    }
    if (!value->is_array()) {
        faults_.add(named(where, key) + " is not a list");
        return nullptr;
    }
    // A list of exactly max entries passes. A longer one comes back as null, so callers do not
    // walk it.
    if (value->size() > max) {
        faults_.add(named(where, key) + " has " + std::to_string(value->size()) + " entries, allowed are " +
                    std::to_string(max));
        return nullptr;
    }
    return value;
}

const pf::json::Value* DefinitionReading::object(const pf::json::Value& object, const char* key,
                                                 const std::string& where, bool required) {
    const pf::json::Value* value = pf::json::find(object, key);
    if (!value || value->is_null()) {
        if (required) {
            faults_.add(named(where, key) + " is missing");
        }
        return nullptr;
    }
    if (!value->is_object()) {
        faults_.add(named(where, key) + " is not an object");
        return nullptr;
    }
    return value;
}

double DefinitionReading::number(const pf::json::Value& object, const char* key, const std::string& where) {
    if (!pf::json::isNumber(object, key)) {
        faults_.add(named(where, key) +
                    (pf::json::isAbsent(object, key) ? " is missing" : " is not a number"));
        // NaN rather than 0, so that the caller can tell a failed read from a real zero.
        return std::numeric_limits<double>::quiet_NaN();
    }
    return pf::json::getNumber(object, key);
}

std::string DefinitionReading::text(const pf::json::Value& object, const char* key,
                                    const std::string& where) {
    // An empty text that is present passes without a fault; a caller that needs content must test
    // for it, as the url check in DynamicConfig does.
    if (!pf::json::isString(object, key)) {
        faults_.add(named(where, key) + (pf::json::isAbsent(object, key) ? " is missing" : " is not a text"));
        return {};
    }
    return pf::json::getString(object, key);
}

std::vector<int32_t> DefinitionReading::wholeNumbers(const pf::json::Value& array, const std::string& where) {
    std::vector<int32_t> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_number()) {
            // The index is the place in the JSON array, counted from 0. A skipped entry leaves no
            // gap in the result: [5, "x", 7] gives 5 and 7 with a fault for entry 1, so later
            // places shift until the definition is refused.
            faults_.add(where + " entry " + std::to_string(i) + " is not a number");
            continue;
        }
        out.push_back(pf::json::asInt32(array[i]));
    }
    return out;
}

std::vector<double> DefinitionReading::numbers(const pf::json::Value& array, const std::string& where) {
    std::vector<double> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_number()) {
            faults_.add(where + " entry " + std::to_string(i) + " is not a number");
            continue;
        }
        out.push_back(pf::json::asNumber(array[i]));
    }
    return out;
}

std::vector<std::string> DefinitionReading::texts(const pf::json::Value& array, const std::string& where) {
    std::vector<std::string> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_string()) {
            faults_.add(where + " entry " + std::to_string(i) + " is not a text");
            continue;
        }
        out.push_back(array[i].get<std::string>());
    }
    return out;
}

std::shared_ptr<SymbolData> DefinitionReading::symbol(const StringSymbolDataMap& symbols,
                                                      const pf::json::Value& name, const std::string& where) {
    // The kind is tested before get<std::string>(), which throws on a JSON value that is not a
    // text.
    if (!name.is_string()) {
        faults_.add(where + " holds a symbol name that is not a text");
        return nullptr;
    }
    auto data = symbols.get(name.get<std::string>());
    if (!data) {
        faults_.add(where + " names symbol " + DefinitionFaults::quote(name.get<std::string>()) +
                    ", which the symbol list lacks");
    }
    return data;
}

}  // namespace velloran
