/*
 * Builds the parts of a pay table from its JSON: multiplier sets, pay lines and scatters.
 * createMultipliers() has to run before createPayline(), which looks its set up by id in the
 * finished map. Symbol names in rules become bit masks through maskOfNames(), while multiplier
 * sets hold symbol indexes. Bad input is added to `faults` and reading goes on, so one pass can
 * report several mistakes; the objects are still built from what was read, and the caller must
 * look at `faults` before using them.
 */
#include "games/dynamicgame/PaylineFactory.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/dynamicgame/DefinitionReading.h"
#include "games/dynamicgame/StringSymbolDataMap.h"
#include "games/dynamicgame/SymbolData.h"
#include "games/features/MysteryWin.h"
#include "platform/json/Fields.h"

namespace velloran {

namespace js = pf::json;

// A repeated id replaces the earlier list.
void StringSymbolMultiplierVectorMap::put(const std::string& id, std::shared_ptr<Multipliers> list) {
    table_[id] = std::move(list);
}

// The list is shared, not copied: rules that name one set hold the same object. An unknown id
// gives null, and the caller reports it.
std::shared_ptr<StringSymbolMultiplierVectorMap::Multipliers> StringSymbolMultiplierVectorMap::get(
    const std::string& id) const {
    const auto found = table_.find(id);
    return found == table_.end() ? nullptr : found->second;
}

int32_t PaylineFactory::maskOfNames(const js::Value* names, const StringSymbolDataMap& symbols,
                                    DefinitionFaults& faults, const std::string& where) {
    // Absent or null names give mask 0 without a fault, so a caller that needs a symbol has to
    // check for that itself.
    if (!names || names->is_null()) {
        return 0;
    }
    // A single name stands for a list of one.
    if (names->is_string()) {
        const auto data = symbols.get(names->get<std::string>());
        if (!data) {
            faults.add(where + " names symbol " + DefinitionFaults::quote(names->get<std::string>()) +
                       ", which the symbol list lacks");
            return 0;
        }
        return data->bitMask;
    }
    if (!names->is_array()) {
        faults.add(where + " is not a list of symbol names");
        return 0;
    }
    int32_t mask = 0;
    // Each element goes through this same method, so names are joined with OR: masks 1 and 4 give
    // 5, and a name listed twice changes nothing. An unknown name adds a fault and 0, and the
    // other names still count.
    for (const js::Value& name : *names) {
        mask |= maskOfNames(&name, symbols, faults, where);
    }
    return mask;
}

// The masks of the positions of a rule or scatter ("symbols"). No position, or a position that
// names no symbol, is a fault: a scatter without entries would hit on every spin, and a position
// of no symbol is never matched.
std::vector<int32_t> PaylineFactory::masksOfPositions(const js::Value& entry,
                                                      const StringSymbolDataMap& symbols,
                                                      DefinitionFaults& faults, const std::string& where,
                                                      const char* position) {
    DefinitionReading read(faults);
    std::vector<int32_t> masks;
    const js::Value* list = read.list(entry, "symbols", where, true);
    if (!list) {
        return masks;
    }
    if (list->empty()) {
        faults.add(where + ": \"symbols\" has no entry");
    }
    for (std::size_t p = 0; p < list->size(); ++p) {
        const js::Value& names = (*list)[p];
        const std::string at = where + position + std::to_string(p);
        // maskOfNames() would turn both cases into 0 silently, so they are reported here, under
        // the position's zero-based number.
        if ((names.is_array() && names.empty()) || names.is_null()) {
            faults.add(at + " names no symbol");
        }
        // A mask is added even when it is 0, so that mask p belongs to position p. Three positions
        // of which the middle one is empty still give three masks.
        masks.push_back(maskOfNames(&names, symbols, faults, at));
    }
    return masks;
}

std::shared_ptr<StringSymbolMultiplierVectorMap> PaylineFactory::createMultipliers(
    const js::Value* sets, const StringSymbolDataMap& symbols, DefinitionFaults& faults) {
    // Without sets the map is empty rather than null, so createPayline() can search it without a
    // check. When present, `sets` is walked by number and must be a list.
    auto map = std::make_shared<StringSymbolMultiplierVectorMap>();
    if (!sets) {
        return map;
    }
    DefinitionReading read(faults);
    for (std::size_t i = 0; i < sets->size(); ++i) {
        const js::Value& set = (*sets)[i];
        const std::string where = "multiplier set " + std::to_string(i);
        const std::string id = read.text(set, "id", where);
        auto list = std::make_shared<StringSymbolMultiplierVectorMap::Multipliers>();
        if (const js::Value* entries = read.list(set, "list", where, true)) {
            for (const js::Value& entry : *entries) {
                // A multiplier below 1 would lower or cancel the pay it multiplies.
                read.number(entry, "multiplier", where, {1, kMaxMultiplier});
                const std::string name = js::getString(entry, "symbol");
                const auto data = symbols.get(name);
                if (!data) {
                    faults.add(where + " names symbol " + DefinitionFaults::quote(name) +
                               ", which the symbol list lacks");
                    // Only this entry is dropped, as there is no index to store for it; the rest
                    // of the set is still read.
                    continue;
                }
                list->emplace_back(data->index, js::getInt32(entry, "multiplier"));
            }
        }
        // The set is stored even if entries were faulty or its list was missing, so a pay line
        // that names it does not add a misleading fault about an unknown set.
        map->put(id, std::move(list));
    }
    return map;
}

std::shared_ptr<IPayLine> PaylineFactory::createPayline(const std::string& kind, const js::Value& entry,
                                                        const StringSymbolDataMap& symbols,
                                                        const StringSymbolMultiplierVectorMap& multipliers,
                                                        DefinitionFaults& faults, const std::string& where) {
    // An unknown kind returns null without a fault; the caller has to notice the null and decide
    // what to report.
    if (kind != MULTIPLE_WILD_MULTIPLIER_PAY_LINE) {
        return nullptr;
    }
    DefinitionReading read(faults);
    std::vector<int32_t> positions = masksOfPositions(entry, symbols, faults, where, " position ");
    const js::Value* wilds = read.list(entry, "wildSymbols", where, true);
    const int32_t wildMask = maskOfNames(wilds, symbols, faults, where + " wildSymbols");
    const double winFactor = read.number(entry, "winFactor", where, {0, kMaxWinFactor});
    const std::string setId = read.text(entry, "multipliers", where);
    std::shared_ptr<StringSymbolMultiplierVectorMap::Multipliers> set = multipliers.get(setId);
    // This fault is raised only if the key holds a text. A missing key or one of another type is
    // left to read.text() above, which keeps one mistake from being reported as two.
    if (!set && js::isString(entry, "multipliers")) {
        faults.add(where + " names multiplier set " + DefinitionFaults::quote(setId) +
                   ", which the pay table lacks");
    }
    // The mask stays -1 when the rule has no respinSymbol. A name that the symbol list lacks gives
    // 0 and a fault instead, so the two cases remain distinct.
    int32_t respinMask = -1;
    if (const std::string respin = js::getString(entry, "respinSymbol"); !respin.empty()) {
        const js::Value name(respin);
        respinMask = maskOfNames(&name, symbols, faults, where + " respinSymbol");
    }
    return std::make_shared<MultipleWildMultiplierPayLine>(
        std::move(set), std::move(positions), wildMask, winFactor, js::getBool(entry, "multiplierValid"),
        js::getBool(entry, "respin"), respinMask, js::getInt32(entry, "id", -1),
        js::getBool(entry, "jackpot"), js::getBool(entry, "scatter"));
}

namespace {

// A scatter rule that names "MysteryWin" carries the draw in its "featureArgs": [max, values,
// weights, action, top-banner label, sound]. Anything the draw could not use safely is a fault.
void checkMysteryWinArgs(const js::Value* features, const js::Value* args, DefinitionFaults& faults,
                         const std::string& where) {
    // Elements that are not texts are passed over. A rule that does not name the draw returns
    // below with its arguments unchecked.
    const bool named = features && std::any_of(features->begin(), features->end(), [](const js::Value& name) {
                           return name.is_string() && name.get<std::string>() == MysteryWin::NAME;
                       });
    if (!named) {
        return;
    }
    const std::string at = where + " \"featureArgs\"";
    // The length is settled before any argument is taken by position. Arguments beyond ARG_COUNT
    // are accepted and not looked at.
    if (!args || args->size() < MysteryWin::ARG_COUNT) {
        faults.add(at + ": a rule naming \"MysteryWin\" needs " + std::to_string(MysteryWin::ARG_COUNT) +
                   " arguments (max, values, weights, action, label, sound), it has " +
                   std::to_string(args ? args->size() : 0));
        return;
    }
    DefinitionReading read(faults);
    const js::Value& max = (*args)[MysteryWin::MAX];
    // Something that is not a number goes in as NaN, which lies in no range, so one check covers
    // both a wrong type and a wrong size.
    read.within(max.is_number() ? max.get<double>() : std::nan(""), {0, 1.0e9}, at + " max");
    const js::Value& values = (*args)[MysteryWin::VALUES];
    const js::Value& weights = (*args)[MysteryWin::WEIGHTS];
    if (!values.is_array() || !weights.is_array()) {
        faults.add(at + ": the values and the weights must be lists");
        return;
    }
    // Neither count check returns, so lists of 21 values and 20 weights can have both their
    // mismatch and their length reported in one pass.
    if (values.size() != weights.size()) {
        faults.add(at + ": " + std::to_string(values.size()) + " values but " +
                   std::to_string(weights.size()) + " weights");
    }
    if (values.empty() || values.size() > MysteryWin::MAX_VALUES) {
        faults.add(at + ": " + std::to_string(values.size()) + " values, allowed are 1 to " +
                   std::to_string(MysteryWin::MAX_VALUES));
    }
    // Stops at the first bad entry of a list, so a long faulty list does not flood the report. A
    // fraction inside the range, such as 2.5, gets the whole-number fault alone; -1.5 fails the
    // range as well and gets both. NaN is kept out of the second message by isfinite().
    const auto wholes = [&](const js::Value& list, double top, const char* what) {
        for (const js::Value& v : list) {
            const double n = v.is_number() ? v.get<double>() : std::nan("");
            if (!read.within(n, {0, top}, at + " " + what) || std::trunc(n) != n) {
                if (std::isfinite(n) && std::trunc(n) != n) {
                    faults.add(at + ": " + what + " must be whole numbers");
                }
                return;
            }
        }
    };
    wholes(values, MysteryWin::MAX_VALUE, "values");
    wholes(weights, MysteryWin::MAX_WEIGHT, "weights");
    // The loop relies on the text arguments being the last ones, from ACTION up to ARG_COUNT.
    for (std::size_t i = MysteryWin::ACTION; i < MysteryWin::ARG_COUNT; ++i) {
        if (!(*args)[i].is_string()) {
            faults.add(at + ": argument " + std::to_string(i) + " (action, label, sound) must be a text");
        }
    }
}

}  // namespace

std::shared_ptr<Scatter> PaylineFactory::createScatter(const js::Value& entry,
                                                       const StringSymbolDataMap& symbols,
                                                       DefinitionFaults& faults, const std::string& where) {
    DefinitionReading read(faults);
    std::vector<int32_t> masks = masksOfPositions(entry, symbols, faults, where, " entry ");
    const double winFactor = read.number(entry, "winFactor", where, {0, kMaxWinFactor});
    Scatter::RowPatterns ignore;
    if (const js::Value* patterns = read.list(entry, "ignoreLines", where, false)) {
        for (const js::Value& pattern : *patterns) {
            if (!pattern.is_array()) {
                faults.add(where + ": an \"ignoreLines\" pattern is not a list");
                // The bad pattern is left out, so later patterns move up one place in `ignore`.
                continue;
            }
            ignore.push_back(read.wholeNumbers(pattern, where + " ignoreLines"));
        }
    }
    // The scatter gets its own copy of the list and so does not depend on the definition's JSON
    // staying in memory. An absent key gives null, not an empty list.
    auto copy = [&](const char* key) -> std::shared_ptr<const js::Value> {
        const js::Value* value = read.list(entry, key, where, false);
        return value ? std::make_shared<const js::Value>(*value) : nullptr;
    };
    auto features = copy("features");
    auto featureArgs = copy("featureArgs");
    // Checked before the construction below, whose std::move calls may leave both pointers null.
    checkMysteryWinArgs(features.get(), featureArgs.get(), faults, where);
    return std::make_shared<Scatter>(std::move(masks), winFactor, js::getBool(entry, "respin"),
                                     std::move(ignore), std::move(features), std::move(featureArgs));
}

}  // namespace velloran
