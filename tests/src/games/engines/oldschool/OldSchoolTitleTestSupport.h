#pragma once

// What the tests of the built-in titles on the old-school engine share: a fixture over a title's
// definition and the engine's outcome unit (pays, bands, stop weights, near misses, the long-run
// return by enumeration and by seeded spins), the rows of a centre-line table, checks of a
// definition's sounds, near misses and registration, and a fixture of the title itself on the
// offscreen stage. Each title's test keeps its own symbol ids, cases and expected figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "common/GameConfig.h"
#include "common/NumberFormatUtil.h"
#include "games/BuiltInGames.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/OutcomeCalculator.h"
#include "platform/core/Random.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {

// A row of a centre-line table: the ids of the line, the factor it pays, and the band that shows
// it (none when the factor is 0).
struct LineCase {
    const char* name;
    std::vector<int32_t> line;
    double factor;
    const char* action;  // "" for no win
    double shownFor;
    double doneAfter;
    const char* sound = nullptr;  // the band's sound; none: named as the action
    bool respin = false;          // whether the line grants a respin
};

inline void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// A title's definition evaluated by the engine's outcome unit, without a stage: `Reels` reels of
// `Stops` stops each, drawn from a seeded source unless a test scripts the draws.
template <class Config, int Reels = 3, int Stops = 30>
class TitleOutcomeTest : public ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        make(&seeded);
    }

    void make(pf::core::Random* source) {
        auto made = OutcomeCalculator::create(
            config, Reels == 5 ? OutcomeCalculator::Reels::Five : OutcomeCalculator::Reels::Three, source);
        ASSERT_TRUE(made) << made.error();
        unit = std::move(*made);
    }
    // A unit whose draws are these values, in turn, then 0.
    void makeScripted(std::vector<double> draws) {
        auto next = std::make_unique<ScriptedRandom>(std::move(draws));
        make(next.get());
        scripted = std::move(next);
    }

    // The first stop of the reel's strip that holds the id; -1 when none does.
    int32_t stopOf(int reel, int32_t id) const {
        const auto& strip = (*config->reelLayouts())[static_cast<std::size_t>(reel)];
        const auto at = std::find(strip.begin(), strip.end(), id);
        return at == strip.end() ? -1 : static_cast<int32_t>(at - strip.begin());
    }
    // The stops that put these ids on the centre line, one a reel.
    std::vector<int32_t> stopsOfLine(const std::vector<int32_t>& ids) const {
        std::vector<int32_t> stops;
        for (int r = 0; r < Reels; ++r) {
            stops.push_back(stopOf(r, ids[static_cast<std::size_t>(r)]));
            EXPECT_GE(stops.back(), 0)
                << "reel " << r << " has no symbol " << ids[static_cast<std::size_t>(r)];
        }
        return stops;
    }

    int32_t idAt(int reel, int32_t stop) const {
        return (*config->reelLayouts())[static_cast<std::size_t>(reel)][static_cast<std::size_t>(stop)];
    }

    // The pay of the centre line of these stops, through the features' evaluation as a spin has it.
    double payOfStops(const std::vector<int32_t>& stops) {
        for (int r = 0; r < Reels; ++r) {
            unit->overrideReelStop(static_cast<std::size_t>(r), stops[static_cast<std::size_t>(r)]);
        }
        unit->drawStops();
        unit->calculateOutcome();
        return unit->winFactor();
    }
    double payOfLine(const std::vector<int32_t>& ids) { return payOfStops(stopsOfLine(ids)); }

    // The first band of the definition that holds the factor.
    std::shared_ptr<WinAction> band(double factor) const {
        for (const auto& action : *config->winActions()) {
            if (action->contains(factor)) {
                return action;
            }
        }
        return nullptr;
    }

    // The row's line pays its factor, grants a respin or not as the row says, and falls in the band
    // the row names (in none for a factor of 0).
    void expectLinePaysInItsBand(const LineCase& c) {
        EXPECT_DOUBLE_EQ(payOfLine(c.line), c.factor);
        EXPECT_EQ(unit->outcome().respin, c.respin);
        const auto action = band(c.factor);
        if (c.factor == 0) {
            EXPECT_EQ(action, nullptr);
            return;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->action(), c.action);
        EXPECT_EQ(action->sound(), c.sound ? c.sound : c.action);
        EXPECT_DOUBLE_EQ(action->winAmountTime(), c.shownFor);
        EXPECT_DOUBLE_EQ(action->completeDelay(), c.doneAfter);
    }

    // The weight with which stop s is drawn: entry s - 1 (the last entry for stop 0).
    int32_t weightOfStop(int reel, int32_t stop) const {
        const auto& weights = (*config->reelWeights())[static_cast<std::size_t>(reel)];
        return weights[static_cast<std::size_t>((stop + Stops - 1) % Stops)];
    }

    // How often each id lands on the reel when every draw r / n (r from 0 to n - 1, taken at the
    // middle of its step) is made once: the engine's own draw.
    std::map<int32_t, int32_t> landings(int reel, int n) {
        std::vector<double> draws;
        for (int r = 0; r < n; ++r) {
            draws.push_back((r + 0.5) / n);
        }
        makeScripted(std::move(draws));
        std::map<int32_t, int32_t> landed;
        for (int r = 0; r < n; ++r) {
            ++landed[idAt(reel, unit->drawStop(static_cast<std::size_t>(reel)))];
        }
        return landed;
    }

    // One spin forced onto these stops, the draws scripted (the reels' own, the gate's, then the
    // weighing's): it pays nothing, and the answer is whether the near miss moved the stops.
    bool nearMissMoves(const std::vector<int32_t>& stops, std::vector<double> draws) {
        makeScripted(std::move(draws));
        for (int r = 0; r < Reels; ++r) {
            unit->overrideReelStop(static_cast<std::size_t>(r), stops[static_cast<std::size_t>(r)]);
        }
        EXPECT_DOUBLE_EQ(unit->evaluateOutcome(), 0);
        return *unit->reelStops() != stops;
    }

    // `tries` seeded spins, each weighed into a near miss that must stand and pay nothing; `each`
    // sees the ids of each line shown and whether it is one of the definition's combinations, and
    // `seen` counts the lines each combination matches.
    void weighNearMisses(int tries, std::vector<int>& seen,
                         const std::function<void(const std::vector<int32_t>& line, bool matched)>& each) {
        const auto& groups = *config->weighStopsSymbols();
        const auto& combos = *config->weighStopsSymbolCombos();
        seen.assign(combos.size(), 0);
        for (int i = 0; i < tries; ++i) {
            unit->drawStops();
            ASSERT_TRUE(unit->weighStops()) << "spin " << i;
            EXPECT_DOUBLE_EQ(unit->winFactor(), 0);
            std::vector<int32_t> line;
            for (int r = 0; r < Reels; ++r) {
                line.push_back(idAt(r, (*unit->reelStops())[static_cast<std::size_t>(r)]));
            }
            bool matched = false;
            for (std::size_t c = 0; c < combos.size(); ++c) {
                bool all = true;
                for (int r = 0; r < Reels; ++r) {
                    const auto& group =
                        groups[static_cast<std::size_t>(combos[c][static_cast<std::size_t>(r)])];
                    all =
                        all && std::count(group.begin(), group.end(), line[static_cast<std::size_t>(r)]) > 0;
                }
                if (all) {
                    ++seen[c];
                    matched = true;
                }
            }
            each(line, matched);
        }
    }

    // Sums over every combination of stops, each weighted by its draw (the product of the reels'
    // stop weights, divided by `divisor`), through the same evaluation as a spin.
    struct Enumeration {
        double total = 0;    // the weights
        double sum = 0;      // weight x factor
        double squares = 0;  // weight x factor squared
        double wins = 0;     // the weights of the combinations that pay
        double respins = 0;  // the weights of those that grant a respin
    };
    Enumeration enumerate(double divisor = 1) {
        Enumeration e;
        std::vector<int32_t> stops(Reels, 0);
        for (;;) {
            double w = static_cast<double>(weightOfStop(0, stops[0]));
            for (int r = 1; r < Reels; ++r) {
                w *= weightOfStop(r, stops[static_cast<std::size_t>(r)]);
            }
            w /= divisor;
            const double f = payOfStops(stops);
            e.sum += w * f;
            e.squares += w * f * f;
            e.total += w;
            e.wins += f > 0 ? w : 0;
            e.respins += unit->outcome().respin ? w : 0;
            int r = Reels - 1;  // the last reel turns fastest
            while (r >= 0 && ++stops[static_cast<std::size_t>(r)] == Stops) {
                stops[static_cast<std::size_t>(r)] = 0;
                --r;
            }
            if (r < 0) {
                return e;
            }
        }
    }

    // `spins` seeded spins with no stop forced, near-miss gate included; a spin after one that
    // granted a respin is that respin (free), every other one is paid.
    struct Simulation {
        double won = 0;
        int hits = 0;
        int respins = 0;
        int paid = 0;
    };
    Simulation simulate(int spins) {
        for (int r = 0; r < Reels; ++r) {
            unit->overrideReelStop(static_cast<std::size_t>(r), -1);
        }
        Simulation s;
        bool free = false;
        for (int i = 0; i < spins; ++i) {
            if (!free) {
                ++s.paid;
            }
            const double f = unit->evaluateOutcome();
            s.won += f;
            s.hits += f > 0 ? 1 : 0;
            free = unit->outcome().respin;
            s.respins += free ? 1 : 0;
        }
        return s;
    }

    // What the pay table shows for the item's rule at a bet of 100.
    std::string priceAtTheBet(const PayoutTableItem& item) const {
        const auto& rules = *config->payoutTable();
        return NumberFormatUtil::format(
            rules[static_cast<std::size_t>(item.payoutTableIndex())]->getWinFactor() * 100);
    }
    // The labels of the pay table, each in this font, none with a text of its own: its rule's price.
    std::vector<std::string> pricedLabels(const std::string& font) const {
        std::vector<std::string> shown;
        for (const auto& item : *config->payoutTableLayout()) {
            EXPECT_EQ(item->fontType(), font);
            EXPECT_FALSE(item->text());
            shown.push_back(priceAtTheBet(*item));
        }
        return shown;
    }

    std::shared_ptr<Config> config = std::make_shared<Config>();
    pf::core::Random seeded{20261228};
    std::unique_ptr<ScriptedRandom> scripted;
    std::unique_ptr<OutcomeCalculator> unit;
};

