// The sections of a game definition, read into the records the engine and the features use. Each
// reader adds a fault for what does not hold and goes on, so one read names every fault.

#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "common/map/IntVectorStringMap.h"
#include "common/map/StringNumberMap.h"
#include "common/map/StringVectorStringMap.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/reels/IdleReelDanceData.h"
#include "games/common/reels/ReelDance.h"
#include "games/common/reels/ReelDanceData.h"
#include "games/common/reels/ReelEase.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/TopBarAlphaSettings.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/slotmachineconfig/WinFrameColors.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/common/topbanner/features/ITopBannerFeature.h"
#include "games/dynamicgame/DefinitionReading.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/FeatureFactory.h"
#include "games/dynamicgame/FrameFactory.h"
#include "games/dynamicgame/PaylineFactory.h"
#include "games/dynamicgame/StringSymbolDataMap.h"
#include "games/dynamicgame/SymbolData.h"
#include "games/dynamicgame/TopBannerFeatureFactory.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "platform/json/Fields.h"

namespace velloran {

namespace {

namespace js = pf::json;
using Value = js::Value;

std::string inQuotes(const std::string& text) {
    return DefinitionFaults::quote(text);
}

// A key holding an explicit JSON null counts as absent here. Callers therefore need one test only:
// "spinDurations": null is reported as missing, exactly like a file without the key, and "frame":
// null reaches the frame factory as a null pointer.
const Value* present(const Value& object, const char* key) {
    const Value* value = js::find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

// Null stays null, so an optional list that the file leaves out leaves its record field null as
// well. Otherwise the record gets its own copy and holds no pointer into json_.
std::shared_ptr<Value> copyOf(const Value* value) {
    return value ? std::make_shared<Value>(*value) : nullptr;
}

// One light-animation group: [resource name, rounds, [animation name, arguments, extras...], ...].
Value animationGroups(const Value* resources, std::initializer_list<const char*> extras = {}) {
    // A missing or misshapen list gives an empty array, never null, and adds no fault. Example: a
    // resource named "coin" with 2 rounds and one animation "play" without arguments becomes
    // ["coin", 2, ["play", []]].
    Value groups = Value::array();
    if (!resources || !resources->is_array()) {
        return groups;
    }
    for (const Value& resource : *resources) {
        Value group =
            Value::array({js::getString(resource, "name"), js::getNumber(resource, "animationRounds")});
        if (const Value* animations = js::find(resource, "animations");
            animations && animations->is_array()) {
            for (const Value& animation : *animations) {
                const Value* arguments = js::find(animation, "arguments");
                Value step =
                    Value::array({js::getString(animation, "name"), arguments ? *arguments : Value::array()});
                // Extras are appended in the order the caller lists them, with a null where the
                // animation lacks the key, so the positions stay fixed. With the extras applyTo
                // and skipDelay, an animation that has only skipDelay true becomes [name,
                // arguments, null, true]; leaving out the null would move skipDelay into the place
                // of applyTo.
                for (const char* extra : extras) {
                    const Value* value = js::find(animation, extra);
                    step.push_back(value ? *value : Value());
                }
                group.push_back(std::move(step));
            }
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

// Fills definition_, parts_ and symbolData_ from the parsed file. json_ and symbolData_ must
// already be set, since both are dereferenced without a test, and reelCount_ should be known by
// now, because the checks of list lengths against the reels are skipped while it is 0. The readers
// share one DefinitionReading over faults_, so what they report ends up in one list, and a fault
// in one section does not stop the next from being read.
void DynamicConfig::readSections() {
    const Value& d = *json_;
    DefinitionReading read(faults_);
    // Sound names are checked now; their bytes are read once the sound assets have arrived.
    std::unordered_set<std::string> soundAssets;
    // Only the names are gathered here. A "soundAssets" that is absent or not a list leaves the
    // set empty, and then any named sound below is reported as lacking its asset.
    if (const Value* list = js::find(d, "soundAssets"); list && list->is_array()) {
        for (const Value& entry : *list) {
            soundAssets.insert(js::getString(entry, "name"));
        }
    }
    // An empty name is not looked up, so an entry without a name draws no extra complaint about
    // "soundAssets".
    auto checkSoundName = [&](const Value& entry, const std::string& where) {
        const std::string name = read.text(entry, "name", where);
        if (!name.empty() && !soundAssets.count(name)) {
            faults_.add(where + " plays " + inQuotes(name) + ", which \"soundAssets\" lacks");
        }
    };
    if (const Value* spin = read.list(d, "spinSounds", "", false, kMaxSounds)) {
        for (std::size_t i = 0; i < spin->size(); ++i) {
            checkSoundName((*spin)[i], "spin sound " + std::to_string(i));
        }
    }
    if (const Value* sounds = read.list(d, "sounds", "", false, kMaxSounds)) {
        for (std::size_t i = 0; i < sounds->size(); ++i) {
            const std::string where = "sound " + std::to_string(i);
            read.text((*sounds)[i], "id", where);
            // The list is required for a sound, whereas the "sounds" section itself may be absent.
            // Elements are named by both positions: the second element of the first sound is
            // reported as "sound 0 element 1".
            if (const Value* list = read.list((*sounds)[i], "list", where, true, kMaxSounds)) {
                for (std::size_t j = 0; j < list->size(); ++j) {
                    checkSoundName((*list)[j], where + " element " + std::to_string(j));
                }
            }
        }
    }
    // The order of these calls matters. readSymbols fills symbolData_, which the pay table,
    // reel-stop sounds, near-miss groups, features and top banner use to resolve symbol names.
    // readReels sets the overlay and frame positions that readAssets tests to decide which assets
    // are required. readAssets fills definition_.assets, which readTopBanner searches for its
    // clips. Moving a reader ahead of one it depends on would report faults in a sound file or
    // miss real ones.
    readBounds(read);
    readSymbols(read);
    readPayoutTable(read);
    readReels(read);
    readAssets(read);
    readWeighStops(read);
    readWinActions(read);
    parts_.frame = FrameFactory::createFrame(present(d, "frame"), faults_);

    // What a feature may refer to: the ids in "assets", and the resource names of those top-banner
    // clips that are marked usedInFeature. Both are taken from the JSON rather than from the
    // records, because definition_.topBannerClips is not filled until readTopBanner runs further
    // down.
    FeatureFactory::Resources resources;
    if (const Value* list = js::find(d, "assets"); list && list->is_array()) {
        for (const Value& entry : *list) {
            resources.assetIds.insert(js::getString(entry, "id"));
        }
    }
    if (const Value* banner = present(d, "topBanner")) {
        if (const Value* clips = js::find(*banner, "topBannerClips"); clips && clips->is_array()) {
            for (const Value& clip : *clips) {
                if (js::getBool(clip, "usedInFeature")) {
                    resources.featureClips.insert(js::getString(clip, "resourceName"));
                }
            }
        }
    }
    const Value* features = read.list(d, "features", "", false, kMaxFeatures);
    // The list pointer may be null here, as "features" is optional; the factory is called either
    // way and its result replaces parts_.features.
    parts_.features = FeatureFactory::createFeatures(features, *symbolData_, resources, faults_);
    readTopBanner(read);

    if (const Value* levels = read.list(d, "disabledBetLevels", "", false)) {
        disabledBetLevels_ = read.numbers(*levels, "\"disabledBetLevels\"");
    }
    // definition_.idleReelDance is only made when the section exists, so a null record means the
    // game defines no idle dance.
    if (const Value* idle = read.object(d, "idleReelDance", "", false)) {
        read.bounded(*idle, "delay", "idleReelDance", {0, kMaxIdleSeconds});
        read.bounded(*idle, "distance", "idleReelDance", {-kMaxDanceDistance, kMaxDanceDistance});
        read.bounded(*idle, "duration", "idleReelDance", {0, kMaxShowSeconds});
        definition_.idleReelDance = std::make_shared<IdleReelDanceData>();
        // An absent number is no wait, no leg: the dance then stands still rather than run on NaN.
        const auto number = [idle](const char* key) {
            const double value = js::getNumber(*idle, key);
            return std::isfinite(value) ? value : 0.0;
        };
        definition_.idleReelDance->delay = number("delay");
        definition_.idleReelDance->distance = number("distance");
        definition_.idleReelDance->duration = number("duration");
        // The curves are converted to segments now, unlike the top-level "reelEase", which
        // readReels keeps as JSON. Without the list the record's reelEase is left as its
        // constructor set it.
        if (const Value* ease = read.list(*idle, "reelEase", "idleReelDance", false, 5)) {
            ReelDance::ReelEaseList curves;
            for (const Value& curve : *ease) {
                curves.push_back(ReelEase::segmentsFromJson(curve));
            }
            definition_.idleReelDance->reelEase = std::move(curves);
        }
    }
    if (const Value* colors = read.object(d, "winFrameColors", "", false)) {
        definition_.winFrameColors = std::make_shared<WinFrameColors>(*colors);
    }
    if (const Value* alpha = read.object(d, "topBarAlphaSettings", "", false)) {
        definition_.topBarAlphaSettings = std::make_shared<TopBarAlphaSettings>(*alpha);
    }
    if (const Value* lines = read.list(d, "payLines", "", false, DefinitionChecks::kMaxPayLines)) {
        for (std::size_t k = 0; k < lines->size(); ++k) {
            if (!(*lines)[k].is_array()) {
                faults_.add("pay line " + std::to_string(k) + " is not a list");
                continue;
            }
            definition_.payLines->push_back(read.wholeNumbers((*lines)[k], "pay line " + std::to_string(k)));
        }
    }
}

// The values read on request, bounded when the file is read: a getter then never hands the reels
// a spin that does not end, a strip that takes seconds to build or art of no size.
void DynamicConfig::readBounds(DefinitionReading& read) {
    const Value& d = *json_;
    // The third member leaves the lower bound itself out: a width of 0 is a fault, while a width
    // of 0.5 is within the range. The offset range has no such flag and takes 0 and negative
    // values too.
    const DefinitionReading::Range size{0, kMaxArtSize, true};
    const DefinitionReading::Range offset{-kMaxArtOffset, kMaxArtOffset};
    // These sit at the top level of the file, hence the empty location text. A new size or offset
    // that a getter reads on request belongs in one of these two lists, or it reaches the game
    // unbounded.
    for (const char* key :
         {"originalWidth", "originalHeight", "reelContainerHeight", "paytableOrgWidth", "paytableOrgHeight",
          "topBannerTileWidth", "topBannerTileHeight", "bgTileWidth", "bgTileHeight"}) {
        read.bounded(d, key, "", size);
    }
    for (const char* key :
         {"reelContainerY", "reelXOffset", "reelYOffset", "paylineX", "paylineY", "topBannerDividerY"}) {
        read.bounded(d, key, "", offset);
    }
    // These three ranges include 0, so a game may ask for no bounce at all; only negative values
    // and values past the upper limit fall outside.
    read.bounded(d, "minSpinLength", "", {0, kMaxSpinLength});
    read.bounded(d, "bounceTime", "", {0, kMaxBounceSeconds});
    read.bounded(d, "bounceLength", "", {0, kMaxBounceLength});
    // 0 or less: no dance.
    read.bounded(d, "reelDanceDistance", "", {-kMaxDanceDistance, kMaxDanceDistance});
    read.bounded(d, "reelDanceDuration", "", {-kMaxShowSeconds, kMaxShowSeconds});
}

// Records the symbols twice: in symbolData_ by name, for the other readers to resolve the names
// used in the file, and in definition_.symbols by id. If the section or its "symbolList" is
// missing the method returns early, and later sections then find no symbol under any name.
void DynamicConfig::readSymbols(DefinitionReading& read) {
    const Value* section = read.object(*json_, "symbols", "", true);
    if (!section) {
        return;
    }
    // Bundle names are collected first so that a symbol can be checked against them in the loop
    // below without searching "graphicsAssets" again for each one.
    std::unordered_set<std::string> bundles;
    if (const Value* graphics = js::find(*json_, "graphicsAssets"); graphics && graphics->is_array()) {
        for (const Value& entry : *graphics) {
            bundles.insert(js::getString(entry, "name"));
        }
    }
    definition_.symbolType = js::getString(*section, "type");
    if (const Value* arguments = read.list(*section, "arguments", "symbols", false)) {
        definition_.symbolArguments =
            std::make_shared<Numbers>(read.numbers(*arguments, "symbols \"arguments\""));
        // The arguments are held to the limit for display times, in either direction: -60 and 60
        // pass, 75 is a fault. The message gives the position of the entry, as the arguments have
        // no names.
        for (std::size_t i = 0; i < definition_.symbolArguments->size(); ++i) {
            read.within((*definition_.symbolArguments)[i], {-kMaxShowSeconds, kMaxShowSeconds},
                        "symbols \"arguments\" entry " + std::to_string(i));
        }
    }
    if (const Value* layers = read.list(*section, "layersWhenWinning", "symbols", false)) {
        definition_.symbolLayersWhenWinning =
            std::make_shared<Texts>(read.texts(*layers, "symbols \"layersWhenWinning\""));
    }
    if (const Value* times = read.list(*section, "layersShowTime", "symbols", false)) {
        // The map is made as soon as the list exists, even an empty one; null means the file has
        // no "layersShowTime". A time outside the range is still stored, since the fault alone is
        // enough to refuse the definition.
        definition_.symbolLayersShowTimes = std::make_shared<StringNumberMap>();
        for (std::size_t i = 0; i < times->size(); ++i) {
            const Value& entry = (*times)[i];
            read.bounded(entry, "time", "symbols \"layersShowTime\" entry " + std::to_string(i),
                         {0, kMaxShowSeconds});
            definition_.symbolLayersShowTimes->put(js::getString(entry, "action"),
                                                   js::getNumber(entry, "time"));
        }
    }
    definition_.symbolHideOthersWhenWinning = js::getBool(*section, "hideOthersWhenWinning");
    definition_.hideTickClip = js::getBool(*section, "hideTickClip");
    if (const Value* layers = read.list(*section, "tickTockLayers", "symbols", false)) {
        definition_.tickTockLayers =
            std::make_shared<Texts>(read.texts(*layers, "symbols \"tickTockLayers\""));
    }
    const Value* list = read.list(*section, "symbolList", "symbols", true, kMaxSymbols);
    // Without the list the rest of the section is left unread, including both kinds of symbol
    // animations.
    if (!list) {
        return;
    }
    // The kinds the reels can build: a symbol's own kind, else the section's kind for all.
    const bool sectionKindKnown =
        definition_.symbolType == "SimpleReelSymbol" || definition_.symbolType == "AnimatedReelSymbol";
    // An empty section kind is no fault at this point, because a game whose symbols all have a
    // kind of their own needs none. It becomes one in the loop, at the first symbol that has no
    // kind either.
    if (!definition_.symbolType.empty() && !sectionKindKnown) {
        faults_.add("symbols: \"type\" is " + inQuotes(definition_.symbolType) +
                    "; it must be \"SimpleReelSymbol\" or \"AnimatedReelSymbol\"");
    }
    bool kindlessNamed = false;
    // Ids and indices must each be unique, and they are tracked apart because they are separate
    // numberings: id 3 on one symbol and index 3 on another do not clash. Names are checked
    // through symbolData_ instead of a third set.
    std::unordered_set<int32_t> ids;
    std::unordered_set<int32_t> indices;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Value& entry = (*list)[i];
        const std::string where = "symbol " + std::to_string(i);
        const std::string name = read.text(entry, "name", where);
        // These calls are made for their checks alone and their results are dropped; the values
        // that are stored come from SymbolData::fromEntry below. The lower limit of 1 for width
        // and height is stricter than the "above 0" used for other art, so 0.5 is refused here.
        read.number(entry, "id", where);
        read.number(entry, "index", where);
        read.number(entry, "width", where, {1, kMaxArtSize});
        read.number(entry, "height", where, {1, kMaxArtSize});
        read.text(entry, "location", where);
        const std::string bundle = read.text(entry, "bundle", where);
        if (!bundle.empty() && !bundles.count(bundle)) {
            faults_.add(where + " (" + inQuotes(name) + ") lies in bundle " + inQuotes(bundle) +
                        ", which \"graphicsAssets\" lacks");
        }
        auto data = std::make_shared<SymbolData>(SymbolData::fromEntry(entry));
        // The three cases are a wrong own kind, no kind anywhere, and a usable one. A misspelt
        // section kind is not empty, so it is reported once above and does not make the symbols
        // count as kindless too.
        if (!data->type.empty() && data->type != "MysterySymbol" && data->type != "WildMysterySymbol") {
            faults_.add(where + " (" + inQuotes(name) + "): \"type\" is " + inQuotes(data->type) +
                        "; a symbol's own kind is \"MysterySymbol\" or \"WildMysterySymbol\"");
        } else if (data->type.empty() && definition_.symbolType.empty() && !kindlessNamed) {
            kindlessNamed = true;  // once: every symbol without a kind of its own has the same fault
            faults_.add(where + " (" + inQuotes(name) +
                        ") has no kind of its own and the symbols section has no \"type\"");
        }
        // customData is optional and may have any shape; only when it is an object is there a
        // revealTime to bound.
        if (data->customData && data->customData->is_object()) {
            read.bounded(*data->customData, "revealTime", where + " customData", {0, kMaxShowSeconds});
        }
        // The mask is derived from the index, not the id, so symbols can only be told apart by
        // mask while their indices differ. The duplicate check on the index below guards that.
        data->bitMask = Symbol::getBitMask(data->index);
        // This test has to come before symbolData_->put() further down; after it, a symbol would
        // find its own entry and report its own name as taken.
        if (!name.empty() && symbolData_->get(name)) {
            faults_.add(where + ": the name " + inQuotes(name) + " is taken by an earlier symbol");
        }
        // insert() returns false in `second` when the value was already in the set. With the ids
        // 4, 7, 4 the third symbol is the one reported, as "symbol 2".
        if (!ids.insert(data->id).second) {
            faults_.add(where + " (" + inQuotes(name) + "): the id " + std::to_string(data->id) +
                        " is taken by an earlier symbol");
        }
        // The index keys the reels' symbol pools, reel-stop sounds and multipliers.
        if (js::isNumber(entry, "index") && !indices.insert(data->index).second) {
            faults_.add(where + " (" + inQuotes(name) + "): the index " + std::to_string(data->index) +
                        " is taken by an earlier symbol");
        }
        // A symbol is stored even when it has faults, so the pay rules and other sections that
        // name it do not report it as unknown on top of its real fault.
        symbolData_->put(name, data);
        // The Symbol constructor takes height before width, the reverse of the order used in the
        // checks above. Take care when touching this call, as the arguments are told apart by
        // position only.
        definition_.symbols->put(
            data->id,
            std::make_shared<Symbol>(data->height, data->width, data->location, data->bundle, data->index,
                                     data->hit, name, data->type, data->masks, data->customData));
    }
    // Each entry becomes [action, groups], with the groups built by animationGroups(). The array
    // is stored even when the file has no animations, so after a full read of the section
    // symbolAnimations is an empty array rather than null.
    Value animations = Value::array();
    if (const Value* entries = read.list(*section, "symbolAnimations", "symbols", false)) {
        for (const Value& entry : *entries) {
            animations.push_back(Value::array(
                {js::getString(entry, "action"), animationGroups(js::find(entry, "resources"))}));
        }
    }
    definition_.symbolAnimations = std::make_shared<Value>(std::move(animations));
    if (const Value* entries = read.list(*section, "timelineSymbolAnimations", "symbols", false)) {
        for (const Value& entry : *entries) {
            // The list is required, but an entry without it is still stored, with an empty list of
            // texts under its action.
            const Value* resources = read.list(entry, "resources", "timelineSymbolAnimations", true);
            definition_.timelineSymbolAnimations->put(
                js::getString(entry, "action"),
                resources ? read.texts(*resources, "timelineSymbolAnimations") : Texts{});
        }
    }
}

// Builds the pay rules and scatters in file order. The multipliers are made first because
// createPayline takes them, and symbolData_ must be filled because the factories are given it to
// work with the symbols a rule names.
void DynamicConfig::readPayoutTable(DefinitionReading& read) {
    const Value* section = read.object(*json_, "payoutTable", "", true);
    if (!section) {
        return;
    }
    const std::string kind = read.text(*section, "lineClass", "payoutTable");
    // Only one kind of line exists, so any other non-empty name is a fault. Reading continues with
    // the unknown kind, which lets the rules below report their own faults in the same pass.
    if (!kind.empty() && kind != PaylineFactory::MULTIPLE_WILD_MULTIPLIER_PAY_LINE) {
        faults_.add("payoutTable: \"lineClass\" is " + inQuotes(kind) + "; the one kind is " +
                    inQuotes(PaylineFactory::MULTIPLE_WILD_MULTIPLIER_PAY_LINE));
    }
    // "multipliers" is optional, so the factory may be handed a null list. It must return an
    // object even then, because the result is dereferenced for each pay rule below.
    const auto multipliers = PaylineFactory::createMultipliers(
        read.list(*section, "multipliers", "payoutTable", false, DefinitionChecks::kMaxRules), *symbolData_,
        faults_);
    if (const Value* lines = read.list(*section, "lines", "payoutTable", true, DefinitionChecks::kMaxRules)) {
        for (std::size_t i = 0; i < lines->size(); ++i) {
            // The factory may return null for a rule, and such a rule is left out of the table.
            // The position passed as text is the one in the file, so "pay rule 3" is the fourth
            // entry of "lines" whatever was dropped before it.
            if (auto rule = PaylineFactory::createPayline(kind, (*lines)[i], *symbolData_, *multipliers,
                                                          faults_, "pay rule " + std::to_string(i))) {
                definition_.payoutTable->push_back(std::move(rule));
            }
        }
    }
    if (const Value* scatters =
            read.list(*section, "scatter", "payoutTable", false, DefinitionChecks::kMaxRules)) {
        // Read only when the file has a scatter list, and true when that list comes without the
        // key. A game without scatters keeps the value the definition record started with.
        definition_.combineLineAndScatterWins = js::getBool(*section, "combineLineAndScatterWins", true);
        for (std::size_t i = 0; i < scatters->size(); ++i) {
            definition_.scatterTable->push_back(PaylineFactory::createScatter(
                (*scatters)[i], *symbolData_, faults_, "scatter " + std::to_string(i)));
        }
    }
}

// Reads the strips and their weights, the spin durations and the horizontal positions. It must run
// before readAssets, which requires the overlay and frame art only if the positions read here
// exist.
void DynamicConfig::readReels(DefinitionReading& read) {
    const Value& d = *json_;
    // Reads a list of reels, five at most, into one of the two strip tables. Both tables go
    // through it, so layouts and weights are held to the same shape and length limit.
    auto lists = [&](const char* key, IntLists& out) {
        if (const Value* reels = read.list(d, key, "", true, 5)) {
            for (std::size_t k = 0; k < reels->size(); ++k) {
                const Value& reel = (*reels)[k];
                if (!reel.is_array() || reel.size() > DefinitionChecks::kMaxStripLength) {
                    faults_.add(inQuotes(key) + " reel " + std::to_string(k) + " is not a list of at most " +
                                std::to_string(DefinitionChecks::kMaxStripLength) + " numbers");
                    // The empty reel keeps the places of those after it: if reel 1 is bad, reel 2
                    // is still stored at index 2 and later messages about it name the right reel.
                    out.emplace_back();
                    continue;
                }
                out.push_back(read.wholeNumbers(reel, inQuotes(key) + " reel " + std::to_string(k)));
            }
        }
    };
    lists("reelLayouts", *definition_.reelLayouts);
    lists("reelWeights", *definition_.reelWeights);

    const std::string durationsWhere = "\"spinDurations\"";
    // Two shapes are accepted. A plain list such as [1, 1.5, 2] is a single set with one duration
    // per reel. An object holds several such sets under "durations" and a "random" flag. Both end
    // up in `sets`, so the checks below treat them alike.
    std::vector<SpinDurations::Durations> sets;
    bool random = false;
    if (const Value* durations = present(d, "spinDurations")) {
        if (durations->is_array()) {
            sets.push_back(read.numbers(*durations, durationsWhere));
        } else if (durations->is_object()) {
            random = js::getBool(*durations, "random");
            if (const Value* list = read.list(*durations, "durations", "spinDurations", true)) {
                for (const Value& set : *list) {
                    // A set that is not a list becomes an empty one and so keeps its position. The
                    // length check below then reports it as having 0 entries, provided the number
                    // of reels is known.
                    sets.push_back(set.is_array() ? read.numbers(set, durationsWhere)
                                                  : SpinDurations::Durations{});
                }
            }
        } else {
            faults_.add(durationsWhere + " is neither a list nor an object");
        }
    } else {
        faults_.add(durationsWhere + " is missing");
    }
    // A reel's spin ends with its bounce, so it lasts at least the bounce.
    const double bounce = bounceTime();
    // The number of reels is 0 when it is not known, and the length check is then skipped rather
    // than reporting every set.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (reelCount_ && sets[i].size() != reelCount_) {
            faults_.add(durationsWhere + " list " + std::to_string(i) + " has " +
                        std::to_string(sets[i].size()) + " entries, the game has " +
                        std::to_string(reelCount_) + " reels");
        }
        for (std::size_t k = 0; k < sets[i].size(); ++k) {
            const std::string what =
                durationsWhere + " list " + std::to_string(i) + " entry " + std::to_string(k);
            // The comparison with the bounce is made only for a duration that is itself in range,
            // and only if the bounce is. With a bounceTime of 0.15, an entry of 0.1 is a fault.
            // With a bounceTime of 90, readBounds has already reported it, and blaming each
            // duration for being shorter would bury that one cause.
            if (read.within(sets[i][k], {0, kMaxSpinSeconds, true}, what) && bounce <= kMaxBounceSeconds &&
                sets[i][k] < bounce) {
                faults_.add(what + " is shorter than \"bounceTime\"");
            }
        }
    }
    // `sets` is moved away here, so this must stay after the checks above. setup_.random may be
    // null.
    definition_.spinDurations = std::make_shared<SpinDurations>(std::move(sets), random, setup_.random);
    // Kept as JSON, in a copy of its own; null when the file has no "reelEase".
    definition_.reelEase = copyOf(read.list(d, "reelEase", "", false, 5));

    // One position per reel is required, and the count is compared with the engine's reels when
    // that is known. For a five-reel game a list of four is a fault.
    if (const Value* xs = read.list(d, "reelXPositions", "", true, 5)) {
        definition_.reelXPositions = std::make_shared<Numbers>(read.numbers(*xs, "\"reelXPositions\""));
        for (std::size_t i = 0; i < definition_.reelXPositions->size(); ++i) {
            read.within((*definition_.reelXPositions)[i], {-kMaxArtOffset, kMaxArtOffset},
                        "\"reelXPositions\" entry " + std::to_string(i));
        }
        if (reelCount_ && definition_.reelXPositions->size() != reelCount_) {
            faults_.add("\"reelXPositions\" has " + std::to_string(definition_.reelXPositions->size()) +
                        " entries, the game has " + std::to_string(reelCount_) + " reels");
        }
    }
    // Optional, and not tied to the number of reels: up to 100 positions are taken. The field
    // stays null without the list, and readAssets relies on that to decide whether the "frame"
    // asset is needed.
    if (const Value* xs = read.list(d, "frameXPositions", "", false, 100)) {
        definition_.frameXPositions = std::make_shared<Numbers>(read.numbers(*xs, "\"frameXPositions\""));
        for (std::size_t i = 0; i < definition_.frameXPositions->size(); ++i) {
            read.within((*definition_.frameXPositions)[i], {-kMaxArtOffset, kMaxArtOffset},
                        "\"frameXPositions\" entry " + std::to_string(i));
        }
    }
    // Follows the same rules as the frame positions; a list that is not empty makes
    // "reels_overlay" a required asset.
    if (const Value* xs = read.list(d, "reelOverlayXPositions", "", false, 100)) {
        definition_.reelOverlayXPositions =
            std::make_shared<Numbers>(read.numbers(*xs, "\"reelOverlayXPositions\""));
        for (std::size_t i = 0; i < definition_.reelOverlayXPositions->size(); ++i) {
            read.within((*definition_.reelOverlayXPositions)[i], {-kMaxArtOffset, kMaxArtOffset},
                        "\"reelOverlayXPositions\" entry " + std::to_string(i));
        }
    }
}

// Records the assets and then checks that the ones the game will draw are among them. The required
// set depends on the positions that readReels has stored, so this runs after it.
void DynamicConfig::readAssets(DefinitionReading& read) {
    const Value& d = *json_;
    std::unordered_set<std::string> bundles;
    if (const Value* graphics = js::find(d, "graphicsAssets"); graphics && graphics->is_array()) {
        for (const Value& entry : *graphics) {
            bundles.insert(js::getString(entry, "name"));
        }
    }
    std::unordered_set<std::string> ids;
    if (const Value* list = read.list(d, "assets", "", false, kMaxAssets)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = "asset " + std::to_string(i);
            const std::string id = read.text((*list)[i], "id", where);
            const std::string location = read.text((*list)[i], "location", where);
            const std::string bundle = read.text((*list)[i], "bundle", where);
            if (!bundle.empty() && !bundles.count(bundle)) {
                faults_.add(where + " (" + inQuotes(id) + ") lies in bundle " + inQuotes(bundle) +
                            ", which \"graphicsAssets\" lacks");
            }
            // The id is noted even when its bundle is unknown, so a required asset with a wrong
            // bundle gives one fault, not a second one saying that the asset is missing.
            ids.insert(id);
            definition_.assets->put(id, std::make_shared<AssetData>(location, bundle));
        }
    }
    // The reason is part of the message, so whoever wrote the file learns which setting calls for
    // the asset. With overlay positions but no such asset, the text ends in "is missing
    // ("reelOverlayXPositions" places it)".
    auto need = [&](const std::string& id, const std::string& why) {
        if (!ids.count(id)) {
            faults_.add("the asset " + inQuotes(id) + " is missing (" + why + ")");
        }
    };
    need("reels_bg", "the reel background");
    need("paytable", "the pay table background");
    // The pointer is null when the file gave no list, so it is tested before the contents. An
    // empty list places nothing and needs no art.
    if (definition_.reelOverlayXPositions && !definition_.reelOverlayXPositions->empty()) {
        need("reels_overlay", "\"reelOverlayXPositions\" places it");
    }
    if (definition_.frameXPositions && !definition_.frameXPositions->empty()) {
        need("frame", "\"frameXPositions\" places it");
    }
    if (const Value* clips = read.list(d, "customReelClips", "", false, 100)) {
        *definition_.customReelClips = read.texts(*clips, "\"customReelClips\"");
        for (const std::string& clip : *definition_.customReelClips) {
            need(clip, "\"customReelClips\" names it");
        }
    }
    if (const Value* stops = read.list(d, "reelStopSounds", "", false, kMaxSounds)) {
        for (std::size_t i = 0; i < stops->size(); ++i) {
            const Value& entry = (*stops)[i];
            const std::string where = "reel-stop sound " + std::to_string(i);
            IntVectorStringMap::Texts names;
            // An entry gives either a list "names" or a single "name", and the single one becomes
            // a list of one. "name" is only read when there is no usable "names".
            if (const Value* list = read.list(entry, "names", where, false)) {
                names = read.texts(*list, where + " names");
            } else {
                names = {read.text(entry, "name", where)};
            }
            if (const Value* symbols = read.list(entry, "symbols", where, true)) {
                for (const Value& name : *symbols) {
                    const auto data = read.symbol(*symbolData_, name, where);
                    if (!data) {
                        continue;
                    }
                    // The same names are stored under the index of each listed symbol. An entry
                    // with the name "stop" for two symbols whose indices are 2 and 5 puts ["stop"]
                    // under both 2 and 5. A symbol that cannot be resolved is passed over and the
                    // rest still get their sounds.
                    definition_.reelStopSounds->put(data->index, names);
                }
            }
        }
    }
}

// Turns the near-miss groups from symbol names into symbol ids, and the combinations from group
// ids into positions of groups. The groups have to be read first, since the combinations are
// resolved through groupIndex.
void DynamicConfig::readWeighStops(DefinitionReading& read) {
    const Value* section = read.object(*json_, "weighStops", "", true);
    if (!section) {
        return;
    }
    std::unordered_map<std::string, int32_t> groupIndex;
    if (const Value* groups = read.list(*section, "weighStopsSymbols", "weighStops", true, kMaxSymbols)) {
        for (std::size_t g = 0; g < groups->size(); ++g) {
            const Value& group = (*groups)[g];
            const std::string where = "near-miss group " + std::to_string(g);
            std::vector<int32_t> ids;
            if (const Value* names = read.list(group, "list", where, true, kMaxSymbols)) {
                for (const Value& name : *names) {
                    const auto data = read.symbol(*symbolData_, name, where);
                    if (!data) {
                        continue;
                    }
                    ids.push_back(data->id);
                }
            }
            // The position g is also the group's place in weighStopsSymbols, because a group is
            // pushed there even when its list is missing or empty. Skipping a bad group would make
            // the later positions point at the wrong one. When two groups share an id, emplace()
            // keeps the first.
            groupIndex.emplace(js::getString(group, "id"), static_cast<int32_t>(g));
            definition_.weighStopsSymbols->push_back(std::move(ids));
        }
    }
    // The flag sits at the top level of the file, not in this section. It decides only whether the
    // combinations are required; if they are present they are read either way.
    const bool weighs = js::getBool(*json_, "shouldWeighStops");
    if (const Value* combos = read.list(*section, "weighStopsSymbolCombos", "weighStops", weighs)) {
        for (const Value& combo : *combos) {
            std::vector<int32_t> indexes;
            // With groups "low" at 0 and "high" at 1, the combination ["high", "low", "high"]
            // becomes [1, 0, 1]. One that is not a list is stored empty, so the others keep their
            // order and place.
            if (combo.is_array()) {
                for (const Value& id : combo) {
                    // A group id that no group has stands for the first group.
                    const auto found =
                        id.is_string() ? groupIndex.find(id.get<std::string>()) : groupIndex.end();
                    indexes.push_back(found == groupIndex.end() ? 0 : found->second);
                }
            }
            definition_.weighStopsSymbolCombos->push_back(std::move(indexes));
        }
    }
    // Stored as symbol ids, like the members of the groups, so the two can be compared directly.
    if (const Value* names = read.list(*section, "forbiddenWeighSymbols", "weighStops", false, kMaxSymbols)) {
        for (const Value& name : *names) {
            const auto data = read.symbol(*symbolData_, name, "weighStops: \"forbiddenWeighSymbols\"");
            if (!data) {
                continue;
            }
            definition_.forbiddenWeighSymbols->push_back(data->id);
        }
    }
    // The weights are required whatever shouldWeighStops says.
    if (const Value* weights = read.list(*section, "weights", "weighStops", true)) {
        definition_.weights = std::make_shared<Numbers>(read.numbers(*weights, "weighStops \"weights\""));
    }
}

// Makes one WinAction per band, in file order. The section is optional, and without it no band is
// added.
void DynamicConfig::readWinActions(DefinitionReading& read) {
    const Value* bands = read.list(*json_, "winActions", "", false, kMaxWinActions);
    if (!bands) {
        return;
    }
    for (std::size_t i = 0; i < bands->size(); ++i) {
        const Value& band = (*bands)[i];
        const std::string where = "win band " + std::to_string(i);
        const double minValue = read.number(band, "minValue", where);
        double maxValue = read.number(band, "maxValue", where);
        // A maxValue of -1 stands for no upper limit and becomes the largest double, so later
        // comparisons need no special case. A band from 50 to -1 thus covers 50 up to any win.
        // Only exactly -1 is treated this way.
        if (maxValue == -1) {
            maxValue = std::numeric_limits<double>::max();
        }
        // Stays null for a band without a "reelDance" object, and is passed to the WinAction like
        // that.
        std::shared_ptr<ReelDanceData> dance;
        if (const Value* d = read.object(band, "reelDance", where, false)) {
            // 0 or less is no dance (distance, duration) or no wait (delay).
            read.bounded(*d, "distance", where + " reelDance", {-kMaxDanceDistance, kMaxDanceDistance});
            read.bounded(*d, "duration", where + " reelDance", {-kMaxShowSeconds, kMaxShowSeconds});
            read.bounded(*d, "delay", where + " reelDance", {-kMaxShowSeconds, kMaxShowSeconds});
            dance = std::make_shared<ReelDanceData>();
            dance->distance = js::getNumber(*d, "distance");
            dance->duration = js::getNumber(*d, "duration");
            dance->knackSound = js::getString(*d, "knackSound");
            dance->delay = js::getNumber(*d, "delay");
        }
        const std::string action = read.text(band, "action", where);
        const double amountTime = read.number(band, "winAmountTime", where, {0, kMaxShowSeconds});
        const double completeDelay = read.number(band, "completeDelay", where, {0, kMaxShowSeconds});
        definition_.winActions->push_back(std::make_shared<WinAction>(
            minValue, js::getBool(band, "minInclusive"), maxValue, js::getBool(band, "maxInclusive"), action,
            amountTime, completeDelay, js::getString(band, "sound"), dance));
    }
}

// Must follow readAssets and readSymbols: clips are looked up in definition_.assets, and the
// symbol animations are resolved through symbolData_. The section itself is required, though the
// lists in it are optional.
void DynamicConfig::readTopBanner(DefinitionReading& read) {
    const Value* banner = read.object(*json_, "topBanner", "", true);
    if (!banner) {
        return;
    }
    definition_.topBannerMaskEnabled = js::getBool(*banner, "maskEnabled", true);
    if (const Value* clips = read.list(*banner, "topBannerClips", "topBanner", false, kMaxAssets)) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const Value& c = (*clips)[i];
            const std::string where = "top-banner clip " + std::to_string(i);
            auto clip = std::make_shared<TopBannerClip>();
            clip->resourceName = read.text(c, "resourceName", where);
            // An empty resource name is not looked up, so a clip without one is not also reported
            // as showing an asset that is lacking.
            if (!clip->resourceName.empty() && !definition_.assets->get(clip->resourceName)) {
                faults_.add(where + " shows the asset " + inQuotes(clip->resourceName) +
                            ", which \"assets\" lacks");
            }
            clip->relativeXPos = read.number(c, "relativeX", where);
            clip->relativeYPos = read.number(c, "relativeY", where);
            // From here on the keys are optional, while the position above is read as a required
            // number. An absent width or height is stored as -1, which marks it as not given,
            // since 0 could be taken for a size. Scales default to 1 and offsets to 0, which leave
            // the clip unchanged.
            clip->relativeWidth = js::getNumber(c, "relativeWidth", -1);
            clip->relativeHeight = js::getNumber(c, "relativeHeight", -1);
            clip->animateInCode = js::getBool(c, "animateInCode");
            clip->nonWidescreenScale = js::getNumber(c, "nonWidescreenScale", 1);
            clip->tile = js::getBool(c, "tile");
            clip->xOffset = js::getNumber(c, "xOffset", 0);
            clip->yOffset = js::getNumber(c, "yOffset", 0);
            clip->ignoreRatio = js::getBool(c, "ignoreRatio");
            clip->relativeToGame = js::getBool(c, "relativeToGame");
            clip->downLightOnTopBannerSymbolAnimationWin =
                js::getBool(c, "downLightOnTopBannerSymbolAnimationWin");
            clip->usedInFeature = js::getBool(c, "usedInFeature");
            clip->widescreenScale = js::getNumber(c, "widescreenScale", 1);
            clip->desktopScale = js::getNumber(c, "desktopScale", 1);
            definition_.topBannerClips->push_back(std::move(clip));
        }
    }
    Value animations = Value::array();
    if (const Value* entries = read.list(*banner, "topBannerAnimations", "topBanner", false)) {
        for (const Value& entry : *entries) {
            // The steps here carry two more slots than those of the reel symbols: [name,
            // arguments, applyTo, skipDelay]. Code that reads them goes by position, so the order
            // of the extras must not change.
            animations.push_back(
                Value::array({js::getString(entry, "action"),
                              animationGroups(js::find(entry, "resources"), {"applyTo", "skipDelay"})}));
        }
    }
    definition_.topBannerAnimations = std::make_shared<Value>(std::move(animations));
    Value symbolAnimations = Value::array();
    if (const Value* entries = read.list(*banner, "topBannerSymbolAnimations", "topBanner", false)) {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const Value& entry = (*entries)[i];
            // A missing "symbol" is passed on as a JSON null, so it takes the same path as a name
            // that cannot be resolved, and the entry is dropped.
            const Value* name = js::find(entry, "symbol");
            const auto data = read.symbol(*symbolData_, name ? *name : Value(),
                                          "top-banner symbol animation " + std::to_string(i));
            if (!data) {
                continue;
            }
            // Each entry is [symbol index, label, groups]. The key in the file is "resource" here,
            // in the singular, unlike the "resources" of the other animation lists.
            symbolAnimations.push_back(Value::array(
                {data->index, js::getString(entry, "label"), animationGroups(js::find(entry, "resource"))}));
        }
    }
    definition_.topBannerSymbolAnimations = std::make_shared<Value>(std::move(symbolAnimations));
    *parts_.topBannerFeatures = TopBannerFeatureFactory::createFeatures(
        read.list(*banner, "topBannerFeatures", "topBanner", false, kMaxFeatures),
        [this](const std::string& fault) { faults_.add(fault); });
}

