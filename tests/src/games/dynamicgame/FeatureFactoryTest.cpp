/*
 * Feeds JSON feature lists to FeatureFactory::createFeatures and checks what comes out: the
 * concrete plug-in types and their order, the parameters they hold, and the faults recorded on the
 * way. make() parses the text and builds the list against the fixture's symbols, resources and
 * fault collector, then typesOf() and params() inspect the result through run-time type
 * information. Tests that expect valid input share the fixture's collector and require it to stay
 * empty. The table tests that look for faults use a fresh collector per case, so a finding from
 * one entry cannot satisfy another.
 */
#include "games/dynamicgame/FeatureFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "games/common/reels/Symbol.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/dynamicgame/StringSymbolDataMap.h"
#include "games/dynamicgame/SymbolData.h"
#include "games/features/Anticipator.h"
#include "games/features/BetDisplayFeature.h"
#include "games/features/BigWinFeature.h"
#include "games/features/FreespinFeature.h"
#include "games/features/JackpotFeature.h"
#include "games/features/MysteryMultiplier.h"
#include "games/features/MysteryWin.h"
#include "games/features/NudgeFeature.h"
#include "games/features/ReelLock.h"
#include "games/features/ReelShaker.h"
#include "games/features/RespinFeature.h"
#include "games/features/WinLights.h"
#include "tests/support/ProcessState.h"

namespace velloran {
namespace {

using pf::json::Value;

// GoogleTest constructs this anew for each test, so faults starts empty every time. Only the names
// registered here resolve: PLUM, spot and logo in the cases below are unknown on purpose, and
// adding them here would break those cases.
class FeatureFactoryTest : public test::ProcessStateTest {
protected:
    FeatureFactoryTest() {
        // The indexes leave gaps so that an index and its bit mask differ for two of the symbols:
        // BELL is index 3 but mask 4, STAR is index 5 but mask 16. Only CHERRY is 1 in both forms,
        // so it cannot show a mix-up by itself.
        for (auto [name, index] : {std::pair{"CHERRY", 1}, std::pair{"BELL", 3}, std::pair{"STAR", 5}}) {
            auto data = std::make_shared<SymbolData>();
            data->index = index;
            data->bitMask = Symbol::getBitMask(index);
            symbols.put(name, data);
        }
        resources.assetIds = {"glow"};
        resources.featureClips = {"jackpotClip"};
    }

    // Returns a copy of the list, and the parsed JSON is gone by the time a test reads the
    // features. Faults add up in the fixture's collector over several calls, which lets a test
    // check them once at the end.
    FeatureFactory::Features make(const std::string& json) {
        const Value features = Value::parse(json);
        return *FeatureFactory::createFeatures(&features, symbols, resources, faults);
    }

    // Casts to the expected plug-in type and hands out its parameters. A wrong type is recorded as
    // a failure that names the actual type, and the test carries on.
    template <class T>
    const typename T::Params& params(const std::shared_ptr<IFeature>& feature) {
        auto* typed = dynamic_cast<T*>(feature.get());
        EXPECT_TRUE(typed) << typeid(*feature).name();
        // Static because the function returns a reference: the default parameters must outlive the
        // call when the cast has failed.
        static const typename T::Params none{};
        return typed ? typed->params() : none;
    }

