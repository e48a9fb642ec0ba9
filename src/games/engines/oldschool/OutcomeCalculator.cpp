/*
 * Turns reel weights and the definition's tables into the pay of one spin. evaluateOutcome drives
 * it: drawStops fills the stops list, calculateOutcome builds the matrix on those stops, passes it
 * through the features and pays lines before scatters, then the features add their pay and the
 * near-miss gate may move the stops and calculate again. The steps share the stops list, the
 * current matrix and winFactor_, which starts from 0 in every calculateOutcome. Cells, masks and
 * records are buffers refilled in place, so results last only until the next calculation.
 */
#include "games/engines/oldschool/OutcomeCalculator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/Util.h"
#include "games/common/IFeature.h"
#include "games/common/NearMissGate.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/WinningPayline.h"
#include "games/common/reels/ReelMatrix.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"

namespace velloran {

// Holds shared ownership of each table, so pointers and aliases into them stay valid as long as
// the calculator lives. Several tables may be null, and the code that uses those tests for it
// first.
struct OutcomeCalculator::Tables {
    explicit Tables(const ISlotMachineConfig& c)
        : strips(c.reelLayouts()),
          reelWeights(c.reelWeights()),
          symbols(c.symbols()),
          rules(c.payoutTable()),
          scatters(c.scatterTable()),
          payLines(c.payLines()),
          features(c.features()),
          groups(c.weighStopsSymbols()),
          combos(c.weighStopsSymbolCombos()),
          comboWeights(c.weights()),
          forbidden(c.forbiddenWeighSymbols()) {
        // A scatter-flagged rule never pays in the line pass and any other never in the scatter
        // pass along lines, so each pass tries only its own rules, in the table's order.
        if (rules) {
            for (const std::shared_ptr<IPayLine>& rule : *rules) {
                (rule->isScatter() ? scatterRules : lineRules).push_back({rule, rule->lineFilter()});
            }
        }
    }

