/*
 * Turns one game definition from JSON bytes into the sections, parts and engine of a running game,
 * or refuses it with a list of faults. load() asks the loader for the file; parse() checks size,
 * deciphers when asked, reads the values and sections, and gathers faults into faults_ before
 * deciding. If there are none it makes the engine and requests graphics and sounds, whose answers
 * onGraphic() and onSound() count. partLoaded() waits for both parts and dispatches loaded;
 * refuse() dispatches refused instead. Loader callbacks are tied to guard_, so answers after
 * destroy() do nothing.
 */
#include "games/dynamicgame/DynamicConfig.h"

#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/Util.h"
#include "common/loader/LoadUtil.h"
#include "common/map/IntVectorStringMap.h"
#include "common/map/StringNumberMap.h"
#include "common/map/StringVectorStringMap.h"
#include "error/ErrorIds.h"
#include "error/IErrorHandler.h"
#include "games/common/IFeature.h"
#include "games/common/IFrame.h"
#include "games/common/SlotMachine.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/IdleReelDanceData.h"
#include "games/common/reels/ReelDanceData.h"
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
#include "games/dynamicgame/FeatureFactory.h"
#include "games/dynamicgame/FrameFactory.h"
#include "games/dynamicgame/PaylineFactory.h"
#include "games/dynamicgame/StringSymbolDataMap.h"
#include "games/dynamicgame/SymbolData.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "platform/codec/Base64.h"
#include "platform/io/Storage.h"
#include "platform/json/Fields.h"
#include "platform/json/Numbers.h"
#include "platform/skel/BundleReader.h"