    StringSymbolDataMap symbols;
    FeatureFactory::Resources resources;
    DefinitionFaults faults;
};

// Lists the dynamic type name of each feature in list order, so that a whole list can be compared
// in one EXPECT_EQ.
std::vector<std::string> typesOf(const FeatureFactory::Features& features) {
    std::vector<std::string> out;
    for (const auto& f : features) {
        // typeid needs the object itself to give the concrete type; applied to f it would name the
        // shared_ptr type for every entry.
        const IFeature& feature = *f;
        out.push_back(typeid(feature).name());
    }
    return out;
}

// Expands to one name per template argument, in the order written, which is the form typesOf()
// returns.
template <class... T>
std::vector<std::string> typeNames() {
    return {typeid(T).name()...};
}

// A big win is appended only if the list has none: an entry of that type keeps its own place, and
// two of them both stay. Entries with an unknown type or no type are dropped, so Teleporter,
// ReelLock and a typeless entry give just ReelLock and the appended big win.
TEST_F(FeatureFactoryTest, BuildsTheListInEntryOrderWithBigWinAppended) {
    struct Case {
        std::string features;
        std::vector<std::string> types;
    };
    const std::vector<Case> cases = {
        {R"([{"type": "RespinFeature"}, {"type": "Jackpot", "graphicsName": "jackpotClip", "fontStyle": {},
             "countSpeed": 1, "animationTime": 1, "animationLayerName": "l"}])",
         typeNames<RespinFeature, JackpotFeature, BigWinFeature>()},
        {R"([{"type": "BigWin", "megaWinThreshold": 100}, {"type": "MysteryWin"}])",
         typeNames<BigWinFeature, MysteryWin>()},
        {R"([{"type": "Teleporter"}, {"type": "ReelLock"}, {"noType": 1}])",
         typeNames<ReelLock, BigWinFeature>()},
        {R"([])", typeNames<BigWinFeature>()},
        {R"([{"type": "BigWin"}, {"type": "BigWin"}])", typeNames<BigWinFeature, BigWinFeature>()},
        {R"([{"type": "ReelShaker"}, {"type": "Anticipator", "spinDurations": [1, 2, 3]},
             {"type": "BetDisplayFeature", "resourceName": "jackpotClip"}, {"type": "WinLights", "resourceName": "glow"},
             {"type": "NudgeFeature"}])",
         typeNames<ReelShaker, Anticipator, BetDisplayFeature, WinLights, NudgeFeature, BigWinFeature>()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typesOf(make(c.features)), c.types) << c.features;
    }
    // Covers all the cases above, since make() shares one collector. It also shows that dropped
    // entries are not reported as faults.
    EXPECT_TRUE(faults.empty()) << faults.summary();
    // No "features" key at all: the big win alone.
    EXPECT_EQ(typesOf(*FeatureFactory::createFeatures(nullptr, symbols, resources, faults)),
              typeNames<BigWinFeature>());
}

// Setting one threshold leaves the other at its default: the entry gives only the mega win, and
// the big win stays at 50.
TEST_F(FeatureFactoryTest, BigWinThresholdsDefaultKeyByKey) {
    const auto features = make(R"([{"type": "BigWin", "megaWinThreshold": 100.9}])");
    ASSERT_EQ(features.size(), 1u);
    const auto& bigWin = dynamic_cast<const BigWinFeature&>(*features[0]);
    EXPECT_EQ(bigWin.bigWinThreshold(), 50);
    EXPECT_EQ(bigWin.megaWinThreshold(), 100);  // cut to a whole number
    // The appended big win has the default of 200, which confirms that the 100 above came from the
    // entry.
    const auto appended = make("[]");
    EXPECT_EQ(dynamic_cast<const BigWinFeature&>(*appended[0]).megaWinThreshold(), 200);
}