    std::shared_ptr<const ISlotMachineConfig::Strips> strips;
    std::shared_ptr<const ISlotMachineConfig::IntLists> reelWeights;
    std::shared_ptr<const SymbolMap> symbols;
    std::shared_ptr<const ISlotMachineConfig::PayLines> rules;
    std::shared_ptr<const ISlotMachineConfig::Scatters> scatters;
    std::shared_ptr<const ISlotMachineConfig::IntLists> payLines;
    std::shared_ptr<const ISlotMachineConfig::Features> features;
    std::shared_ptr<const ISlotMachineConfig::IntLists> groups;
    std::shared_ptr<const ISlotMachineConfig::IntLists> combos;
    std::shared_ptr<const ISlotMachineConfig::Numbers> comboWeights;
    std::shared_ptr<const ISlotMachineConfig::Ints> forbidden;
    // The five-reel passes' rules, split from `rules` keeping their order, each with the filter
    // that spares asking it about a line it cannot pay on (most lines of most spins).
    struct Rule {
        std::shared_ptr<IPayLine> rule;
        LineFilter filter;
    };
    std::vector<Rule> lineRules;
    std::vector<Rule> scatterRules;
};

// The only way to get a calculator, as the constructor is private. The constructor and the spin
// code index the tables without range tests of their own, so the checks have to run before the
// object exists. With several faults, only the first is reported.
pf::core::Result<std::unique_ptr<OutcomeCalculator>> OutcomeCalculator::create(
    std::shared_ptr<const ISlotMachineConfig> config, Reels reels, pf::core::Random* random) {
    using R = pf::core::Result<std::unique_ptr<OutcomeCalculator>>;
    if (!config) {
        return R::failure("no game definition");
    }
    DefinitionFaults faults;
    DefinitionChecks::check(*config, static_cast<std::size_t>(reels), faults);
    if (!faults.empty()) {
        return R::failure("game definition refused: " + faults.lines().front());
    }
    return std::unique_ptr<OutcomeCalculator>(new OutcomeCalculator(std::move(config), reels, random));
}

// The member order in the class matters here: t_ reads *config_, and the lists sized by reelCount_
// need it set first. All stops start at 0, and no reel is forced or locked.
OutcomeCalculator::OutcomeCalculator(std::shared_ptr<const ISlotMachineConfig> config, Reels reels,
                                     pf::core::Random* random)
    : config_(std::move(config)),
      t_(std::make_unique<const Tables>(*config_)),
      reels_(reels),
      reelCount_(static_cast<std::size_t>(reels)),
      random_(random),
      overrides_(reelCount_, -1),
      stops_(std::make_shared<Stops>(reelCount_, 0)),
      winningPayLines_(std::make_shared<WinningPaylineList>()),
      locked_(reelCount_, false) {
    // The sums are kept in 64 bits, so adding up many large 32-bit weights does not overflow.
    for (const std::vector<int32_t>& w : *t_->reelWeights) {
        int64_t sum = 0;
        for (int32_t weight : w) {
            sum += weight;
        }
        weightSums_.push_back(sum);
    }
    baseMatrix_ = std::make_shared<ReelMatrix>(stops_, t_->strips, kRowCount, t_->symbols);
    matrix_ = baseMatrix_;
    // Only five reels use pay lines. On three reels these lists stay empty and the pay goes
    // through centre_ alone.
    if (reels_ == Reels::Five) {
        const auto& lines = t_->payLines;
        payLineCells_.resize(lines->size());
        payLineMasks_.resize(lines->size() * reelCount_);
        for (std::size_t k = 0; k < lines->size(); ++k) {
            // Aliases into the definition's own list: the records name the pay line without a copy.
            payLineRows_.emplace_back(lines, &(*lines)[k]);
        }
    }
    // Both passes may pay on every pay line.
    winningPayLines_->reserve(2 * payLineCells_.size(), reelCount_);
    for (std::vector<int32_t>* positions :
         {&outcome_.winningPositions, &scratch_.winningPositions, &winningPositions_}) {
        positions->reserve(reelCount_);
    }
    scatterOutcome_.winningPositions.reserve(reelCount_);
    scatterWinningPositions_.reserve(reelCount_);
    saved_.reserve(reelCount_);
    // Sized for the longest strip a definition may have, so collecting near-miss candidates does
    // not grow it.
    candidates_.reserve(kMaxStripLength);
    if (const auto& groups = t_->groups) {
        picks_.resize(groups->size());
    }
    // Sets linked_ to the base matrix, so calculateOutcome links again only when the matrix it
    // ends up with is a different one.
    link();
}

OutcomeCalculator::~OutcomeCalculator() = default;

void OutcomeCalculator::setSignals(std::shared_ptr<SlotMachineSignals> hub) {
    hub_ = std::move(hub);
}

// The stop takes effect at the next drawStops, not on the stops already drawn. A reel number past
// the last reel is ignored.
void OutcomeCalculator::overrideReelStop(std::size_t reel, int32_t stop) {
    if (reel < overrides_.size()) {
        overrides_[reel] = stop;
    }
}

// The given source is not owned, so it has to outlive the calculator.
pf::core::Random& OutcomeCalculator::random() const {
    return random_ != nullptr ? *random_ : pf::core::Random::instance();
}

double OutcomeCalculator::randomNumber(double min, double max) const {
    return Util::randomNumber(random(), min, max);
}

// Points the line cells at the matrix being evaluated; again only when a feature hands back
// another matrix.
void OutcomeCalculator::link() {
    ReelMatrix& m = *matrix_;
    linked_ = matrix_.get();
    centre_.assign(reelCount_, nullptr);
    // A feature's matrix may have fewer reels than the game. The centre cells of the reels it
    // lacks stay null, and the pay lines are cut to the reels it has.
    const std::size_t reels = std::min(reelCount_, m.reelCount());
    for (std::size_t k = 0; k < reels; ++k) {
        centre_[k] = &m.cell(k, 2);
    }
    if (reels_ == Reels::Five) {
        const auto& lines = t_->payLines;
        for (std::size_t k = 0; k < payLineCells_.size(); ++k) {
            payLineCells_[k].resize(reels);
            for (std::size_t r = 0; r < reels; ++r) {
                // Pay-line rows count from one row below the matrix's first, hence the + 1: a
                // pay-line row of 1 is matrix row 2, the same row that centre_ uses.
                payLineCells_[k][r] = &m.cell(r, static_cast<std::size_t>((*lines)[k][r] + 1));
            }
        }
    }
}

// Walks the running sum until it exceeds r. With weights 2, 1, 3 the sum is 6 and r lies in 0 to
// 5: 0 or 1 gives stop 1, 2 gives stop 2, and 3 to 5 reach the last weight, which wraps to stop 0.
// The comparison is strict, so a weight of 0 is never chosen.
int32_t OutcomeCalculator::drawStop(std::size_t reel) {
    const std::vector<int32_t>& weights = (*t_->reelWeights)[reel];
    const int64_t sum = weightSums_[reel];
    const double r = randomNumber(0, static_cast<double>(sum - 1));
    int64_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (r < static_cast<double>(running)) {
            return i + 1 == weights.size() ? 0 : static_cast<int32_t>(i + 1);
        }
    }
    return -1;  // only for a zero weight sum, which create() refuses
}

