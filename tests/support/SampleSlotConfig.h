#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"

namespace velloran::test {

// A game definition a test writes as a record: the values and the parts stay open to the test,
// which sets them (or spoils one) before a game reads them. What it leaves unset is the record's
// neutral value.
class SampleSlotConfig : public DefinitionConfig {
public:
    // With nothing given: an empty pay table, for the test to fill.
    SampleSlotConfig() : SampleSlotConfig({.payoutTable = std::make_shared<PayLines>()}) {}
    explicit SampleSlotConfig(SlotMachineDefinition values, SlotMachineInstanceParts parts = {})
        : DefinitionConfig(std::move(values), std::move(parts)) {}

    SlotMachineDefinition& record() { return definition_; }
    SlotMachineInstanceParts& parts() { return parts_; }
};

// Symbol ids of the samples; each symbol's index is its id, so its mask is Symbol::getBitMask(id).
enum SampleSymbol : int32_t { CHERRY = 1, BAR = 2, SEVEN = 3, WILD = 4, STAR = 5, BLANK = 6 };

inline int32_t maskOf(int32_t id) {
    return Symbol::getBitMask(id);
}

inline std::shared_ptr<SymbolMap> sampleSymbols() {
    auto ids = std::make_shared<SymbolMap::Ids>();
    std::vector<std::shared_ptr<Symbol>> symbols;
    for (int32_t id = CHERRY; id <= BLANK; ++id) {
        ids->push_back(id);
        symbols.push_back(
            std::make_shared<Symbol>(100, 100, "export/symbols/s" + std::to_string(id), "reelSymbols", id));
    }
    return std::make_shared<SymbolMap>(ids, symbols);
}

inline std::shared_ptr<IPayLine> rule(
    std::vector<int32_t> entries, double factor, int32_t wild = 0,
    std::shared_ptr<MultipleWildMultiplierPayLine::Multipliers> multipliers = nullptr, bool jackpot = false,
    bool scatter = false) {
    return std::make_shared<MultipleWildMultiplierPayLine>(
        std::move(multipliers), std::move(entries), wild, factor, wild != 0, false, -1, -1, jackpot, scatter);
}

// Three reels, eight positions each, paid on the centre line; uneven weights so that the weight of
// position i sitting one place away matters.
inline std::shared_ptr<SampleSlotConfig> threeReelSample() {
    auto x2 = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>();
    x2->emplace_back(WILD, 2);
    const int32_t wild = maskOf(WILD);
    return std::make_shared<SampleSlotConfig>(SlotMachineDefinition{
        .payoutTable = std::make_shared<ISlotMachineConfig::PayLines>(ISlotMachineConfig::PayLines{
            rule({maskOf(WILD), maskOf(WILD), maskOf(WILD)}, 500, 0, nullptr, true),
            rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 50, wild, x2),
            rule({maskOf(BAR), maskOf(BAR), maskOf(BAR)}, 10, wild, x2),
            rule({maskOf(CHERRY), maskOf(CHERRY)}, 5), rule({maskOf(CHERRY)}, 1)}),
        .reelLayouts = std::make_shared<ISlotMachineConfig::Strips>(
            ISlotMachineConfig::Strips{{SEVEN, BLANK, BAR, BLANK, CHERRY, BLANK, WILD, BAR},
                                       {BAR, BLANK, SEVEN, CHERRY, BLANK, WILD, BLANK, BAR},
                                       {BLANK, SEVEN, BLANK, BAR, WILD, CHERRY, BAR, BLANK}}),
        .reelWeights = std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{
            {5, 1, 7, 2, 3, 9, 1, 4}, {2, 6, 1, 8, 3, 1, 5, 2}, {4, 4, 1, 6, 2, 9, 1, 3}}),
        .symbols = sampleSymbols(),
    });
}

// The 20 pay lines of the five-reel samples (row 0 to 2 of the three middle rows per reel).
inline std::shared_ptr<ISlotMachineConfig::IntLists> twentyPayLines() {
    return std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{
        {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
        {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}, {0, 1, 1, 1, 0},
        {2, 1, 1, 1, 2}, {1, 0, 1, 2, 1}, {1, 2, 1, 0, 1}, {0, 1, 0, 1, 0}, {2, 1, 2, 1, 2},
        {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 2, 0, 2, 0}, {2, 0, 2, 0, 2}, {0, 2, 2, 2, 0}});
}

// Five reels of seven positions, 20 pay lines, a scatter-flagged rule and a scatter table entry.
inline std::shared_ptr<SampleSlotConfig> fiveReelSample() {
    const int32_t wild = maskOf(WILD);
    return std::make_shared<SampleSlotConfig>(SlotMachineDefinition{
        .payoutTable = std::make_shared<ISlotMachineConfig::PayLines>(ISlotMachineConfig::PayLines{
            rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 20, wild),
            rule({maskOf(BAR) | maskOf(CHERRY), maskOf(BAR) | maskOf(CHERRY), maskOf(BAR) | maskOf(CHERRY)},
                 2, wild),
            rule({maskOf(STAR), maskOf(STAR), maskOf(STAR)}, 3, wild, nullptr, false, true)}),
        .scatterTable = std::make_shared<ISlotMachineConfig::Scatters>(
            ISlotMachineConfig::Scatters{std::make_shared<Scatter>(
                std::vector<int32_t>{maskOf(STAR), maskOf(STAR), maskOf(STAR)}, 5, false)}),
        .reelLayouts = std::make_shared<ISlotMachineConfig::Strips>(
            ISlotMachineConfig::Strips{{SEVEN, BLANK, BAR, STAR, CHERRY, WILD, BAR},
                                       {BAR, SEVEN, CHERRY, BLANK, WILD, STAR, BLANK},
                                       {BLANK, SEVEN, STAR, BAR, WILD, CHERRY, BAR},
                                       {CHERRY, BAR, BLANK, SEVEN, STAR, BLANK, WILD},
                                       {BAR, STAR, SEVEN, BLANK, CHERRY, BAR, WILD}}),
        .reelWeights = std::make_shared<ISlotMachineConfig::IntLists>(
            ISlotMachineConfig::IntLists{{3, 1, 4, 1, 5, 2, 6},
                                         {5, 3, 5, 8, 1, 2, 2},
                                         {7, 1, 8, 2, 8, 1, 3},
                                         {2, 7, 1, 8, 2, 8, 1},
                                         {1, 4, 1, 4, 2, 1, 3}}),
        .symbols = sampleSymbols(),
        .payLines = twentyPayLines(),
    });
}

}  // namespace velloran::test