// Symbol names are resolved to masks for some plug-ins and to indexes for others, so the expected
// numbers below depend on the plug-in and are not interchangeable.
TEST_F(FeatureFactoryTest, ParametersAreTypedWithTheirDefaults) {
    const auto features = make(R"([
        {"type": "RespinFeature", "delay": "soon", "shake": "x", "textColors": {"highlightTop": 255}},
        {"type": "FreespinFeature", "symbols": [{"symbol": "BELL", "rounds": 10}], "spinDelay": 0.5, "animateDelay": 1},
        {"type": "ReelShaker", "symbolsShakingOnStop": ["STAR"], "stopShakeCounts": [4], "lines": [["CHERRY", "BELL"]]},
        {"type": "Anticipator", "symbolHits": [[["CHERRY", "BELL"], ["STAR"]]], "spinDurations": [1, 2, 4.5]},
        {"type": "MysteryMultiplier", "symbols": ["STAR"], "multipliers": [2, 3], "weights": [5, 0],
         "validReels": [0, 1], "validLines": [2], "winLines": [{"id": 4, "action": "jackpot"}]},
        {"type": "NudgeFeature", "topNudges": ["BELL"], "nudgeDuration": 0.3, "playSoundOnNudge": null, "endDelay": null}
    ])");
    // Six entries plus the appended big win. This is an assertion because the lines below index
    // into the list.
    ASSERT_EQ(features.size(), 7u);
    const auto& respin = params<RespinFeature>(features[0]);
    EXPECT_EQ(respin.delay, 1.2);  // not a number
    EXPECT_EQ(respin.shake, 0);
    EXPECT_TRUE(respin.hasTextColors);
    EXPECT_EQ(respin.highlightTop, 255u);
    const auto& freespin = params<FreespinFeature>(features[1]);
    ASSERT_EQ(freespin.symbols.size(), 1u);
    EXPECT_EQ(freespin.symbols[0].symbol, 4);  // BELL's mask
    EXPECT_EQ(freespin.symbols[0].rounds, 10);
    EXPECT_EQ(freespin.spinDelay, 0.5);
    const auto& shaker = params<ReelShaker>(features[2]);
    // STAR as a mask: index 5 gives 16. The line below likewise turns CHERRY and BELL into 1 and
    // 4.
    EXPECT_EQ(shaker.symbolsShakingOnStop, (std::vector<int32_t>{16}));
    EXPECT_EQ(shaker.lines, (std::vector<std::vector<int32_t>>{{1, 4}}));
    EXPECT_EQ(shaker.winShakeCount, 0);
    const auto& anticipator = params<Anticipator>(features[3]);
    // With masks the same names would give 1, 4 and 16.
    EXPECT_EQ(anticipator.symbolHits,
              (std::vector<std::vector<std::vector<int32_t>>>{{{1, 3}, {5}}}));  // indexes
    EXPECT_EQ(anticipator.spinDurations, (std::vector<double>{1, 2, 4.5}));
    const auto& mystery = params<MysteryMultiplier>(features[4]);
    // STAR as an index here, unlike the 16 expected of the reel shaker.
    EXPECT_EQ(mystery.symbols, (std::vector<int32_t>{5}));
    EXPECT_EQ(mystery.winLines.at(0).id, 4);
    const auto& nudge = params<NudgeFeature>(features[5]);
    // BELL as an index; its mask would be 4.
    EXPECT_EQ(nudge.topNudges, (std::vector<int32_t>{3}));
    EXPECT_TRUE(nudge.playSoundOnNudge);  // null counts as absent
    EXPECT_EQ(nudge.endDelay, 0);
    // Values of the wrong type, such as the delay "soon", and null values fall back to defaults
    // without a fault.
    EXPECT_TRUE(faults.empty()) << faults.summary();
}