// A list shorter than the reel count leaves the remaining reels unlocked. The locks are remembered
// in locked_ because weighStops needs them later in the same spin.
void OutcomeCalculator::drawStops(const std::vector<bool>& locked) {
    Stops& stops = *stops_;
    locked_.assign(reelCount_, false);
    for (std::size_t k = 0; k < reelCount_; ++k) {
        if (k < locked.size() && locked[k]) {
            locked_[k] = true;
            continue;
        }
        // Drawn even when a forced stop replaces it, so forcing a reel does not shift the random
        // numbers the later reels get. A locked reel takes no number at all.
        const int32_t drawn = drawStop(k);
        stops[k] = overrides_[k] != -1 ? overrides_[k] : drawn;
    }
}

// Can run up to three times in one spin: for the drawn stops, inside weighStops, and again at the
// end of nearMissGate. A feature's calculateOutcome is therefore called just as often, and so is
// the pay-line dispatch on five reels.
void OutcomeCalculator::calculateOutcome() {
    // A fresh matrix on the engine's stops list, as if made anew (a feature may have moved the
    // matrix to a list of its own last time).
    baseMatrix_->updateReelStops(stops_);
    matrix_ = baseMatrix_;
    if (const auto& features = t_->features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            if (feature) {
                // Each feature gets the matrix the previous one left. A null answer means no
                // change.
                if (auto answer = feature->calculateOutcome(matrix_)) {
                    matrix_ = std::move(answer);
                }
            }
        }
    }
    if (matrix_.get() != linked_) {
        link();
    }
    // The scatter records are refilled before they are flagged again, so only the flags go back.
    winningPositions_.clear();
    payline_.reset();
    hasScatterPositions_ = false;
    hasScatterOutcome_ = false;
    winFactor_ = 0;
    if (reels_ == Reels::Three) {
        payCentreLine();
    } else {
        // Lines are paid before scatters because payScatters compares its pay with the line pay
        // already in winFactor_.
        payPayLines();
    }
    payScatters();
}

// Tries the whole payout table in order, scatter-flagged rules included, since the split lists
// serve only the five-reel passes. If three rules would pay 0, 10 and 50, the result is 10 and the
// third is not tried, so the table's order decides the pay.
void OutcomeCalculator::payCentreLine() {
    const auto& rules = t_->rules;
    if (!rules || rules->empty()) {
        outcome_.reset();
        return;
    }
    // Each rule resets the outcome before it writes it.
    // The first paying rule wins; the outcome is the result of the last rule tried.
    for (const std::shared_ptr<IPayLine>& rule : *rules) {
        rule->evaluateLine(centre_, outcome_);
        if (outcome_.winFactor > 0) {
            winFactor_ = outcome_.winFactor;
            winningPositions_ = outcome_.winningPositions;
            payline_ = rule;
            break;
        }
    }
}

