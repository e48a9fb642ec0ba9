/*
 * Turns the "features" list of a game definition into feature objects. createFeatures() finds a
 * maker function by the entry's type and hands it an Entry, which bundles the JSON value with the
 * symbols, the resources and the fault list; the maker fills the feature's Params from it.
 * Problems are added to the fault list while reading goes on, so a single pass can gather several
 * of them and a returned feature is no sign that its entry was in order. Respin and free-spin
 * features are given one common SpinReport, made when the first of them asks for it.
 */
#include "games/dynamicgame/FeatureFactory.h"

#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/dynamicgame/DefinitionReading.h"
#include "games/dynamicgame/PaylineFactory.h"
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
#include "games/features/SpinReport.h"
#include "games/features/WinLights.h"
#include "platform/json/Fields.h"

namespace velloran {

namespace {

namespace js = pf::json;
using Value = js::Value;

// What one entry's reading needs: the entry, where it stands, the symbol names, the resources and
// the fault list.
struct Entry {
    // The members are references, so an Entry is good only for the maker call it was built for;
    // whatever a feature keeps must be copied into its Params.
    const Value& value;
    std::string where;
    const StringSymbolDataMap& symbols;
    const FeatureFactory::Resources& resources;
    DefinitionFaults& faults;
    // Refers to the pointer held by createFeatures(), so a report made for one entry is found by
    // the next. Being a reference, it can be filled from a const method.
    std::shared_ptr<SpinReport>& report;

    DefinitionReading read() const { return DefinitionReading(faults); }

    // Seconds or a whole number that may be absent: the fallback then (also when not a number).
    double number(const char* key, double fallback) const {
        const double v = js::getNumber(value, key);
        return std::isnan(v) ? fallback : v;
    }
    int32_t whole(const char* key, int32_t fallback = 0) const { return js::getInt32(value, key, fallback); }
    bool flag(const char* key, bool fallback = false) const { return js::getBool(value, key, fallback); }
    // Gives NaN when there is no usable number, which a caller has to test for before calculating
    // with the result.
    double required(const char* key) const { return read().number(value, key, where); }
    std::string requiredText(const char* key) const { return read().text(value, key, where); }
    const Value* list(const char* key, bool required = false,
                      std::size_t max = DefinitionReading::kMaxListEntries) const {
        return read().list(value, key, where, required, max);
    }
    // An inner list of a per-reel table ("lines", "symbolHits"): a list of at most one entry per
    // reel; anything else is a fault and yields null.
    const Value* perReel(const Value& inner, const char* key) const {
        // The callers treat a null result differently: reelShaker() drops the whole line, while
        // anticipator() keeps an empty pattern in its place.
        if (!inner.is_array()) {
            faults.add(where + ": a \"" + key + "\" entry is not a list");
            return nullptr;
        }
        if (inner.size() > FeatureFactory::MAX_REELS) {
            faults.add(where + ": a \"" + key + "\" entry has " + std::to_string(inner.size()) +
                       " entries, a game has at most " + std::to_string(FeatureFactory::MAX_REELS) +
                       " reels");
            return nullptr;
        }
        return &inner;
    }

