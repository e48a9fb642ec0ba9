#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

class DefinitionFaults;
class StringSymbolDataMap;
struct SymbolData;

// Reads the members of a game definition's objects, adding a fault for each member that is
// required and absent, of the wrong kind, or a list longer than its bound. `where` names the
// object in the fault ("symbol 3", "payoutTable"); every fault line names the key.
class DefinitionReading {
public:
    static constexpr std::size_t kMaxListEntries = 10000;

    explicit DefinitionReading(DefinitionFaults& faults) : faults_(faults) {}

    // The array, or null when absent (a fault when required) or not an array (always a fault).
    const pf::json::Value* list(const pf::json::Value& object, const char* key, const std::string& where,
                                bool required, std::size_t max = kMaxListEntries);
    // The object, or null as for list().
    const pf::json::Value* object(const pf::json::Value& object, const char* key, const std::string& where,
                                  bool required);
    // A required number; NaN (and a fault) when absent or not a number.
    double number(const pf::json::Value& object, const char* key, const std::string& where);
    // A required text; empty (and a fault) when absent or not a text.
    std::string text(const pf::json::Value& object, const char* key, const std::string& where);
    // The elements of an array as whole numbers (cut toward zero); a fault for each non-number.
    std::vector<int32_t> wholeNumbers(const pf::json::Value& array, const std::string& where);
    std::vector<double> numbers(const pf::json::Value& array, const std::string& where);
    std::vector<std::string> texts(const pf::json::Value& array, const std::string& where);

    // The range a number of the definition must lie in; `aboveMin` leaves the lower end out.
    struct Range {
        double min;
        double max;
        bool aboveMin = false;
    };
    // True when the value lies in the range; else a fault naming `what`, the value and the range
    // (NaN and the infinities lie outside every range).
    bool within(double value, const Range& range, const std::string& what);
    // A number that may be absent or null; when present, a fault unless it is a number in range.
    void bounded(const pf::json::Value& object, const char* key, const std::string& where,
                 const Range& range);
    // A required number that must lie in range; the value as read (NaN when absent or not a number).
    double number(const pf::json::Value& object, const char* key, const std::string& where,
                  const Range& range);

    // The symbol a name in the definition stands for; null (and a fault) when the name is not a
    // text or the symbol list lacks it.
    std::shared_ptr<SymbolData> symbol(const StringSymbolDataMap& symbols, const pf::json::Value& name,
                                       const std::string& where);

    DefinitionFaults& faults() { return faults_; }

private:
    DefinitionFaults& faults_;
};

}  // namespace velloran