// One entry of a sound name's list.
struct SoundEntry {
    const char* file;
    double volume;
    bool callback;
    double delay;
    double repeats = 0;
};

// The map holds these names and no other, each with these entries in order.
inline void expectSounds(const SoundMap& sounds,
                         const std::map<std::string, std::vector<SoundEntry>>& expected) {
    EXPECT_EQ(sounds.size(), expected.size());
    for (const auto& [name, entries] : expected) {
        const SoundMap::Sounds* list = sounds.get(name);
        ASSERT_NE(list, nullptr) << name;
        ASSERT_EQ(list->size(), entries.size()) << name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SoundData& d = *(*list)[i];
            EXPECT_EQ(std::get<std::string>(d.soundClass()), entries[i].file) << name << " " << i;
            EXPECT_DOUBLE_EQ(d.volume(), entries[i].volume) << name << " " << i;
            EXPECT_EQ(d.callback(), entries[i].callback) << name << " " << i;
            EXPECT_DOUBLE_EQ(d.delay(), entries[i].delay) << name << " " << i;
            EXPECT_DOUBLE_EQ(d.repeats(), entries[i].repeats) << name << " " << i;
        }
    }
}

// Whatever member each group gives, every reel holds the symbol its near-miss combination asks of it.
template <class Config>
void expectEveryNearMissCanBePlaced(const Config& config, int reels) {
    const auto& groups = *config.weighStopsSymbols();
    for (const auto& combo : *config.weighStopsSymbolCombos()) {
        ASSERT_EQ(combo.size(), static_cast<std::size_t>(reels));
        for (int r = 0; r < reels; ++r) {
            const auto& strip = (*config.reelLayouts())[static_cast<std::size_t>(r)];
            for (int32_t id : groups[static_cast<std::size_t>(combo[static_cast<std::size_t>(r)])]) {
                EXPECT_NE(std::find(strip.begin(), strip.end(), id), strip.end())
                    << "reel " << r + 1 << " id " << id;
            }
        }
    }
}

