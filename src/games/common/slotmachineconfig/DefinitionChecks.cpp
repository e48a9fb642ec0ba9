/*
 * Tests a definition's tables against the number of reels and writes a readable line into the
 * caller's fault list for what does not fit. Four independent passes cover strips and weights, pay
 * and scatter rules, pay lines, and near-miss tables. Within a pass, a fault that would make
 * further indexing invalid ends the pass or skips that reel, while the other passes still run, so
 * one call can report faults from several areas. Nothing is returned: the caller learns the result
 * from the fault list.
 */
#include "games/common/slotmachineconfig/DefinitionChecks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"

namespace velloran {

namespace {

std::string num(std::size_t n) {
    return std::to_string(n);
}

void checkStrips(const ISlotMachineConfig& config, std::size_t reels, DefinitionFaults& faults) {
    const auto strips = config.reelLayouts();
    const auto weights = config.reelWeights();
    const auto symbols = config.symbols();
    // The loop below indexes both tables by reel number, so a missing table or a wrong outer size
    // has to end the pass here. Only the first of these three shape faults is reported.
    if (!strips || strips->size() != reels) {
        return faults.add("the game needs " + num(reels) + " reel strips, the definition has " +
                          num(strips ? strips->size() : 0));
    }
    if (!weights || weights->size() != reels) {
        return faults.add("the game needs stop weights for " + num(reels) + " reels, the definition has " +
                          num(weights ? weights->size() : 0));
    }
    if (!symbols) {
        return faults.add("the definition has no symbols");
    }
    for (std::size_t k = 0; k < reels; ++k) {
        const std::vector<int32_t>& strip = (*strips)[k];
        const std::vector<int32_t>& w = (*weights)[k];
        if (strip.empty() || strip.size() > DefinitionChecks::kMaxStripLength) {
            faults.add("reel " + num(k) + " has " + num(strip.size()) + " positions, allowed are 1 to " +
                       num(DefinitionChecks::kMaxStripLength));
            continue;
        }
        for (std::size_t p = 0; p < strip.size(); ++p) {
            if (!symbols->get(strip[p])) {
                // One unknown id is reported per reel and the search stops there, so a strip full
                // of bad ids does not flood the fault list. The weights of that reel are still
                // checked.
                faults.add("reel " + num(k) + " position " + num(p) + " holds symbol id " +
                           std::to_string(strip[p]) + ", which the game has no symbol for");
                break;
            }
        }
        if (w.size() != strip.size()) {
            faults.add("reel " + num(k) + " has " + num(strip.size()) + " positions but " + num(w.size()) +
                       " stop weights");
            continue;
        }
        // The sum is 64 bits wide because two weights near the int32 limit would already overflow
        // 32 bits. With at most 10000 positions the total stays near 2.1e13 at most, far inside
        // the range.
        int64_t sum = 0;
        bool negative = false;
        for (int32_t weight : w) {
            negative = negative || weight < 0;
            sum += weight;
        }
        // Negative weights are tested before the sum, since they can cancel out: 5 and -5 sum to
        // 0, but the negative weight is the fault to name.
        if (negative) {
            faults.add("reel " + num(k) + " has a negative stop weight");
        } else if (sum == 0) {
            faults.add("reel " + num(k) + ": its stop weights sum to 0, so no stop can be drawn");
        }
    }
}

void checkRules(const ISlotMachineConfig& config, std::size_t reels, DefinitionFaults& faults) {
    // A missing pay table is no fault here, and neither is a missing scatter table. Too many pay
    // rules end the whole pass, so the scatter table is then not looked at.
    if (const auto rules = config.payoutTable()) {
        if (rules->size() > DefinitionChecks::kMaxRules) {
            return faults.add("the pay table has " + num(rules->size()) + " rules, allowed are " +
                              num(DefinitionChecks::kMaxRules));
        }
        for (std::size_t i = 0; i < rules->size(); ++i) {
            const std::shared_ptr<IPayLine>& rule = (*rules)[i];
            if (!rule) {
                faults.add("pay rule " + num(i) + " is missing");
            } else if (rule->numSymbols() > static_cast<int32_t>(reels)) {
                faults.add("pay rule " + num(i) + " wants " + std::to_string(rule->numSymbols()) +
                           " symbols but a line has " + num(reels) + " cells");
            }
        }
    }
    if (const auto scatters = config.scatterTable()) {
        if (scatters->size() > DefinitionChecks::kMaxRules ||
            std::find(scatters->begin(), scatters->end(), nullptr) != scatters->end()) {
            return faults.add("the scatter table has missing rules or more than " +
                              num(DefinitionChecks::kMaxRules));
        }
    }
}

void checkPayLines(const ISlotMachineConfig& config, std::size_t reels, DefinitionFaults& faults) {
    const auto lines = config.payLines();
    if (!lines) {
        return faults.add("the five-reel game has no pay lines");
    }
    // An empty list of pay lines passes; only a missing list or one above the limit is refused.
    if (lines->size() > DefinitionChecks::kMaxPayLines) {
        return faults.add("the game has " + num(lines->size()) + " pay lines, allowed are " +
                          num(DefinitionChecks::kMaxPayLines));
    }
    for (std::size_t k = 0; k < lines->size(); ++k) {
        const std::vector<int32_t>& line = (*lines)[k];
        if (line.size() != reels) {
            faults.add("pay line " + num(k) + " has " + num(line.size()) + " rows, the game has " +
                       num(reels) + " reels");
        }
        // The rows are checked even when the line has the wrong length, so one line can give two
        // faults. Only its first row outside 0 to 2 is named.
        for (int32_t row : line) {
            if (row < 0 || row > 2) {
                faults.add("pay line " + num(k) + " names row " + std::to_string(row) +
                           ", pay lines run over rows 0 to 2");
                break;
            }
        }
    }
}

void checkNearMiss(const ISlotMachineConfig& config, std::size_t reels, DefinitionFaults& faults) {
    // With near misses switched off their tables are not examined, so they may be missing or
    // incomplete.
    if (!config.weighStops()) {
        return;
    }
    const auto groups = config.weighStopsSymbols();
    const auto combos = config.weighStopsSymbolCombos();
    const auto weights = config.weights();
    // Combinations and weights are parallel lists, entry c of one belonging to entry c of the
    // other, hence the equal sizes.
    if (!groups || !combos || !weights || combos->empty() || weights->size() != combos->size()) {
        return faults.add(
            "near misses are on but their groups, combinations or weights are missing or "
            "do not match");
    }
    for (const std::vector<int32_t>& group : *groups) {
        if (group.empty()) {
            return faults.add("a near-miss group is empty");
        }
    }
    for (std::size_t c = 0; c < combos->size(); ++c) {
        const std::vector<int32_t>& combo = (*combos)[c];
        if (combo.size() != reels) {
            return faults.add("near-miss combination " + num(c) + " has " + num(combo.size()) +
                              " entries, the game has " + num(reels) + " reels");
        }
        for (int32_t g : combo) {
            // Each entry is an index into the groups: with three groups 0 to 2 are valid. The sign
            // is tested before the cast, which would turn a negative value into a huge one.
            if (g < 0 || static_cast<std::size_t>(g) >= groups->size()) {
                return faults.add("near-miss combination " + num(c) + " names group " + std::to_string(g) +
                                  ", which does not exist");
            }
        }
        // Written as a negated comparison so that NaN is refused too: it compares false with
        // everything, and a plain test for less than 0 would let it through.
        if (!((*weights)[c] >= 0)) {
            return faults.add("near-miss weight " + num(c) + " is not a number of 0 or more");
        }
    }
    if (config.weightMax() < 0) {
        return faults.add("the near-miss draw has a negative maximum");
    }
}

}  // namespace

void DefinitionChecks::check(const ISlotMachineConfig& config, std::size_t reels, DefinitionFaults& faults) {
    checkStrips(config, reels, faults);
    checkRules(config, reels, faults);
    // Pay lines are required only of five-reel games; with another reel count the definition may
    // have none.
    if (reels == 5) {
        checkPayLines(config, reels, faults);
    }
    checkNearMiss(config, reels, faults);
}

}  // namespace velloran
