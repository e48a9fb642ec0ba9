/*
 * Describes a three-reel title as plain data: small builders turn literal tables into shared
 * objects, makeTables gathers them into one definition, and tables() builds that once and hands it
 * out read-only. makeParts is separate and makes new sounds, features and a frame on each call.
 * The tables refer to one another by bare values that nothing here checks: ids from 0 in strips
 * and near-miss groups, indices from 1 in multipliers and stop sounds, masks in pay rules, and
 * text names for bundles, pictures and sounds. A change in one must be carried through to the
 * others.
 */
#include "games/osmultistep/Config.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "common/map/IntVectorStringMap.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/common/paylines/SymbolMultiplier.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionTables.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/ReelShaker.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "games/osmultistep/Assets.h"

namespace velloran::osmultistep {

namespace {

// Symbol masks (1 << (index - 1)).
constexpr int32_t WILD = Symbol::SYMBOL1;
constexpr int32_t RED_SEVEN = Symbol::SYMBOL2;
constexpr int32_t BLUE_SEVEN = Symbol::SYMBOL3;
constexpr int32_t GREEN_SEVEN = Symbol::SYMBOL4;
constexpr int32_t SEVEN_BAR = Symbol::SYMBOL5;
constexpr int32_t THREE_BAR = Symbol::SYMBOL6;
constexpr int32_t TWO_BAR = Symbol::SYMBOL7;
constexpr int32_t ONE_BAR = Symbol::SYMBOL8;
// Index 9, the blank, has no constant because no pay rule names it, so the masks go from SYMBOL8
// straight to SYMBOL10.
constexpr int32_t X2 = Symbol::SYMBOL10;
constexpr int32_t X3 = Symbol::SYMBOL11;
constexpr int32_t X4 = Symbol::SYMBOL12;
constexpr int32_t X5 = Symbol::SYMBOL13;
// Serves both as the wild set handed to every pay rule and as the symbol of the two-wilds rule. A
// further wild belongs here and, if it multiplies, in the list in makePayoutTable as well.
constexpr int32_t ANY_WILD = WILD | X2 | X3 | X4 | X5;
// A mask of several bits stands for a choice of symbols: with bit index - 1 for each, this is 128
// + 64 + 32 + 16 = 240.
constexpr int32_t ANY_BAR = ONE_BAR | TWO_BAR | THREE_BAR | SEVEN_BAR;
// The seven bar counts as a seven and as a bar.
constexpr int32_t ANY_SEVEN = RED_SEVEN | BLUE_SEVEN | GREEN_SEVEN | SEVEN_BAR;

// Near-miss groups of symbol ids, by position in weighStopsSymbols.
const std::vector<int32_t> BARS = {4, 5, 6};
const std::vector<int32_t> SEVENS = {1, 2, 3};
const std::vector<int32_t> BLANKS = {8};
const std::vector<int32_t> WILDS = {0};
// These ids are indices 10 to 13, X2 to X5. The combos in makeTables name groups by their place in
// weighStopsSymbols, where bars are 0 and 1, sevens 2 and 3, blanks 4, wilds 5 and multipliers 6.
// So {2, 4, 3} reads seven, blank, seven, and each combo has the blank group on exactly one reel.
const std::vector<int32_t> WILD_MULTIPLIERS = {9, 10, 11, 12};

// Sizes the symbol rows and bounds both loops, over ids 0 to 12 here and over indices 1 to 13 in
// makeReelStopSounds.
constexpr int32_t kSymbolCount = 13;

using definition_tables::assetMap;
using definition_tables::graphics;
using definition_tables::shared;

// Uses each row's position as the symbol's id, so id = index - 1: row 0 is the plain wild with
// index 1, row 8 the blank with index 9. Strips and near-miss groups hold these ids, so reordering
// the rows would change what every strip shows.
std::shared_ptr<SymbolMap> makeSymbols() {
    struct Row {
        int32_t index;
        double height;
        const char* location;
        const char* bundle;
    };
    // One row too many does not compile, but one too few does, and leaves a zeroed entry with null
    // strings for the loop below. Bundle names must be among those makeTables lists in
    // graphicsAssets. The fourth row is the symbol the pay rules call GREEN_SEVEN, although its
    // picture path says yellow_seven.
    const Row rows[kSymbolCount] = {
        {1, 170, "export/reelsymbols/part1/wild", "reelSymbols1"},
        {2, 170, "export/reelsymbols/part1/red_seven", "reelSymbols1"},
        {3, 170, "export/reelsymbols/part1/blue_seven", "reelSymbols1"},
        {4, 170, "export/reelsymbols/part1/yellow_seven", "reelSymbols1"},
        {5, 170, "export/reelsymbols/part1/seven_bar", "reelSymbols1"},
        {6, 170, "export/reelsymbols/part1/three_bar", "reelSymbols1"},
        {7, 170, "export/reelsymbols/part1/two_bar", "reelSymbols1"},
        {8, 170, "export/reelsymbols/part2/one_bar", "reelSymbols2"},
        // The blank is the 2-pixel gap between the symbols.
        {9, 2, "export/reelsymbols/part2/blank", "reelSymbols2"},
        {10, 170, "export/reelsymbols/part2/two_x", "reelSymbols2"},
        {11, 170, "export/reelsymbols/part2/three_x", "reelSymbols2"},
        {12, 170, "export/reelsymbols/part2/four_x", "reelSymbols2"},
        {13, 170, "export/reelsymbols/part2/five_x", "reelSymbols2"},
    };
    auto ids = std::make_shared<SymbolMap::Ids>();
    std::vector<std::shared_ptr<Symbol>> symbols;
    for (int32_t id = 0; id < kSymbolCount; ++id) {
        const Row& row = rows[id];
        ids->push_back(id);
        symbols.push_back(std::make_shared<Symbol>(row.height, 204, row.location, row.bundle, row.index));
    }
    return std::make_shared<SymbolMap>(ids, symbols);
}

// Turns the fourteen rules into pay lines in the order listed. That order matters outside this
// function: the paytable labels point at rules by position, so inserting or moving one shifts
// their targets. Where a line fits several rules, the better pay stands first: three seven bars
// fit rule 7 (10), rule 11 (any sevens, 4) and rule 12 (any bars, 2).
std::shared_ptr<SlotMachineDefinition::PayLines> makePayoutTable() {
    // One multiplier list for every rule: X2 doubles, X3 triples, X4 quadruples, X5 quintuples.
    auto multipliers = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>(
        MultipleWildMultiplierPayLine::Multipliers{{10, 2}, {11, 3}, {12, 4}, {13, 5}});
    struct Rule {
        std::vector<int32_t> symbols;
        double factor;
        bool multiplierValid;
    };
    // multiplierValid decides whether the list above may raise the factor: red seven, X3, red
    // seven comes to 20 * 3 = 60, while wild, X5, wild stays at 250. The strips carry X2 to X5 on
    // the middle reel only and the plain wild on the outer two only, so a line holds at most one
    // multiplier, and the four fixed rules cover every line of three wilds.
    const Rule rules[] = {
        // Plain wild, multiplier wild, plain wild: a fixed pay, wilds standing in for nothing.
        {{WILD, X5, WILD}, 250, false},
        {{WILD, X4, WILD}, 200, false},
        {{WILD, X3, WILD}, 150, false},
        {{WILD, X2, WILD}, 100, false},
        {{RED_SEVEN, RED_SEVEN, RED_SEVEN}, 20, true},
        {{BLUE_SEVEN, BLUE_SEVEN, BLUE_SEVEN}, 15, true},
        {{GREEN_SEVEN, GREEN_SEVEN, GREEN_SEVEN}, 12, true},
        {{SEVEN_BAR, SEVEN_BAR, SEVEN_BAR}, 10, true},
        {{THREE_BAR, THREE_BAR, THREE_BAR}, 8, true},
        {{TWO_BAR, TWO_BAR, TWO_BAR}, 6, true},
        {{ONE_BAR, ONE_BAR, ONE_BAR}, 4, true},
        {{ANY_SEVEN, ANY_SEVEN, ANY_SEVEN}, 4, true},
        {{ANY_BAR, ANY_BAR, ANY_BAR}, 2, true},
        // Any two wild symbols anywhere on the line.
        {{ANY_WILD, ANY_WILD}, 2, true},
    };
    SlotMachineDefinition::PayLines table;
    for (const Rule& rule : rules) {
        table.push_back(std::make_shared<MultipleWildMultiplierPayLine>(
            multipliers, rule.symbols, ANY_WILD, rule.factor, rule.multiplierValid, false));
    }
    return shared(std::move(table));
}

// Ties each label to a pay rule through its last number, the rule's position in makePayoutTable
// counted from 0. The text is unset for all of them, so that number alone says which pay a label
// belongs to.
std::shared_ptr<SlotMachineDefinition::PayoutTableItems> makePayoutTableLayout() {
    struct Label {
        const char* style;
        int32_t size;
        int32_t colour;
        const char* align;
        int32_t x, y, width, height, rule;
    };
    // The boxes fit the 609.75 by 369.7 that makeTables gives as the paytable's size: the lowest
    // ends at 335 + 33 = 368. The eight in the centre column step down by 28 but are 33 high, so
    // neighbours overlap by 5.
    const Label labels[] = {
        {"osmultistep_paytable_win1", 30, 0x917319, "left", 320, 18, 286, 47, 0},
        {"osmultistep_paytable_win2", 20, 0x333333, "center", 13, 108, 195, 33, 1},
        {"osmultistep_paytable_win3", 20, 0x333333, "center", 208, 108, 195, 33, 2},
        {"osmultistep_paytable_win4", 20, 0x333333, "center", 402, 108, 195, 33, 3},
        {"osmultistep_paytable_win5", 20, 0x917319, "center", 194, 139, 222, 33, 4},
        {"osmultistep_paytable_win6", 20, 0x917319, "center", 194, 167, 222, 33, 5},
        {"osmultistep_paytable_win7", 20, 0x917319, "center", 194, 195, 222, 33, 6},
        {"osmultistep_paytable_win8", 20, 0x917319, "center", 194, 223, 222, 33, 7},
        {"osmultistep_paytable_win9", 20, 0x917319, "center", 194, 251, 222, 33, 8},
        {"osmultistep_paytable_win10", 20, 0x917319, "center", 194, 279, 222, 33, 9},
        {"osmultistep_paytable_win11", 20, 0x917319, "center", 194, 307, 222, 33, 10},
        // Any three bars; any three sevens and any two wilds have no label.
        {"osmultistep_paytable_win12", 20, 0x917319, "center", 194, 335, 222, 33, 12},
    };
    SlotMachineDefinition::PayoutTableItems items;
    for (const Label& l : labels) {
        items.push_back(
            std::make_shared<PayoutTableItem>(PayoutTableItem::Definition{.styleName = l.style,
                                                                          .fontType = "HEAVY",
                                                                          .fontSize = l.size,
                                                                          .fontColor = l.colour,
                                                                          .fontAlignment = l.align,
                                                                          .xPos = l.x,
                                                                          .yPos = l.y,
                                                                          .width = l.width,
                                                                          .height = l.height,
                                                                          .payoutTableIndex = l.rule,
                                                                          .text = std::nullopt}));
    }
    return shared(std::move(items));
}

// Maps a picture's name to its path and bundle. The names are used as plain text elsewhere:
// makeTopBannerClips takes four of them and makeParts passes "win_light" to WinLights. The third
// column must match a bundle name in one of the three graphics lists in makeTables.
std::shared_ptr<AssetDataMap> makeAssets() {
    return assetMap({
        {"reels_bg", "export/reels/reels_bg", "reels"},
        {"reels_overlay", "export/reels/reels_overlay", "reels"},
        {"frame", "export/reels/frame", "reels"},
        {"payline", "export/reels/payline", "reels"},
        {"win_light", "export/reels/win_light", "reels"},
        {"paytable", "export/paytable/paytable", "paytable"},
        {"bg_tile", "export/topbanner/bg_tile", "topbanner"},
        {"topbanner_tile", "export/topbanner/topbanner_tile", "topbanner"},
        {"logo", "export/topbanner/logo", "topbanner"},
        {"jackpot_light_left", "export/topbanner/jackpot_light_left", "topbanner"},
        {"jackpot_light_right", "export/topbanner/jackpot_light_right", "topbanner"},
        {"brightness_clip", "export/topbanner/brightness_clip", "topbanner"},
    });
}

// Splits the wins into bands, each bound followed by whether it belongs to the band. They meet
// without gap or overlap: just under 10 is winSmall, 10 is winMedium, 250 is jackpot, and 0 falls
// in none. Exactly 100 has a band to itself, with the winBig name but shorter times than the band
// above it. The names are also keys of the sound map in makeParts.
std::shared_ptr<SlotMachineDefinition::WinActions> makeWinActions() {
    // The largest finite double leaves the last band without a practical upper limit.
    const double top = std::numeric_limits<double>::max();
    return shared(SlotMachineDefinition::WinActions{
        std::make_shared<WinAction>(0, false, 10, false, "winSmall", 0.1, 0.9, "winSmall"),
        std::make_shared<WinAction>(10, true, 100, false, "winMedium", 2.5, 2.7, "winMedium"),
        std::make_shared<WinAction>(100, true, 100, true, "winBig", 2.5, 2.9, "winBig"),
        std::make_shared<WinAction>(100, false, 250, false, "winBig", 4.9, 5.5, "winBig"),
        std::make_shared<WinAction>(250, true, top, true, "jackpot", 9.7, 0, "jackpot"),
    });
}

// Each resourceName must be a name in makeAssets. Fields not set here keep the defaults of
// TopBannerClip.
std::shared_ptr<SlotMachineDefinition::TopBannerClips> makeTopBannerClips() {
    return shared(SlotMachineDefinition::TopBannerClips{
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "brightness_clip", .relativeWidth = 1, .relativeHeight = 1}),
        std::make_shared<TopBannerClip>(TopBannerClip{
            .resourceName = "logo", .relativeXPos = 0.5, .relativeYPos = 0.5, .nonWidescreenScale = 0.75}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_left", .relativeYPos = 1}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_right", .relativeXPos = 1, .relativeYPos = 1}),
    });
}