// Each entry breaks one requirement: a missing key, an unknown name, a list too long for five
// reels, an empty line, a value out of range, or two lists whose lengths must agree.
TEST_F(FeatureFactoryTest, WhatAPlugInCannotRunOnIsAFault) {
    struct Case {
        std::string entry;
        std::string fault;
    };
    // The fault is a fragment of the summary, so an entry may raise further faults and still pass.
    // Changing the wording of a message means changing it here too.
    const std::vector<Case> cases = {
        {R"({"type": "FreespinFeature", "spinDelay": 1})", "\"animateDelay\" is missing"},
        {R"({"type": "ReelLock", "symbols": [{"symbol": "PLUM", "rounds": 1}]})", "names symbol \"PLUM\""},
        {R"({"type": "ReelShaker", "symbolsShakingOnStop": ["STAR"]})", "\"stopShakeCounts\" is missing"},
        {R"({"type": "WinLights", "resourceName": "spot"})", "names asset \"spot\""},
        {R"({"type": "WinLights"})", "\"resourceName\" is missing"},
        {R"({"type": "Anticipator"})", "\"spinDurations\" is missing"},
        {R"({"type": "ReelShaker", "lines": [["STAR", "STAR", "STAR", "STAR", "STAR", "STAR"]]})",
         "a \"lines\" entry has 6 entries, a game has at most 5 reels"},
        {R"({"type": "ReelShaker", "lines": [[]], "lineShakeCounts": [1]})",
         "is empty and would match every spin"},
        {R"({"type": "ReelShaker", "lines": ["STAR"]})", "a \"lines\" entry is not a list"},
        {R"({"type": "ReelShaker", "lineShakeCounts": [1, 1, 1, 1, 1, 1]})", "\"lineShakeCounts\""},
        {R"({"type": "Anticipator", "symbolHits": [[["STAR"], [], [], [], [], []]], "spinDurations": [1]})",
         "a \"symbolHits\" entry has 6 entries"},
        {R"({"type": "Anticipator", "spinDurations": [1, 1, 1, 1, 1, 1]})", "\"spinDurations\""},
        {R"({"type": "Anticipator", "spinDurations": [1, 61]})", "allowed are 0 to 60"},
        {R"({"type": "Anticipator", "spinDurations": [-0.5]})", "allowed are 0 to 60"},
        {R"({"type": "BetDisplayFeature", "resourceName": "logo"})", "no top-banner clip"},
        {R"({"type": "Jackpot", "graphicsName": "jackpotClip", "countSpeed": 1, "animationTime": 1,
             "animationLayerName": "l"})",
         "\"fontStyle\" is missing"},
        {R"({"type": "MysteryMultiplier", "symbols": ["STAR"], "multipliers": [2, 3], "weights": [1],
             "validReels": [], "validLines": [], "winLines": []})",
         "\"weights\" has 1 entries and \"multipliers\" 2"},
    };
    for (const Case& c : cases) {
        DefinitionFaults found;
        // createFeatures expects a list, so the single entry is wrapped in one. The appended big
        // win brings the result to two.
        const Value features = Value::array({Value::parse(c.entry)});
        const auto list = FeatureFactory::createFeatures(&features, symbols, resources, found);
        EXPECT_EQ(list->size(), 2u) << c.entry;  // still built, so every fault of a file is found at once
        EXPECT_NE(found.summary().find(c.fault), std::string::npos) << c.entry << ": " << found.summary();
    }
}

