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
#include "games/common/slotmachineconfig/DefaultConfig.h"

namespace velloran::test {

// A game definition whose pay, strip and near-miss values are plain members, for tests and
// benchmarks of the outcome arithmetic. Everything else is DefaultConfig's.
class SampleSlotConfig : public DefaultConfig {
public:
    std::shared_ptr<const PayLines> payoutTable() const override { return rules; }
    std::shared_ptr<const Scatters> scatterTable() const override { return scatters; }
    bool combineLineAndScatterWins() const override { return combine; }
    std::shared_ptr<const Strips> reelLayouts() const override { return strips; }
    std::shared_ptr<const IntLists> reelWeights() const override { return reelWeightLists; }
    std::shared_ptr<const SymbolMap> symbols() const override { return symbolMap; }
    bool weighStops() const override { return weigh; }
    int32_t weightMax() const override { return weighMax; }
    int32_t weightFactorLimit() const override { return weighLimit; }
    std::shared_ptr<const IntLists> weighStopsSymbols() const override { return groups; }
    std::shared_ptr<const IntLists> weighStopsSymbolCombos() const override { return combos; }
    std::shared_ptr<const Numbers> weights() const override { return comboWeights; }
    std::shared_ptr<const Ints> forbiddenWeighSymbols() const override { return forbidden; }
    std::shared_ptr<const IntLists> payLines() const override { return lines; }
    std::shared_ptr<const Features> features() const override { return featureList; }

    std::shared_ptr<PayLines> rules = std::make_shared<PayLines>();
    std::shared_ptr<Scatters> scatters;
    bool combine = true;
    std::shared_ptr<Strips> strips;
    std::shared_ptr<IntLists> reelWeightLists;
    std::shared_ptr<SymbolMap> symbolMap;
    bool weigh = false;
    int32_t weighMax = 0;
    int32_t weighLimit = 0;
    std::shared_ptr<IntLists> groups;
    std::shared_ptr<IntLists> combos;
    std::shared_ptr<Numbers> comboWeights;
    std::shared_ptr<Ints> forbidden;
    std::shared_ptr<IntLists> lines;
    std::shared_ptr<Features> featureList;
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
    auto c = std::make_shared<SampleSlotConfig>();
    c->symbolMap = sampleSymbols();
    c->strips = std::make_shared<ISlotMachineConfig::Strips>(
        ISlotMachineConfig::Strips{{SEVEN, BLANK, BAR, BLANK, CHERRY, BLANK, WILD, BAR},
                                   {BAR, BLANK, SEVEN, CHERRY, BLANK, WILD, BLANK, BAR},
                                   {BLANK, SEVEN, BLANK, BAR, WILD, CHERRY, BAR, BLANK}});
    c->reelWeightLists = std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{
        {5, 1, 7, 2, 3, 9, 1, 4}, {2, 6, 1, 8, 3, 1, 5, 2}, {4, 4, 1, 6, 2, 9, 1, 3}});
    auto x2 = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>();
    x2->emplace_back(WILD, 2);
    const int32_t wild = maskOf(WILD);
    *c->rules = {rule({maskOf(WILD), maskOf(WILD), maskOf(WILD)}, 500, 0, nullptr, true),
                 rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 50, wild, x2),
                 rule({maskOf(BAR), maskOf(BAR), maskOf(BAR)}, 10, wild, x2),
                 rule({maskOf(CHERRY), maskOf(CHERRY)}, 5), rule({maskOf(CHERRY)}, 1)};
    return c;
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
    auto c = std::make_shared<SampleSlotConfig>();
    c->symbolMap = sampleSymbols();
    c->strips = std::make_shared<ISlotMachineConfig::Strips>(
        ISlotMachineConfig::Strips{{SEVEN, BLANK, BAR, STAR, CHERRY, WILD, BAR},
                                   {BAR, SEVEN, CHERRY, BLANK, WILD, STAR, BLANK},
                                   {BLANK, SEVEN, STAR, BAR, WILD, CHERRY, BAR},
                                   {CHERRY, BAR, BLANK, SEVEN, STAR, BLANK, WILD},
                                   {BAR, STAR, SEVEN, BLANK, CHERRY, BAR, WILD}});
    c->reelWeightLists =
        std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{{3, 1, 4, 1, 5, 2, 6},
                                                                                    {5, 3, 5, 8, 1, 2, 2},
                                                                                    {7, 1, 8, 2, 8, 1, 3},
                                                                                    {2, 7, 1, 8, 2, 8, 1},
                                                                                    {1, 4, 1, 4, 2, 1, 3}});
    c->lines = twentyPayLines();
    const int32_t wild = maskOf(WILD);
    *c->rules = {
        rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 20, wild),
        rule({maskOf(BAR) | maskOf(CHERRY), maskOf(BAR) | maskOf(CHERRY), maskOf(BAR) | maskOf(CHERRY)}, 2,
             wild),
        rule({maskOf(STAR), maskOf(STAR), maskOf(STAR)}, 3, wild, nullptr, false, true)};
    c->scatters = std::make_shared<ISlotMachineConfig::Scatters>();
    c->scatters->push_back(
        std::make_shared<Scatter>(std::vector<int32_t>{maskOf(STAR), maskOf(STAR), maskOf(STAR)}, 5, false));
    return c;
}

}  // namespace velloran::test