    // `at` is appended to `where` as it stands, hence the leading space the callers pass: "feature
    // 2 (ReelShaker)" and " lines" become "feature 2 (ReelShaker) lines".
    std::shared_ptr<SymbolData> symbol(const Value& name, const std::string& at) const {
        return read().symbol(symbols, name, where + at);
    }
    // Indexes (or masks) of a list of names; names the list lacks are left out.
    std::vector<int32_t> symbolsOf(const Value* names, const std::string& at, bool masks) const {
        std::vector<int32_t> out;
        // An absent list gives the same empty result as a list without names; whether absence is a
        // fault was settled by list().
        if (!names) {
            return out;
        }
        for (const Value& name : *names) {
            if (auto data = symbol(name, at)) {
                // Of three names with an unknown one in the middle, two values come back, so a
                // place in the result need not be the place in the definition.
                out.push_back(masks ? data->bitMask : data->index);
            }
        }
        return out;
    }
    std::vector<int32_t> wholes(const char* key, bool required = false,
                                std::size_t max = DefinitionReading::kMaxListEntries) const {
        const Value* l = list(key, required, max);
        return l ? read().wholeNumbers(*l, where + " " + key) : std::vector<int32_t>{};
    }
    // Grant can be any type that is built from a bit mask and a number of rounds, in that order.
    // The rounds are passed on unchecked; boundedGrants() applies the limits.
    template <class Grant>
    std::vector<Grant> grants() const {
        std::vector<Grant> out;
        if (const Value* l = list("symbols")) {
            for (const Value& g : *l) {
                const Value* name = js::find(g, "symbol");
                if (auto data = name ? symbol(*name, " symbols") : nullptr) {
                    out.push_back({data->bitMask, js::getInt32(g, "rounds")});
                } else if (!name) {
                    // A missing key needs its own fault here because symbol() is not called for
                    // it. A name that is present but unknown has been through symbol() and just
                    // adds no grant.
                    faults.add(where + ": a \"symbols\" entry has no \"symbol\"");
                }
            }
        }
        return out;
    }
    void needAsset(const std::string& id, const char* key) const {
        // An empty id is not looked up: the name comes from requiredText(), which is where an
        // absent one is dealt with.
        if (!id.empty() && !resources.assetIds.count(id)) {
            faults.add(where + ": \"" + key + "\" names asset " + DefinitionFaults::quote(id) +
                       ", which the assets lack");
        }
    }
    void needFeatureClip(const std::string& name, const char* key) const {
        if (!name.empty() && !resources.featureClips.count(name)) {
            faults.add(where + ": \"" + key + "\" names " + DefinitionFaults::quote(name) +
                       ", which no top-banner clip flagged \"usedInFeature\" has");
        }
    }
    std::shared_ptr<SpinReport> sharedReport() const {
        // Made on first request, so a game with neither respins nor free spins creates no report.
        if (!report) {
            report = std::make_shared<SpinReport>();
        }
        return report;
    }
};

std::shared_ptr<IFeature> bigWin(const Entry& e) {
    // Each threshold falls back by itself, so an entry may set one and leave the other at its
    // default.
    return std::make_shared<BigWinFeature>(
        e.whole("bigWinThreshold", BigWinFeature::DEFAULT_BIG_WIN_THRESHOLD),
        e.whole("megaWinThreshold", BigWinFeature::DEFAULT_MEGA_WIN_THRESHOLD));
}

// A timing of a spin feature, in seconds: refused below 0 and past `max` (no real game comes near).
double boundedSeconds(const Entry& e, const char* key, double seconds, double max) {
    // The value is returned unchanged even when it is out of bounds; nothing is clamped, and only
    // the fault list tells.
    e.read().within(seconds, {.min = 0, .max = max}, e.where + ": \"" + key + "\"");
    return seconds;
}

// The rounds of the symbols of a free-spin or reel-lock entry: at least 1, at most `max`.
template <class Grant>
std::vector<Grant> boundedGrants(const Entry& e, int32_t max) {
    std::vector<Grant> grants = e.grants<Grant>();
    for (const Grant& g : grants) {
        // With a `max` of 50, rounds of 1 and 50 pass while 0 and 51 each add a fault. The loop
        // does not stop at the first, and refused grants stay in the list.
        if (g.rounds < 1 || g.rounds > max) {
            e.faults.add(e.where + ": a \"symbols\" entry has " + std::to_string(g.rounds) +
                         " rounds, allowed are 1 to " + std::to_string(max));
        }
    }
    return grants;
}

std::shared_ptr<IFeature> respin(const Entry& e) {
    RespinFeature::Params p;
    p.delay =
        boundedSeconds(e, "delay", e.number("delay", RespinFeature::DEFAULT_DELAY), RespinFeature::MAX_DELAY);
    // Any number in the definition counts, so a written 0 stays 0; the default applies only when
    // the key is absent or holds something else.
    p.shake = js::isNumber(e.value, "shake") ? e.whole("shake") : RespinFeature::DEFAULT_SHAKE;
    p.tickTock = e.flag("tickTock");
    if (const Value* colors = e.read().object(e.value, "textColors", e.where, false)) {
        // Recorded separately because a colour of 0 is a valid value and could not show whether
        // colours were given.
        p.hasTextColors = true;
        p.highlightTop = js::getUint32(*colors, "highlightTop");
        p.highlightBottom = js::getUint32(*colors, "highlightBottom");
        p.downlightTop = js::getUint32(*colors, "downlightTop");
        p.downlightBottom = js::getUint32(*colors, "downlightBottom");
    }
    p.reelsBg = js::getString(e.value, "reelsBg");
    return std::make_shared<RespinFeature>(std::move(p), e.sharedReport());
}

std::shared_ptr<IFeature> freespin(const Entry& e) {
    FreespinFeature::Params p;
    p.symbols = boundedGrants<FreespinFeature::Params::Grant>(e, FreespinFeature::MAX_ROUNDS);
    // Required: without them a run would have no pace (a missing one is refused, not taken as 0).
    const auto delay = [&e](const char* key) {
        const double seconds = e.required(key);
        // A missing delay becomes 0 just to let reading go on. It skips the bounds check, which
        // has no meaning for NaN.
        return std::isnan(seconds) ? 0 : boundedSeconds(e, key, seconds, FreespinFeature::MAX_DELAY);
    };
    p.spinDelay = delay("spinDelay");
    p.animateDelay = delay("animateDelay");
    return std::make_shared<FreespinFeature>(std::move(p), e.sharedReport());
}

std::shared_ptr<IFeature> reelLock(const Entry& e) {
    ReelLock::Params p;
    p.symbols = boundedGrants<ReelLock::Params::Grant>(e, ReelLock::MAX_ROUNDS);
    return std::make_shared<ReelLock>(std::move(p));
}

std::shared_ptr<IFeature> reelShaker(const Entry& e) {
    ReelShaker::Params p;
    p.winShakeCount = e.whole("winShakeCount");
    // The last argument asks for bit masks, which the lines below use too; anticipator() and
    // nudge() ask for indexes instead.
    p.symbolsShakingOnStop = e.symbolsOf(e.list("symbolsShakingOnStop"), " symbolsShakingOnStop", true);
    // The counts are required only if at least one shaking symbol was recognised.
    p.stopShakeCounts = e.wholes("stopShakeCounts", !p.symbolsShakingOnStop.empty());
    // Two symbols with the single count [3] are a fault, while surplus counts are accepted. The
    // key is looked for first so that an absent list is not reported as a short one as well.
    if (p.stopShakeCounts.size() < p.symbolsShakingOnStop.size() && js::find(e.value, "stopShakeCounts")) {
        e.faults.add(e.where + ": \"stopShakeCounts\" has fewer entries than \"symbolsShakingOnStop\"");
    }
    if (const Value* lines = e.list("lines")) {
        for (const Value& line : *lines) {
            if (const Value* names = e.perReel(line, "lines")) {
                if (names->empty()) {
                    e.faults.add(e.where + ": a \"lines\" entry is empty and would match every spin");
                }
                p.lines.push_back(e.symbolsOf(names, " lines", true));
            }
        }
    }
    // Optional, and held to MAX_REELS entries, whereas stopShakeCounts may be as long as a list is
    // allowed to be by default.
    p.lineShakeCounts = e.wholes("lineShakeCounts", false, FeatureFactory::MAX_REELS);
    return std::make_shared<ReelShaker>(std::move(p));
}

std::shared_ptr<IFeature> winLights(const Entry& e) {
    WinLights::Params p;
    p.resourceName = e.requiredText("resourceName");
    // This name is looked up among the asset ids, unlike those of betDisplay() and jackpot(),
    // which must belong to top-banner clips.
    e.needAsset(p.resourceName, "resourceName");
    p.offset = e.number("offset", 0);
    return std::make_shared<WinLights>(std::move(p));
}

std::shared_ptr<IFeature> anticipator(const Entry& e) {
    Anticipator::Params p;
    if (const Value* patterns = e.list("symbolHits")) {
        for (const Value& pattern : *patterns) {
            std::vector<std::vector<int32_t>> reels;
            if (const Value* entries = e.perReel(pattern, "symbolHits")) {
                for (const Value& names : *entries) {
                    // An entry that is not a list still takes up its reel as an empty one, so the
                    // reels after it do not move: [["A"], null, ["B"]] gives three reels, with B
                    // on the third.
                    reels.push_back(e.symbolsOf(names.is_array() ? &names : nullptr, " symbolHits", false));
                }
            }
            // Added even when perReel() refused the pattern, so later patterns keep their position
            // in the list.
            p.symbolHits.push_back(std::move(reels));
        }
    }
    if (const Value* durations = e.list("spinDurations", true, FeatureFactory::MAX_REELS)) {
        p.spinDurations = e.read().numbers(*durations, e.where + " spinDurations");
        for (double seconds : p.spinDurations) {
            // Written as a negation so that NaN is caught too: it fails both comparisons, and a
            // plain test for below 0 or above the maximum would let it through.
            if (!(seconds >= 0 && seconds <= Anticipator::MAX_SPIN_SECONDS)) {
                e.faults.add(e.where + ": \"spinDurations\" holds " + std::to_string(seconds) +
                             " seconds, allowed are 0 to " +
                             std::to_string(static_cast<int>(Anticipator::MAX_SPIN_SECONDS)));
                // One fault is enough for the list, however many durations are out of range.
                break;
            }
        }
    }
    if (const Value* sounds = e.list("spinSounds")) {
        p.spinSounds = e.read().texts(*sounds, e.where + " spinSounds");
    }
    p.randomSpinSounds = e.flag("randomSpinSounds");
    return std::make_shared<Anticipator>(std::move(p));
}

std::shared_ptr<IFeature> betDisplay(const Entry& e) {
    BetDisplayFeature::Params p;
    p.resourceName = e.requiredText("resourceName");
    e.needFeatureClip(p.resourceName, "resourceName");
    return std::make_shared<BetDisplayFeature>(std::move(p));
}

std::shared_ptr<IFeature> jackpot(const Entry& e) {
    JackpotFeature::Params p;
    p.graphicsName = e.requiredText("graphicsName");
    e.needFeatureClip(p.graphicsName, "graphicsName");
    // The object is required, but reading goes on without it and the font fields then keep the
    // initial values of Params.
    if (const Value* font = e.read().object(e.value, "fontStyle", e.where, true)) {
        p.fontType = js::getString(*font, "type");
        p.fontSize = js::getNumber(*font, "size", 0);
        p.fontColor = js::getUint32(*font, "color");
        p.fontAlignment = js::getString(*font, "alignment");
    }
    // Both times are required and are read and bounded in one step; boundedSeconds() serves values
    // that were fetched beforehand, such as those with a fallback.
    p.countSpeed = e.read().number(e.value, "countSpeed", e.where, {0, JackpotFeature::MAX_COUNT_SECONDS});
    p.animationTime =
        e.read().number(e.value, "animationTime", e.where, {0, JackpotFeature::MAX_ANIMATION_SECONDS, true});
    p.animationLayerName = e.requiredText("animationLayerName");
    // An absent index is read as 0 and adds no fault.
    p.paytableIndex = e.whole("paytableIndex");
    return std::make_shared<JackpotFeature>(std::move(p));
}

std::shared_ptr<IFeature> mysteryMultiplier(const Entry& e) {
    MysteryMultiplier::Params p;
    // Symbols are taken as indexes here, not as masks.
    p.symbols = e.symbolsOf(e.list("symbols", true), " symbols", false);
    p.multipliers = e.wholes("multipliers", true);
    p.weights = e.wholes("weights", true);
    // The two lists must be equally long: multipliers [2, 3, 5] with weights [6, 3] give a fault
    // that states both sizes.
    if (p.weights.size() != p.multipliers.size()) {
        e.faults.add(e.where + ": \"weights\" has " + std::to_string(p.weights.size()) +
                     " entries and \"multipliers\" " + std::to_string(p.multipliers.size()));
    }
    // A multiplier below 1 would take from the line's win; a weight below 0 has no share.
    for (int32_t m : p.multipliers) {
        if (!e.read().within(m, {1, MysteryMultiplier::MAX_MULTIPLIER}, e.where + " \"multipliers\" entry")) {
            break;
        }
    }
    // Summed in 64 bits, because many large weights could overflow a 32-bit sum and spoil the test
    // for 0 below.
    int64_t weightSum = 0;
    for (int32_t w : p.weights) {
        if (!e.read().within(w, {0, MysteryWin::MAX_WEIGHT}, e.where + " \"weights\" entry")) {
            break;
        }
        weightSum += w;
    }
    // Single weights of 0 are allowed: [0, 0, 4] passes and [0, 0] does not. An empty list is left
    // out here, as the required read above already covers a missing one.
    if (!p.weights.empty() && weightSum == 0) {
        e.faults.add(e.where + ": the \"weights\" add up to 0, so nothing can be drawn");
    }
    p.validReels = e.wholes("validReels", true);
    p.validLines = e.wholes("validLines", true);
    if (const Value* lines = e.list("winLines", true)) {
        for (const Value& line : *lines) {
            // An absent id becomes -1, which keeps it apart from a written id of 0.
            p.winLines.push_back({js::getInt32(line, "id", -1), js::getString(line, "action")});
        }
    }
    return std::make_shared<MysteryMultiplier>(std::move(p));
}

// Reads nothing from its entry; the parameter is there only to match the Maker signature.
std::shared_ptr<IFeature> mysteryWin(const Entry&) {
    return std::make_shared<MysteryWin>();
}

std::shared_ptr<IFeature> nudge(const Entry& e) {
    NudgeFeature::Params p;
    p.topNudges = e.symbolsOf(e.list("topNudges"), " topNudges", false);
    p.bottomNudges = e.symbolsOf(e.list("bottomNudges"), " bottomNudges", false);
    // All six timings are optional, count as 0 when absent and share the same upper limit.
    const auto timing = [&e](const char* key) {
        return boundedSeconds(e, key, e.number(key, 0), NudgeFeature::MAX_SECONDS);
    };
    p.nudgeDuration = timing("nudgeDuration");
    p.nudgeDelay = timing("nudgeDelay");
    p.startDelay = timing("startDelay");
    p.endDelay = timing("endDelay");
    p.animationStartDelay = timing("animationStartDelay");
    p.animationDelay = timing("animationDelay");
    p.playSoundOnAnimation = e.flag("playSoundOnAnimation");
    // The nudge sound plays unless the definition turns it off, whereas the animation sound has to
    // be turned on.
    p.playSoundOnNudge = e.flag("playSoundOnNudge", true);
    return std::make_shared<NudgeFeature>(std::move(p));
}

using Maker = std::shared_ptr<IFeature> (*)(const Entry&);

const std::unordered_map<std::string, Maker>& makers() {
    // The keys are the type names as definitions write them and need not match the class names, as
    // "Jackpot" and JackpotFeature show. A new feature needs a maker above and a row here; without
    // the row its entries are skipped and no fault is added.
    static const std::unordered_map<std::string, Maker> table = {
        {"BigWin", bigWin},
        {"RespinFeature", respin},
        {"FreespinFeature", freespin},
        {"ReelLock", reelLock},
        {"ReelShaker", reelShaker},
        {"WinLights", winLights},
        {"Anticipator", anticipator},
        {"BetDisplayFeature", betDisplay},
        {"Jackpot", jackpot},
        {"MysteryMultiplier", mysteryMultiplier},
        {"MysteryWin", mysteryWin},
        {"NudgeFeature", nudge},
    };
    return table;
}

}  // namespace

std::shared_ptr<FeatureFactory::Features> FeatureFactory::createFeatures(const Value* features,
                                                                         const StringSymbolDataMap& symbolMap,
                                                                         const Resources& resources,
                                                                         DefinitionFaults& faults) {
    auto list = std::make_shared<Features>();
    bool bigWinSeen = false;
    // Declared outside the loop so that all entries see the same report. Features that received it
    // hold their own share, so it lives on after this function returns.
    std::shared_ptr<SpinReport> report;
    // A null value or one that is not a list counts as no features, which leaves only the big-win
    // feature added at the end.
    if (features && features->is_array()) {
        for (std::size_t i = 0; i < features->size(); ++i) {
            const Value& entry = (*features)[i];
            const std::string type = js::getString(entry, "type");
            const auto maker = makers().find(type);
            if (maker == makers().end()) {
                continue;  // a feature this app does not have
            }
            // The number is the place in the definition, counted from 0 with skipped entries
            // included: a Jackpot in fourth place is reported as "feature 3 (Jackpot)".
            const Entry e{entry,     "feature " + std::to_string(i) + " (" + type + ")",
                          symbolMap, resources,
                          faults,    report};
            // Features keep the order of the definition, and a type listed twice yields two
            // features.
            list->push_back(maker->second(e));
            bigWinSeen = bigWinSeen || type == "BigWin";
        }
    }
    // Every game gets a big-win feature. One that the definition does not list is added with the
    // class's own defaults, after all the others.
    if (!bigWinSeen) {
        list->push_back(std::make_shared<BigWinFeature>());
    }
    return list;
}

}  // namespace velloran