void OutcomeCalculator::payPayLines() {
    // Only the pay and the jackpot of the five-reel outcome are ever written.
    outcome_.winFactor = 0;
    // Has to hold a value before the passes run, because the line pass dereferences it. Once a
    // line sets it to true, later lines leave it alone.
    outcome_.jackpot = false;
    WinningPaylineList& paying = *winningPayLines_;
    paying.clear();
    // The masks of every pay line's cells, read once for both passes.
    for (std::size_t k = 0; k < payLineCells_.size(); ++k) {
        const std::vector<ReelCell*>& cells = payLineCells_[k];
        int32_t* masks = &payLineMasks_[k * reelCount_];
        for (std::size_t r = 0; r < cells.size(); ++r) {
            masks[r] = cells[r]->mask();
        }
    }
    const auto pass = [&](const std::vector<Tables::Rule>& rules, bool linePass) {
        if (rules.empty()) {
            return;
        }
        for (std::size_t k = 0; k < payLineCells_.size(); ++k) {
            const ReelLine cells = payLineCells_[k];
            const std::span<const int32_t> masks(&payLineMasks_[k * reelCount_], cells.size());
            // The first paying rule wins the line.
            for (const auto& [rule, filter] : rules) {
                if (!filter.passes(masks)) {
                    continue;
                }
                if (linePass) {
                    rule->evaluateLine(cells, scratch_);
                } else {
                    rule->evaluateScatter(cells, scratch_);
                }
                if (scratch_.winFactor > 0) {
                    winFactor_ += scratch_.winFactor;
                    outcome_.winFactor = winFactor_;
                    WinningPayline& record = paying.append();
                    record.paylineIndex = static_cast<int32_t>(k);
                    record.payline = rule;
                    record.winningPositions = scratch_.winningPositions;
                    record.winFactor = scratch_.winFactor;
                    record.paylinePositions = payLineRows_[k];
                    // Only the line pass names the jackpot.
                    if (linePass && !*outcome_.jackpot) {
                        outcome_.jackpot = scratch_.jackpot.value_or(false);
                    }
                    break;
                }
            }
        }
    };
    pass(t_->lineRules, true);
    pass(t_->scatterRules, false);
    // Dispatched on losing results too, with an empty list. It comes before payScatters, which may
    // still clear this same list when a scatter replaces the line pay.
    if (hub_) {
        hub_->setWinnningPayLines.dispatch(winningPayLines_);
    }
}

// The first scatter that hits ends the search, even if its pay is then not used. With a line pay
// of 5 and a scatter pay of 10, the result is 15 when wins combine and 10 when they do not.
// Without combining, equal pays keep the line win, as the scatter must be strictly higher.
void OutcomeCalculator::payScatters() {
    const auto& scatters = t_->scatters;
    if (!scatters) {
        return;
    }
    const double linePay = winFactor_;
    for (const std::shared_ptr<Scatter>& scatter : *scatters) {
        scatter->evaluate(matrix_->getMatrix(), scatterOutcome_);
        // Set before the hit test, so scatterOutcome() also returns a miss: the result of the last
        // scatter tried.
        hasScatterOutcome_ = true;
        if (!scatterOutcome_.hit) {
            continue;
        }
        if (config_->combineLineAndScatterWins()) {
            winFactor_ += scatterOutcome_.winFactor;
            scatterWinningPositions_ = scatterOutcome_.winningPositions;
            hasScatterPositions_ = true;
        } else if (linePay < scatterOutcome_.winFactor) {
            // The scatter replaces the line pay; the hit stays in scatterOutcome either way.
            winFactor_ = scatterOutcome_.winFactor;
            winningPositions_.clear();
            payline_.reset();
            winningPayLines_->clear();
            scatterWinningPositions_ = scatterOutcome_.winningPositions;
            hasScatterPositions_ = true;
        }
        break;
    }
}

// The features' pay has to be added before the gate, so that a spin paid only by a feature does
// not count as lost. The gate may recalculate winFactor_, which is why the member is returned and
// not an earlier copy.
double OutcomeCalculator::evaluateOutcome(const std::vector<bool>& locked) {
    drawStops(locked);
    calculateOutcome();
    const ISlotMachineConfig::Features* features = t_->features.get();
    winFactor_ += NearMissGate::featuresPay(features, outcome_, scatterOutcome(), winningPositions_,
                                            scatterWinningPositions(), payline_.get());
    nearMissGate(winFactor_, NearMissGate::featuresAllow(features, getLine()));
    return winFactor_;
}