// The built-in games make a Title under this game id, named so.
template <class Title>
void expectRegisteredUnder(const std::string& id) {
    registerBuiltInGames();
    ASSERT_TRUE(GameConfig::GAME_CLASSES().containsKey(id));
    auto game = GameConfig::GAME_CLASSES().get(id)();
    ASSERT_NE(dynamic_cast<Title*>(game.get()), nullptr);
    EXPECT_EQ(game->getName(), id);
}

// The title on the offscreen stage over its generated bundles, with a recording sound player that
// knows those of `soundNames` the definition has sounds for.
template <class Title>
class TitleGameTest : public EngineTest {
protected:
    explicit TitleGameTest(std::vector<std::string> soundNames) : soundNames_(std::move(soundNames)) {}

    bool startTitle(OldSchoolEngineParts with) {
        return startTitle(std::make_shared<Title>(std::move(with)));
    }
    // Builds, shows and loads the game; false when it never reported itself loaded or refused its
    // definition.
    bool startTitle(std::shared_ptr<Title> game) {
        loaded = false;
        engine = std::move(game);
        engine->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(engine);
        for (int i = 0; i < 30 && !loaded; ++i) {
            advance(kStep);
        }
        engine->show();
        return loaded && engine->definitionError().empty();
    }
    bool startTitle() { return startTitle(recordingParts()); }
    OldSchoolEngineParts recordingParts() {
        OldSchoolEngineParts p = parts();
        auto made = p.soundPlayer;
        p.soundPlayer = [this, made](const ISlotMachineConfig& definition) {
            auto player = made(definition);
            for (const std::string& name : soundNames_) {
                if (definition.sounds()->get(name)) {
                    sound->known[name] = true;
                }
            }
            return player;
        };
        return p;
    }