std::shared_ptr<IntVectorStringMap> makeReelStopSounds() {
    // Every symbol index plays "reelStop" on every reel.
    std::vector<int32_t> indices;
    // Counts from 1 because the map is keyed by symbol index, not id; index 9 is included, so a
    // reel stopping on a blank sounds too.
    for (int32_t index = 1; index <= kSymbolCount; ++index) {
        indices.push_back(index);
    }
    auto map = std::make_shared<IntVectorStringMap>();
    map->populateByKeyList({indices}, {{"reelStop"}});
    return map;
}

// Designated initialisers must follow the order in which SlotMachineDefinition declares its
// fields, so a new entry goes where its field stands there.
SlotMachineDefinition makeTables() {
    using Numbers = SlotMachineDefinition::Numbers;
    // Every second stop of a strip is the blank, id 8: the even positions on the first reel, the
    // odd ones on the others. Weights sit one place behind the strips, so on the first reel entry
    // 14 (68) belongs to stop 15, a one bar, with a share of 68 / 500 = 13.6%, and entry 29 wraps
    // round to stop 0. Changing a strip's length means changing its weights too.
    return {
        .payoutTable = makePayoutTable(),
        .payoutTableLayout = makePayoutTableLayout(),
        .reelLayouts = shared(SlotMachineDefinition::Strips{
            {8, 0, 8, 4, 8, 6, 8, 2, 8, 3, 8, 1, 8, 5, 8, 7, 8, 0, 8, 3, 8, 2, 8, 5, 8, 4, 8, 1, 8, 6},
            {11, 8, 12, 8, 2, 8, 9, 8, 10, 8, 11, 8, 12, 8, 1, 8, 3, 8, 5, 8, 4, 8, 7, 8, 6, 8, 9, 8, 10, 8},
            {1, 8, 3, 8, 2, 8, 0, 8, 4, 8, 6, 8, 7, 8, 3, 8, 2, 8, 0, 8, 1, 8, 4, 8, 5, 8, 6, 8, 3, 8},
        }),
        // Entry i weighs stop (i + 1) modulo 30; each reel adds up to 500.
        .reelWeights = shared(SlotMachineDefinition::IntLists{
            {8,  10, 11, 10, 29, 10, 25, 10, 30, 10, 18, 10, 26, 10, 68,
             10, 8,  10, 25, 10, 24, 10, 25, 10, 11, 10, 13, 10, 29, 10},
            {10, 2,  9,  33, 9,  7, 9,  5, 10, 5,  9, 3, 9, 25, 9,
             49, 10, 57, 9,  34, 9, 56, 9, 68, 10, 6, 9, 5, 10, 5},
            {10, 14, 9,  27, 9,  25, 10, 9, 9,  21, 9,  76, 10, 15, 9,
             28, 9,  25, 10, 14, 9,  8,  9, 48, 10, 20, 9,  16, 9,  14},
        }),
        .spinDurations =
            std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{1.1, 1.45, 1.7}}),
        .originalWidth = 653.45,
        .originalHeight = 296.6,
        .symbols = makeSymbols(),
        .assets = makeAssets(),
        .weighStops = true,
        .weightMax = 99,
        .weightFactorLimit = 40,
        .weighStopsSymbols = shared(
            SlotMachineDefinition::IntLists{BARS, BARS, SEVENS, SEVENS, BLANKS, WILDS, WILD_MULTIPLIERS}),
        // One group index per reel.
        .weighStopsSymbolCombos = shared(SlotMachineDefinition::IntLists{{0, 1, 4},
                                                                         {0, 4, 1},
                                                                         {2, 4, 3},
                                                                         {2, 3, 4},
                                                                         {5, 1, 4},
                                                                         {1, 4, 5},
                                                                         {5, 2, 4},
                                                                         {2, 6, 4},
                                                                         {0, 6, 4},
                                                                         {2, 6, 4}}),
        .weights = shared(Numbers{300000, 200000, 100000, 100000, 100000, 50000, 75000, 75000, 20000, 20000}),
        .minSpinLength = 15,
        .graphicsAssets = graphics({{"reels", Assets::ReelsAsset},
                                    {"reelSymbols1", Assets::ReelSymbolsAsset1},
                                    {"reelSymbols2", Assets::ReelSymbolsAsset2}}),
        .paytableGraphicsAssets = graphics({{"paytable", Assets::PayTableAsset}}),
        .topBannerGraphicsAssets = graphics({{"topbanner", Assets::TopBannerAsset}}),
        .topBannerClips = makeTopBannerClips(),
        .winActions = makeWinActions(),
        .reelXPositions = shared(Numbers{0, 211, 421}),
        .frameXPositions = shared(Numbers{0, 212, 423}),
        .reelContainerY = 17,
        .reelContainerHeight = 264,
        .reelXOffset = 15,
        .paylineY = 135,
        .reelStopSounds = makeReelStopSounds(),
        .randomSpinSounds = true,
        .reelDanceDistance = 4,
        .reelDanceDuration = 0.214,
        .paytableOrgWidth = 609.75,
        .paytableOrgHeight = 369.7,
        .topBannerTileWidth = 120,
        .topBannerTileHeight = 120,
        .bgTileWidth = 60,
        .bgTileHeight = 60,
        .customReelClips = shared(SlotMachineDefinition::Texts{}),
        .reelOverlayXPositions = shared(Numbers{0}),
        .symbolType = "AnimatedReelSymbol",
        .bounceTime = 0.15,
        .bounceLength = 4,
    };
}