namespace velloran {

// What the content loader lets through is what the reader reads.
static_assert(DynamicConfig::kMaxFileBytes == LoadUtil::MAX_DEFINITION_BYTES);

namespace {

namespace js = pf::json;
using Value = js::Value;

// Each name here needs a matching branch in onGraphic(), which sorts the arriving assets by it; a
// type without a branch is refused on arrival.
constexpr const char* kGraphicTypes[] = {"graphics", "paytable", "topbanner"};

bool knownGraphicType(const std::string& type) {
    for (const char* known : kGraphicTypes) {
        if (type == known) {
            return true;
        }
    }
    return false;
}

std::string inQuotes(const std::string& text) {
    return DefinitionFaults::quote(text);
}

// Treats a key set to null like a key that is not there, which lets readValues() keep a default in
// both cases.
const Value* present(const Value& object, const char* key) {
    const Value* value = js::find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

}  // namespace

// The object has to be owned by a shared_ptr from the start, because parse() calls
// shared_from_this() when it makes the engine.
std::shared_ptr<DynamicConfig> DynamicConfig::create(Setup setup) {
    return std::shared_ptr<DynamicConfig>(new DynamicConfig(std::move(setup)));
}

DynamicConfig::DynamicConfig(Setup setup)
    : setup_(std::move(setup)), symbolData_(std::make_shared<StringSymbolDataMap>()) {
    // Until the file is read: empty sections, and the values an absent key reads as.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    // The tables that destroy() walks without a null check are created here, so a config whose
    // file has not arrived can still be destroyed. Sections left out, such as spinDurations and
    // idleReelDance, stay null until read and are tested there.
    definition_ = SlotMachineDefinition{
        .payoutTable = std::make_shared<PayLines>(),
        .scatterTable = std::make_shared<Scatters>(),
        .payoutTableLayout = std::make_shared<PayoutTableItems>(),
        .reelLayouts = std::make_shared<Strips>(),
        .reelWeights = std::make_shared<IntLists>(),
        .originalWidth = unset,
        .originalHeight = unset,
        .symbols = std::make_shared<SymbolMap>(nullptr, std::vector<std::shared_ptr<Symbol>>{}),
        .symbolAnimations = std::make_shared<Value>(Value::array()),
        .timelineSymbolAnimations = std::make_shared<StringVectorStringMap>(),
        .assets = std::make_shared<AssetDataMap>(),
        .weighStopsSymbols = std::make_shared<IntLists>(),
        .weighStopsSymbolCombos = std::make_shared<IntLists>(),
        .forbiddenWeighSymbols = std::make_shared<Ints>(),
        .graphicsAssets = std::make_shared<GraphicAssets>(),
        .paytableGraphicsAssets = std::make_shared<GraphicAssets>(),
        .topBannerGraphicsAssets = std::make_shared<GraphicAssets>(),
        .topBannerClips = std::make_shared<TopBannerClips>(),
        .winActions = std::make_shared<WinActions>(),
        .reelContainerY = unset,
        .reelContainerHeight = unset,
        .reelXOffset = unset,
        .paylineX = unset,
        .paylineY = unset,
        .reelStopSounds = std::make_shared<IntVectorStringMap>(),
        .reelDanceDuration = unset,
        .paytableOrgWidth = unset,
        .paytableOrgHeight = unset,
        .topBannerTileWidth = unset,
        .topBannerTileHeight = unset,
        .bgTileWidth = unset,
        .bgTileHeight = unset,
        .customReelClips = std::make_shared<Texts>(),
        .topBannerAnimations = std::make_shared<Value>(Value::array()),
        .topBannerSymbolAnimations = std::make_shared<Value>(Value::array()),
        .bounceTime = 0.15,
        .bounceLength = 4,
        .topBannerDividerY = unset,
        .payLines = std::make_shared<IntLists>(),
    };
    parts_ = SlotMachineInstanceParts{
        .spinSounds = std::make_shared<SoundDatas>(),
        .sounds = std::make_shared<SoundMap>(),
        .topBannerFeatures = std::make_shared<TopBannerFeatures>(),
    };
}

DynamicConfig::~DynamicConfig() {
    // The loader may still hold callbacks that captured this; revoking the guard turns them into
    // no-ops.
    guard_.revoke();
}

void DynamicConfig::load(std::shared_ptr<GameData> gameData, bool reload) {
    gameData_ = std::move(gameData);
    if (!setup_.loader) {
        faults_.add("no game file loader");
        refuse();
        return;
    }
    // The loader learns the game before it is asked for the file, since loadConfig() may answer
    // inside the call.
    setup_.loader->init(gameData_, reload);
    setup_.loader->loadConfig(
        [this, alive = guard_.token()](IGameLoadUtil::Bytes bytes) {
            // The token is a copy held by the lambda, so this test works without touching the
            // config, which may be gone by now.
            if (!alive) {
                return false;
            }
            parse(bytes);
            // Read whole and checked; the assets asked for inside parse() may have ended the game.
            return alive && json_ && !isRefused();
        },
        setup_.configFileName);
}

std::shared_ptr<const std::vector<uint8_t>> DynamicConfig::soundBytes(const std::string& name) const {
    const auto found = soundBytes_.find(name);
    // Null stands for two cases: a name that did not arrive, and a sound that arrived without
    // bytes.
    return found == soundBytes_.end() ? nullptr : found->second;
}

void DynamicConfig::parse(const IGameLoadUtil::Bytes& bytes) {
    if (json_ || isRefused()) {
        return;  // the definition arrives once
    }
    if (!bytes) {
        faults_.add("the definition file is empty");
        return refuse();
    }
    // The size is tested before the copy, the deciphering and the parsing, so an oversized file
    // costs none of them. A file of exactly kMaxFileBytes passes.
    if (bytes->size() > kMaxFileBytes) {
        faults_.add("the definition file has " + std::to_string(bytes->size()) + " bytes, allowed are " +
                    std::to_string(kMaxFileBytes));
        return refuse();
    }
    std::string text(bytes->begin(), bytes->end());
    // The configured key is itself Base64 text; its decoded form is what decryptData() takes.
    // Either step failing ends the reading, as there is nothing left to parse.
    if (setup_.useEncryption) {
        const auto keyHex = pf::codec::Base64::decode(setup_.configKey);
        if (!keyHex.ok()) {
            faults_.add("the game-definition key is not Base64: " + keyHex.error());
            return refuse();
        }
        auto plain = Util::decryptData(text, keyHex.value());
        if (!plain.ok()) {
            faults_.add("the definition cannot be deciphered: " + plain.error());
            return refuse();
        }
        text = std::move(plain.value());
    }
    auto parsed = js::parse(text);
    if (!parsed.ok()) {
        faults_.add("the definition is not JSON: " + parsed.error());
        return refuse();
    }
    if (!parsed.value().is_object()) {
        faults_.add("the definition is not a JSON object");
        return refuse();
    }
    // Stored before the sections are checked, because number(), whole(), flag() and
    // readPayoutTableLayout() all read from json_. A set json_ therefore means parsed, not
    // accepted, and load() tests isRefused() as well.
    json_ = std::make_shared<const Value>(std::move(parsed.value()));
    readValues();
    const Value& d = *json_;
    DefinitionReading read(faults_);
    // Asset urls become paths below the game's folder: each must stay inside it.
    // A url must name a file of its own: not a folder, and not the definition file, which the
    // game's download and its loader would otherwise overwrite with the asset.
    auto checkUrl = [this](const Value& entry, const std::string& url, const std::string& where) {
        // text() returns an empty url for an absent member and for one of the wrong kind, and has
        // already reported both. Only a url that is present as an empty text still needs its fault
        // here.
        if (url.empty()) {
            if (const Value* member = js::find(entry, "url"); member && member->is_string()) {
                faults_.add(where + ": \"url\" is empty");
            }
            return;
        }
        // The early return above guarantees at least one character, which back() needs.
        if (url.back() == '/') {
            faults_.add(where + ": \"url\" " + inQuotes(url) + " names a folder");
            return;
        }
        // The confined form, not the raw url, is compared with the definition's file name, so
        // another spelling that confine() reduces to the same path is caught too.
        if (const auto confined = pf::io::Storage::confine(url); !confined.ok()) {
            faults_.add(where + ": \"url\" is refused: " + confined.error());
        } else if (confined.value() == setup_.configFileName) {
            faults_.add(where + ": \"url\" " + inQuotes(url) + " names the definition file");
        }
    };

    const std::string engineName = js::getString(d, "engine");
    // The reel count follows from the engine name alone. An unknown name leaves it unset, and the
    // checks that depend on it are skipped further down.
    if (engineName == OLD_SCHOOL_ENGINE) {
        reelCount_ = 3;
    } else if (engineName == OLD_SCHOOL_FIVE_REEL_ENGINE) {
        reelCount_ = 5;
    } else {
        faults_.add(js::isAbsent(d, "engine")
                        ? std::string("\"engine\" is missing")
                        : "\"engine\" names " + inQuotes(engineName) + ", which is not an engine");
    }
    // A failed list() has added its fault and returns null. Reading goes on regardless, so the
    // entries of the other list are still checked.
    const Value* graphics = read.list(d, "graphicsAssets", "", true, kMaxBundles);
    if (graphics && graphics->empty()) {
        faults_.add("\"graphicsAssets\" has no entry");
    }
    const Value* sounds = read.list(d, "soundAssets", "", true, kMaxSounds);
    // Called for its faults alone; readPayoutTableLayout() looks the list up again by itself.
    read.list(d, "payoutTableLayout", "", true, kMaxLabels);
    if (graphics) {
        for (std::size_t i = 0; i < graphics->size(); ++i) {
            const std::string where = "graphics asset " + std::to_string(i);
            checkUrl((*graphics)[i], read.text((*graphics)[i], "url", where), where);
            // The result is dropped on purpose: the loader takes the name from the entry again,
            // and only the check matters here.
            read.text((*graphics)[i], "name", where);
            const std::string type = read.text((*graphics)[i], "type", where);
            if (!type.empty() && !knownGraphicType(type)) {
                faults_.add(where + ": \"type\" is " + inQuotes(type) +
                            "; it must be \"graphics\", \"paytable\" or "
                            "\"topbanner\"");
            }
        }
    }
    if (sounds) {
        for (std::size_t i = 0; i < sounds->size(); ++i) {
            checkUrl((*sounds)[i], read.text((*sounds)[i], "url", "sound asset " + std::to_string(i)),
                     "sound asset " + std::to_string(i));
            read.text((*sounds)[i], "name", "sound asset " + std::to_string(i));
        }
    }
    // The layout and the sections are filled in before DefinitionChecks, which is handed the whole
    // config and compares what was read.
    readPayoutTableLayout();
    readSections();
    // With 0 reels there is nothing to measure the strips against, and the engine fault already
    // refuses the file.
    if (reelCount_ != 0) {
        DefinitionChecks::check(*this, reelCount_, faults_);
    }
    // Everything since the JSON was stored only gathers faults, so a bad url and an unknown engine
    // show up in one refusal. Beyond this test graphics and sounds cannot be null: both lists are
    // required, and list() adds a fault whenever it returns null for one.
    if (!faults_.empty()) {
        return refuse();
    }

    // The definition holds: make the engine, then ask for the assets.
    if (const auto maker = setup_.engines.find(engineName); maker != setup_.engines.end() && maker->second) {
        // The engine must exist before the assets are requested, because the last asset may arrive
        // inside the calls below and set off the loaded signal. A name without a maker leaves
        // engine_ empty and loading continues.
        engine_ = maker->second(gameData_ ? gameData_->name() : std::string(), shared_from_this());
    }
    // Both totals are set before the first request. With a total still at 0, onGraphic() would
    // take an immediate answer for a surplus one and drop it.
    graphicsTotal_ = graphics->size();
    soundsTotal_ = sounds->size();
    // Both parts may finish inside these calls; the second part reads the sections.
    if (graphicsTotal_ == 0) {
        partLoaded();
    } else {
        setup_.loader->parseAndLoadGraphicAssets(
            *graphics, guard_.whileAlive([this](IGameLoadUtil::Bytes data, const std::string& type,
                                                const std::string& name) { onGraphic(data, type, name); }));
    }
    // The loader may have answered inside the call: a graphic can have refused the game, or a
    // listener can have called destroy(), which also lets go of the loader used below.
    if (isRefused() || !guard_.alive()) {
        return;
    }
    if (soundsTotal_ == 0) {
        // A game without sounds is allowed. Its sound part counts as finished at once; otherwise
        // partsLoaded_ would stop at 1 and loaded would not be dispatched.
        partLoaded();
    } else {
        setup_.loader->parseAndLoadSoundAssets(
            *sounds, guard_.whileAlive([this](IGameLoadUtil::Bytes data, const std::string& name) {
                onSound(data, name);
            }));
    }
}

void DynamicConfig::onGraphic(const IGameLoadUtil::Bytes& bytes, const std::string& type,
                              const std::string& name) {
    // Answers after a refusal are dropped, so refused is not dispatched again for them. Answers
    // beyond the total are dropped too, as they would add assets the definition did not list.
    if (isRefused() || graphicsLoaded_ >= graphicsTotal_) {
        return;
    }
    // Counts answers, not successes: a graphic without bytes moves the count on as well, which
    // lets a check through DefinitionFileLoadUtil run to its end.
    ++graphicsLoaded_;
    // Counted from the headers before any page is decoded. A bundle whose header does not read
    // counts nothing here: the bundle reader refuses it.
    if (const auto pixels = bytes ? pf::skel::BundleReader::storedPixels(*bytes)
                                  : pf::core::Result<uint64_t>::failure("no bytes");
        pixels.ok()) {
        // The sum runs over all three asset types. With a limit of 100, bundles of 60 and 40
        // pixels would pass, and one more pixel would refuse the game.
        graphicsPixels_ += *pixels;
        if (graphicsPixels_ > kMaxGamePixels) {
            faults_.add("with graphics asset " + inQuotes(name) + " the game's bundles hold " +
                        std::to_string(graphicsPixels_) + " pixels, more than the " +
                        std::to_string(kMaxGamePixels) + " a game may hold");
            // Returning here keeps the bundle that broke the limit out of the asset lists.
            return refuse();
        }
    }
    // The asset is made even when bytes is null, so the lists keep one entry for each accepted
    // answer.
    auto asset = std::make_shared<GraphicAsset>(name, GraphicAsset::BundleClass(bytes), true);
    if (type == "graphics") {
        definition_.graphicsAssets->push_back(std::move(asset));
    } else if (type == "paytable") {
        definition_.paytableGraphicsAssets->push_back(std::move(asset));
    } else if (type == "topbanner") {
        definition_.topBannerGraphicsAssets->push_back(std::move(asset));
    } else {
        faults_.add("graphics asset " + inQuotes(name) + " arrived with the type " + inQuotes(type));
        return refuse();
    }
    // Equality is reached once, because the test at the top turns surplus answers away; the
    // graphics part is thus reported a single time.
    if (graphicsLoaded_ == graphicsTotal_) {
        partLoaded();
    }
}

void DynamicConfig::onSound(const IGameLoadUtil::Bytes& bytes, const std::string& name) {
    if (isRefused() || soundsLoaded_ >= soundsTotal_) {
        return;
    }
    ++soundsLoaded_;
    // Two entries with the same name share one slot and the later answer wins. Both still count:
    // three entries with two names leave two slots but bring soundsLoaded_ to 3, so the part
    // completes.
    soundBytes_[name] = bytes;
    if (soundsLoaded_ == soundsTotal_) {
        partLoaded();
    }
}

void DynamicConfig::partLoaded() {
    // Runs once for the graphics and once for the sounds, in either order. The first call brings
    // the count to 1 and returns; the second brings it to 2 and goes on unless the game was
    // refused in between.
    if (++partsLoaded_ != 2 || isRefused()) {
        return;
    }
    readSounds();
    // Set before the dispatch, so a listener that asks the config finds it loaded, with its sounds
    // read.
    isLoaded_ = true;
    loaded.dispatch();
}

// Callers add their fault before calling this, as the report and the signal are both built from
// faults_.
void DynamicConfig::refuse() {
    // A refusal can come after the engine was made, for example from the pixel limit in
    // onGraphic(), so the engine is let go here.
    engine_.reset();
    // Copied before the error handler runs, so the listeners get the list as it stood at the
    // refusal.
    const std::vector<std::string> lines = faults_.lines();
    const std::string game = gameData_ ? gameData_->name() : std::string("?");
    if (setup_.reportErrors) {
        // The handler is optional; without one the listeners of refused are still told.
        if (const auto& handler = InstanceManager::errorHandler()) {
            handler->handleError(false, false, ErrorIds::GAME_INIT_DEFINITION_REFUSED, "gameDefinition", -1,
                                 -1, "", "game " + game + ": definition refused: " + faults_.summary(),
                                 nullptr);
        }
    }
    refused.dispatch(lines);
}

void DynamicConfig::readPayoutTableLayout() {
    const Value* labels = js::find(*json_, "payoutTableLayout");
    // parse() calls this even after list() has found fault with the value, so the kind is tested
    // again. The fault is already noted and nothing needs adding.
    if (!labels || !labels->is_array()) {
        return;
    }
    const std::string game = gameData_ ? gameData_->name() : std::string();
    for (std::size_t i = 0; i < labels->size(); ++i) {
        const Value& label = (*labels)[i];
        PayoutTableItem::Definition def;
        // The label's index keeps style names apart within a game, and the game's name keeps them
        // apart between games: label 2 of game "demo" gets "demo_paytable_win2".
        def.styleName = game + "_paytable_win" + std::to_string(i);
        def.fontType = js::getString(label, "fontType");
        def.fontSize = js::getInt32(label, "fontSize");
        // A colour may be written as a number or as a text holding one. Without the key, the item
        // definition keeps its own default.
        if (const Value* color = js::find(label, "fontColor")) {
            def.fontColor = js::toInt32(color->is_string() ? js::numberFromText(color->get<std::string>())
                                                           : js::asNumber(*color, 0));
        }
        // Set only from a real text, so that an absent or mistyped alignment keeps the default;
        // the text member below works the same way.
        if (js::isString(label, "alignment")) {
            def.fontAlignment = js::getString(label, "alignment");
        }
        def.xPos = js::getInt32(label, "x");
        def.yPos = js::getInt32(label, "y");
        def.width = js::getInt32(label, "width");
        def.height = js::getInt32(label, "height");
        def.payoutTableIndex = js::getInt32(label, "index");
        if (js::isString(label, "text")) {
            def.text = js::getString(label, "text");
        }
        definition_.payoutTableLayout->push_back(std::make_shared<PayoutTableItem>(std::move(def)));
    }
}

void DynamicConfig::destroy() {
    // Revoked first, so that an answer arriving during the teardown cannot fill tables that are
    // being emptied.
    guard_.revoke();
    for (const auto& rule : *definition_.payoutTable) {
        if (rule) rule->destroy();
    }
    for (const auto& scatter : *definition_.scatterTable) {
        if (scatter) scatter->destroy();
    }
    for (const auto& band : *definition_.winActions) {
        if (band) band->destroy();
    }
    // The banner destroys them first; a second destroy does nothing.
    for (const auto& feature : *parts_.topBannerFeatures) {
        if (feature) feature->destroy();
    }
    if (setup_.loader) {
        // The loader is told to stop before the config drops its reference; the pointer is null
        // afterwards, so a second destroy() skips this step.
        setup_.loader->destroy();
        setup_.loader.reset();
    }
    symbolData_->destroy();
    definition_.symbols->destroy();
    definition_.assets->destroy();
    definition_.reelStopSounds->destroy();
    soundBytes_.clear();
    parts_.sounds->clear();
    parts_.spinSounds->clear();
    definition_.timelineSymbolAnimations->destroy();
    // The constructor does not create these three sections, so they are null when the definition
    // did not supply them or was not read.
    if (definition_.spinDurations) definition_.spinDurations->destroy();
    if (definition_.symbolLayersShowTimes) definition_.symbolLayersShowTimes->destroy();
    if (definition_.idleReelDance) definition_.idleReelDance->destroy();
    // The engine destroys the features, the frame and itself; this only lets go of them.
    engine_.reset();
    // The engine's maker was given a shared pointer to this config, so the object may live on
    // after destroy(). Its listeners are therefore removed here and not left to the destructor.
    loaded.removeAll();
    refused.removeAll();
}

double DynamicConfig::number(const char* key) const {
    // Before parsing this gives the same NaN as an absent key, matching the unset values from the
    // constructor.
    return json_ ? js::getNumber(*json_, key) : std::numeric_limits<double>::quiet_NaN();
}

int32_t DynamicConfig::whole(const char* key) const {
    return json_ ? js::getInt32(*json_, key) : 0;
}

bool DynamicConfig::flag(const char* key) const {
    return json_ ? js::getBool(*json_, key) : false;
}

// The single values, read once the file is parsed: a number that is absent or not a number reads
// as NaN, a whole number or colour as 0, a flag as false.
void DynamicConfig::readValues() {
    // Values are stored as they are read, before any range check; they can be relied on only once
    // parse() has found no faults.
    SlotMachineDefinition& d = definition_;
    d.originalWidth = number("originalWidth");
    d.originalHeight = number("originalHeight");
    d.weighStops = flag("shouldWeighStops");
    d.weightMax = whole("weightMax");
    d.weightFactorLimit = whole("weightFactorLimit");
    d.minSpinLength = whole("minSpinLength");
    d.reelContainerY = number("reelContainerY");
    d.reelContainerHeight = number("reelContainerHeight");
    d.reelXOffset = number("reelXOffset");
    // Unlike reelXOffset, this one has a default. A NaN would spread into any sum it enters, so an
    // absent or unreadable offset is stored as 0.
    const double yOffset = number("reelYOffset");
    d.reelYOffset = std::isnan(yOffset) ? 0 : yOffset;
    d.paylineX = number("paylineX");
    d.paylineY = number("paylineY");
    d.randomSpinSounds = flag("randomSpinSounds");
    d.reelDanceDistance = whole("reelDanceDistance");
    d.reelDanceDuration = number("reelDanceDuration");
    d.paytableOrgWidth = number("paytableOrgWidth");
    d.paytableOrgHeight = number("paytableOrgHeight");
    d.topBannerTileWidth = number("topBannerTileWidth");
    d.topBannerTileHeight = number("topBannerTileHeight");
    d.bgTileWidth = number("bgTileWidth");
    d.bgTileHeight = number("bgTileHeight");
    // Read as unsigned, because a colour with its top bit set, such as 4278190080, lies above what
    // the int32_t of whole() can hold.
    d.backgroundColor = js::getUint32(*json_, "backgroundColor");
    d.topBannerBackgroundColor = js::getUint32(*json_, "topBannerBackgroundColor");
    d.scaleTopbannerAccordingToReels = flag("scaleTopbannerAccordingToReels");
    // Absent or null: 0.15 s and 4; any other value as it is read (0 is no bounce).
    if (present(*json_, "bounceTime")) {
        d.bounceTime = number("bounceTime");
    }
    // whole() gives 0 for an absent key, which would replace the default of 4 with no bounce at
    // all; hence the test for presence first.
    if (present(*json_, "bounceLength")) {
        d.bounceLength = whole("bounceLength");
    }
    d.hasTopBannerDivider = flag("hasTopBannerDivider");
    d.topBannerDividerY = number("topBannerDividerY");
    d.topBannerOnFront = flag("topBannerOnFront");
}

}  // namespace velloran