    // Loads the title three times. First with the standard parts (the real sound player, so that
    // the destroy empties the real map; the top banner only `withBanner`): `first` sees its
    // definition, whose `soundCount` sounds are released with the game. Then twice with the
    // recording player, each time a definition of its own with `soundCount` sounds and features of
    // its own over the same pay table (and what `fresh` checks besides), played by `play`; `rounds`
    // gets what each of the two played.
    void loadThreeTimes(std::size_t soundCount, bool withBanner,
                        const std::function<std::vector<std::string>()>& play,
                        std::vector<std::vector<std::string>>& rounds,
                        const std::function<void(const ISlotMachineConfig&)>& first = {},
                        const std::function<void(const ISlotMachineConfig&)>& fresh = {}) {
        OldSchoolEngineParts standard = standardEngineParts();
        standard.random = &random;
        if (!withBanner) {
            standard.topBanner = nullptr;
        }
        ASSERT_TRUE(startTitle(standard));
        const auto firstConfig = engine->getConfig();
        if (first) {
            first(*firstConfig);
        }
        const auto firstSounds = firstConfig->sounds();
        const auto firstFeatures = firstConfig->features();
        EXPECT_EQ(firstSounds->size(), soundCount);
        engine->destroy();
        engine.reset();
        EXPECT_EQ(firstSounds->size(), 0u);  // released with the game

        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(startTitle()) << round;
            const auto config = engine->getConfig();
            EXPECT_NE(config, firstConfig);
            EXPECT_NE(config->sounds(), firstSounds);
            EXPECT_EQ(config->sounds()->size(), soundCount);
            EXPECT_NE(config->features(), firstFeatures);
            ASSERT_EQ(config->features()->size(), firstFeatures->size());
            for (std::size_t i = 0; i < config->features()->size(); ++i) {
                EXPECT_NE((*config->features())[i], (*firstFeatures)[i]) << i;
            }
            EXPECT_EQ(config->payoutTable(), firstConfig->payoutTable());
            if (fresh) {
                fresh(*config);
            }
            rounds.push_back(play());
            engine->destroy();
            engine.reset();
        }
    }

    // Forces the stops of a centre line of these ids.
    void forceLine(const std::vector<int32_t>& ids) {
        const auto strips = engine->getReelLayouts();
        std::vector<int32_t> stops;
        for (std::size_t r = 0; r < ids.size(); ++r) {
            stops.push_back(static_cast<int32_t>(std::find(strips[r].begin(), strips[r].end(), ids[r]) -
                                                 strips[r].begin()));
        }
        force(stops);
    }
    // The sounds played, in order, without the player's stops and its destroy.
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> names;
        for (const std::string& name : log.names()) {
            if (name.rfind("sound ", 0) == 0 && name != "sound stop" && name != "sound destroy") {
                names.push_back(name);
            }
        }
        return names;
    }

    // Runs frames until the named entry has been logged `count` times, for at most `seconds`.
    bool runUntil(const std::string& what, int count, double seconds) {
        for (double t = 0; t < seconds && log.count(what) < count; t += kStep) {
            advance(kStep);
        }
        return log.count(what) >= count;
    }

private:
    std::vector<std::string> soundNames_;
};

}  // namespace velloran::test