// Shortens the sound lists in makeParts: callback and delay are off unless given, and the last
// SoundData argument is 0 for every sound.
std::shared_ptr<SoundData> sound(const char* file, double volume, bool callback = false, double delay = 0) {
    return std::make_shared<SoundData>(std::string(file), volume, callback, delay, 0);
}

}  // namespace

const SlotMachineDefinition& tables() {
    // A function-local static is built on the first call, even when several threads arrive
    // together, and stays for the rest of the program, so the returned reference can be kept.
    static const SlotMachineDefinition made = makeTables();
    return made;
}

// Makes every object anew, so no two calls share a sound, feature or frame. Names and sound lists
// pair up by position, seven of each: an entry added to one needs its partner at the same place in
// the other, or the later names get the wrong sounds.
SlotMachineInstanceParts makeParts() {
    using SoundDatas = ISlotMachineConfig::SoundDatas;
    // The first two entries of every win sound are one hit and one win1 that the three share.
    const auto hit = sound(Assets::HitSound, 0.4);
    const auto win1 = sound(Assets::Win1Sound, 1.0);
    return {
        .spinSounds = std::make_shared<SoundDatas>(SoundDatas{
            sound(Assets::Spin1Sound, 0.7), sound(Assets::Spin2Sound, 0.7), sound(Assets::Spin3Sound, 0.7)}),
        .sounds = std::make_shared<SoundMap>(
            std::vector<std::string>{"spinButton", "reelStop", "winSmall", "winMedium", "winBig", "jackpot",
                                     "knack"},
            std::vector<SoundMap::Sounds>{
                {sound(Assets::SpinButtonSound, 0.5)},
                {sound(Assets::ReelStopSound, 0.15)},
                {hit, win1, sound(Assets::Win1Sound, 0.8, false, 0.4)},
                {hit, win1, sound(Assets::Win2Sound, 0.8, false, 0.4)},
                {hit, win1, sound(Assets::Win3Sound, 0.8, false, 0.4)},
                {sound(Assets::JackpotSound, 0.6), sound(Assets::Jackpot2Sound, 0.6, true),
                 sound(Assets::Jackpot3Sound, 0.4, false, 2)},
                {sound(Assets::KnackSound, 1.0, true)},
            }),
        // Every winning reel shakes 2 steps; the lights sit 84 below each winning symbol's top.
        .features = std::make_shared<ISlotMachineConfig::Features>(ISlotMachineConfig::Features{
            std::make_shared<ReelShaker>(2),
            std::make_shared<WinLights>("win_light", 84),
        }),
        .frame = SimpleFrame::create(),
    };
}

}  // namespace velloran::osmultistep