// Probes both sides of each limit: a delay of 60 passes and 60.001 does not, 1000 rounds pass and
// 1001 do not. Nudge timings stop at 10 instead of 60, and left-out rounds are read as 0, which is
// below the minimum of 1.
TEST_F(FeatureFactoryTest, SpinFeatureTimingsAndRoundsAreBoundedAtTheirEdges) {
    struct Case {
        std::string entry;
        std::string fault;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {R"({"type": "RespinFeature", "delay": 60})", ""},
        {R"({"type": "RespinFeature", "delay": 60.001})", "\"delay\" is 60.001; allowed are 0 to 60"},
        {R"({"type": "RespinFeature", "delay": -0.1})", "\"delay\" is -0.1"},
        {R"({"type": "RespinFeature", "delay": 0})", ""},
        {R"({"type": "FreespinFeature", "spinDelay": 60, "animateDelay": 0})", ""},
        {R"({"type": "FreespinFeature", "spinDelay": 61, "animateDelay": 1})", "\"spinDelay\" is 61"},
        {R"({"type": "FreespinFeature", "spinDelay": 1, "animateDelay": -1})", "\"animateDelay\" is -1"},
        {R"({"type": "FreespinFeature", "spinDelay": 1})", "\"animateDelay\" is missing"},
        {R"({"type": "FreespinFeature", "symbols": [{"symbol": "BELL", "rounds": 1000}], "spinDelay": 1,
             "animateDelay": 1})",
         ""},
        {R"({"type": "FreespinFeature", "symbols": [{"symbol": "BELL", "rounds": 1001}], "spinDelay": 1,
             "animateDelay": 1})",
         "has 1001 rounds, allowed are 1 to 1000"},
        {R"({"type": "FreespinFeature", "symbols": [{"symbol": "BELL"}], "spinDelay": 1, "animateDelay": 1})",
         "has 0 rounds"},
        {R"({"type": "ReelLock", "symbols": [{"symbol": "STAR", "rounds": 1}]})", ""},
        {R"({"type": "ReelLock", "symbols": [{"symbol": "STAR", "rounds": 0}]})", "has 0 rounds"},
        {R"({"type": "ReelLock", "symbols": [{"symbol": "STAR", "rounds": -2}]})", "has -2 rounds"},
        {R"({"type": "NudgeFeature", "nudgeDuration": 10, "nudgeDelay": 10, "startDelay": 10, "endDelay": 10,
             "animationStartDelay": 10, "animationDelay": 10})",
         ""},
        {R"({"type": "NudgeFeature", "nudgeDuration": 10.5})",
         "\"nudgeDuration\" is 10.5; allowed are 0 to 10"},
        {R"({"type": "NudgeFeature", "nudgeDelay": -1})", "\"nudgeDelay\" is -1"},
        {R"({"type": "NudgeFeature", "startDelay": 11})", "\"startDelay\" is 11"},
        {R"({"type": "NudgeFeature", "endDelay": 1e9})", "\"endDelay\" is 1000000000"},
        {R"({"type": "NudgeFeature", "animationStartDelay": 12})", "\"animationStartDelay\" is 12"},
        {R"({"type": "NudgeFeature", "animationDelay": -0.5})", "\"animationDelay\" is -0.5"},
        {R"({"type": "NudgeFeature", "topNudges": ["PLUM"]})", "names symbol \"PLUM\""},
    };
    for (const Case& c : cases) {
        DefinitionFaults found;
        const Value features = Value::array({Value::parse(c.entry)});
        // The returned list is ignored, as only the recorded faults matter here.
        FeatureFactory::createFeatures(&features, symbols, resources, found);
        // Accepted entries need a check of their own: searching for an empty string succeeds in
        // any summary, so the other branch would pass whatever was reported.
        if (c.fault.empty()) {
            EXPECT_TRUE(found.empty()) << c.entry << ": " << found.summary();
        } else {
            EXPECT_NE(found.summary().find(c.fault), std::string::npos) << c.entry << ": " << found.summary();
        }
    }
}

// Plug-ins built by one createFeatures call get the same report object, and a second call creates
// a new one.
TEST_F(FeatureFactoryTest, PlugInsThatMayTakeOverTheReportShareOne) {
    const auto features = make(R"([{"type": "FreespinFeature", "spinDelay": 1, "animateDelay": 1},
                                   {"type": "RespinFeature"}])");
    const auto& freespin = dynamic_cast<const FreespinFeature&>(*features[0]);
    const auto& respin = dynamic_cast<const RespinFeature&>(*features[1]);
    // Checked first, because two null reports would also compare equal.
    ASSERT_TRUE(freespin.report());
    EXPECT_EQ(freespin.report(), respin.report());
    // Another game's plug-ins have their own.
    const auto other = make(R"([{"type": "RespinFeature"}])");
    // Both lists are still alive here, so the two reports exist at the same time and the
    // comparison is between distinct objects.
    EXPECT_NE(dynamic_cast<const RespinFeature&>(*other[0]).report(), respin.report());
}

}  // namespace
}  // namespace velloran
