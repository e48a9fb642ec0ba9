#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "games/common/paylines/SymbolMultiplier.h"
#include "platform/json/Json.h"

namespace velloran {

class DefinitionFaults;
class IPayLine;
class Scatter;
class StringSymbolDataMap;

// Multiplier set id to its multipliers (symbol index, multiplier) in list order.
class StringSymbolMultiplierVectorMap {
public:
    using Multipliers = std::vector<SymbolMultiplier>;
    void put(const std::string& id, std::shared_ptr<Multipliers> list);
    // Null when absent.
    std::shared_ptr<Multipliers> get(const std::string& id) const;

private:
    std::unordered_map<std::string, std::shared_ptr<Multipliers>> table_;
};

// Turns the pay table entries of a definition into pay rules, multiplier sets and scatter rules.
// Symbol names resolve through the definition's symbol table; a name it lacks, a multiplier set
// that does not exist or a missing required key is added to `faults` (the entry is still built
// where it can be, so that every fault of a file is found in one read).
class PaylineFactory {
public:
    static constexpr const char* MULTIPLE_WILD_MULTIPLIER_PAY_LINE = "MultipleWildMultiplierPayLine";
    // Bounds of a rule's or scatter's factor (0 pays nothing but may still ask for a respin or a
    // feature) and of a symbol multiplier.
    static constexpr double kMaxWinFactor = 1000000;
    static constexpr double kMaxMultiplier = 1000;

    static std::shared_ptr<StringSymbolMultiplierVectorMap> createMultipliers(
        const pf::json::Value* sets, const StringSymbolDataMap& symbols, DefinitionFaults& faults);
    // Null for a kind other than MULTIPLE_WILD_MULTIPLIER_PAY_LINE. `where` names the entry in faults.
    static std::shared_ptr<IPayLine> createPayline(const std::string& kind, const pf::json::Value& entry,
                                                   const StringSymbolDataMap& symbols,
                                                   const StringSymbolMultiplierVectorMap& multipliers,
                                                   DefinitionFaults& faults, const std::string& where);
    static std::shared_ptr<Scatter> createScatter(const pf::json::Value& entry,
                                                  const StringSymbolDataMap& symbols,
                                                  DefinitionFaults& faults, const std::string& where);
    // Per position of an entry's "symbols", the union of the masks of its names; `position` words
    // the fault (" position ", " entry ").
    static std::vector<int32_t> masksOfPositions(const pf::json::Value& entry,
                                                 const StringSymbolDataMap& symbols, DefinitionFaults& faults,
                                                 const std::string& where, const char* position);
    // The union of the bit masks of a list of symbol names (0 for an empty or absent list).
    static int32_t maskOfNames(const pf::json::Value* names, const StringSymbolDataMap& symbols,
                               DefinitionFaults& faults, const std::string& where);
};

}  // namespace velloran