bool OutcomeCalculator::nearMissGate(double winFactor, bool allowed) {
    if (!NearMissGate::nearMissDue(*config_, winFactor, allowed, random())) {
        return false;
    }
    weighStops();
    // Needed whether or not the near miss stood: a rejected one puts the stops back but leaves the
    // pay and win records of the rejected stops behind.
    calculateOutcome();
    return true;
}

// Writes into the existing list instead of replacing it, because that object is shared with the
// reels view and the base matrix.
void OutcomeCalculator::restore() {
    std::copy(saved_.begin(), saved_.end(), stops_->begin());
}

// Picks one symbol from each group, then one weighted combination that names a group for each
// reel, then a strip position showing that reel's symbol. With picks 7 and 4, the combination 0,
// 0, 1 asks for symbols 7, 7, 4; reels that name the same group get the same symbol.
bool OutcomeCalculator::weighStops() {
    const auto& groups = t_->groups;
    const auto& combos = t_->combos;
    const auto& weights = t_->comboWeights;
    const auto& forbidden = t_->forbidden;
    const auto& strips = t_->strips;
    if (!groups || !combos || !weights || combos->empty()) {
        return false;
    }
    double total = 0;
    for (double w : *weights) {
        total += w;
    }
    for (std::size_t g = 0; g < groups->size(); ++g) {
        const std::vector<int32_t>& group = (*groups)[g];
        picks_[g] = group[static_cast<std::size_t>(randomNumber(0, static_cast<double>(group.size()) - 1))];
    }
    // A value on a boundary goes to the earlier combination; combination 0 is the fallback.
    const double r = randomNumber(0, total);
    std::size_t chosen = 0;
    double running = 0;
    for (std::size_t c = 0; c < combos->size(); ++c) {
        running += (*weights)[c];
        if (r <= running) {
            chosen = c;
            break;
        }
    }
    const std::vector<int32_t>& combo = (*combos)[chosen];
    const auto isForbidden = [&](int32_t id) {
        return forbidden && std::find(forbidden->begin(), forbidden->end(), id) != forbidden->end();
    };
    // Saved before the first reel changes, since a later reel without candidates has to undo the
    // earlier ones.
    saved_.assign(stops_->begin(), stops_->end());
    for (std::size_t k = 0; k < reelCount_; ++k) {
        // A locked reel stands still on screen, so it keeps the stop it shows.
        if (locked_[k]) {
            // Only locks are respected here; a reel with a forced stop can still be moved.
            continue;
        }
        const int32_t wanted = picks_[static_cast<std::size_t>(combo[k])];
        const std::vector<int32_t>& strip = (*strips)[k];
        candidates_.clear();
        // The neighbour beyond either end of the strip counts as allowed: no wrap here.
        for (std::size_t p = 0; p < strip.size(); ++p) {
            // Keeps positions of the wanted symbol with no forbidden symbol directly beside them.
            // On the strip 7, 3, 9, 7, 5 with 7 wanted and 9 forbidden, position 0 qualifies and
            // position 3 does not, because 9 precedes it.
            if (strip[p] == wanted && (p == 0 || !isForbidden(strip[p - 1])) &&
                (p + 1 == strip.size() || !isForbidden(strip[p + 1]))) {
                candidates_.push_back(static_cast<int32_t>(p));
            }
        }
        if (candidates_.empty()) {
            restore();
            return false;
        }
        (*stops_)[k] = candidates_[static_cast<std::size_t>(
            randomNumber(0, static_cast<double>(candidates_.size()) - 1))];
    }
    // The new stops could form a win by themselves or through a feature's rewrite, so they are
    // evaluated in full before they are accepted.
    calculateOutcome();
    if (winFactor_ > 0) {
        restore();
        return false;
    }
    return true;
}

}  // namespace velloran