// Builds the playable sounds once the bytes of the sound assets are there; run earlier,
// soundBytes() would give null for those still missing. The names were checked in readSections, so
// no fault is added here. Spin sounds are appended to the list, so a second call would double
// them.
void DynamicConfig::readSounds() {
    const Value& d = *json_;
    if (const Value* spin = present(d, "spinSounds"); spin && spin->is_array()) {
        for (const Value& entry : *spin) {
            // The arguments go by position, as for the sounds below. A spin sound has no
            // "callback" or "delay" of its own, so false and 0 are passed in their places;
            // "repeats" and "repeatDelay" are 0 when absent.
            parts_.spinSounds->push_back(std::make_shared<SoundData>(
                soundBytes(js::getString(entry, "name")), js::getNumber(entry, "volume"), false, 0,
                js::getNumber(entry, "repeats", 0), true, js::getNumber(entry, "repeatDelay", 0)));
        }
    }
    if (const Value* sounds = present(d, "sounds"); sounds && sounds->is_array()) {
        for (const Value& entry : *sounds) {
            // One id can hold several sounds, kept in file order. An entry without a usable list
            // is still stored under its id, with an empty list.
            SoundMap::Sounds list;
            if (const Value* elements = js::find(entry, "list"); elements && elements->is_array()) {
                for (const Value& e : *elements) {
                    list.push_back(std::make_shared<SoundData>(
                        soundBytes(js::getString(e, "name")), js::getNumber(e, "volume"),
                        js::getBool(e, "callback"), js::getNumber(e, "delay", 0),
                        js::getNumber(e, "repeats", 0), true, js::getNumber(e, "repeatDelay", 0)));
                }
            }
            parts_.sounds->put(js::getString(entry, "id"), std::move(list));
        }
    }
}

}  // namespace velloran
