/*
 * Builds the tables and the live parts behind Prism. tables() runs makeTables once, which collects
 * the helpers' results into one record; makeParts makes new sounds, reel features, a frame and
 * banner features on each call. A symbol goes by three numbers: its id on the strips and in
 * near-miss groups, its index for stop sounds, multipliers, anticipation and banner flashes, and
 * its mask in pay rules and the ReelShaker. Band labels, sound names, asset ids and clip names are
 * strings repeated across helpers, so a rename has to be made in each place.
 */
#include "games/prism/Config.h"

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
#include "games/common/topbanner/features/BrightnessAnimator.h"
#include "games/common/topbanner/features/DisplayObjectRandomAnimator.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/Anticipator.h"
#include "games/features/ReelShaker.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "games/prism/Assets.h"
#include "platform/json/Json.h"

namespace velloran::prism {

namespace {

// Symbol masks (1 << (index - 1)).
constexpr int32_t SEVEN = Symbol::SYMBOL1;
// Each symbol has a bit of its own, so a group fits in one value: BAR3 is 2, BAR2 is 4 and BAR1 is
// 8.
constexpr int32_t BAR3 = Symbol::SYMBOL2;
constexpr int32_t BAR2 = Symbol::SYMBOL3;
constexpr int32_t BAR1 = Symbol::SYMBOL4;
constexpr int32_t CHERRY = Symbol::SYMBOL5;
// SYMBOL6 is passed over because index 6 is the blank, which no pay rule names. X2 is 1 << 6 = 64
// and X4 is 1 << 7 = 128.
constexpr int32_t X2 = Symbol::SYMBOL7;
constexpr int32_t X4 = Symbol::SYMBOL8;
// 2 | 4 | 8 = 14, so a rule made of three of these accepts mixed bars.
constexpr int32_t ANYBAR = BAR3 | BAR2 | BAR1;
// 64 | 128 = 192, handed to each pay line as its set of wilds.
constexpr int32_t WILD = X2 | X4;

// Symbol indexes (reel-stop sounds, anticipation, symbol multipliers).
constexpr int32_t SEVEN_INDEX = 1;
// The 2X is index 7, mask 64 and strip id 200 at once. The banner flashes write the indices 7 and
// 8 as literals inside JSON text, so a change to these two constants does not reach them.
constexpr int32_t X2_INDEX = 7;
constexpr int32_t X4_INDEX = 8;

// Near-miss groups of symbol ids, by position in weighStopsSymbols.
const std::vector<int32_t> BARS = {2, 3, 4};
// For the first six symbols id and index are the same number, so this 1 would read the same either
// way; only the wilds show that these groups hold ids.
const std::vector<int32_t> SEVENS = {1};
// Position 3 of weighStopsSymbols. Each of the nine combinations contains a 3, and that blank is
// what keeps it from paying.
const std::vector<int32_t> BLANKS = {6};
// Position 4 of weighStopsSymbols, used by the last five of the nine combinations. Writing the
// indices 7 and 8 here would name ids that no strip carries.
const std::vector<int32_t> WILDS = {200, 400};

using definition_tables::assetMap;
using definition_tables::graphics;
using definition_tables::shared;

// Turns the rows into the map from strip ids to symbols. Example: the strip value 400 finds the
// row 4X, whose index 8 gives the mask 128, one of the two bits in WILD, and the multiplier 4. An
// id used on a strip has to have a row here.
std::shared_ptr<SymbolMap> makeSymbols() {
    // Id and index are separate columns because they part ways at the wilds: 200 goes with 7 and
    // 400 with 8.
    struct Row {
        int32_t id;
        int32_t index;
        double height;
        const char* location;
    };
    // The wilds keep the ids 200 and 400: the map is keyed by id, so the strips name them so too.
    const Row rows[] = {
        {.id = 1, .index = 1, .height = 170, .location = "export/reelsymbols/SEVEN"},
        {.id = 2, .index = 2, .height = 170, .location = "export/reelsymbols/3BAR"},
        {.id = 3, .index = 3, .height = 170, .location = "export/reelsymbols/2BAR"},
        {.id = 4, .index = 4, .height = 170, .location = "export/reelsymbols/1BAR"},
        {.id = 5, .index = 5, .height = 170, .location = "export/reelsymbols/CHERRY"},
        // The blank is the 2-pixel gap between the symbols.
        {.id = 6, .index = 6, .height = 2, .location = "export/reelsymbols/BLANK"},
        {.id = 200, .index = X2_INDEX, .height = 170, .location = "export/reelsymbols/2X"},
        {.id = 400, .index = X4_INDEX, .height = 170, .location = "export/reelsymbols/4X"},
    };
    // Filled in step with the symbols, so that entry n of both lists comes from the same row; the
    // ids have gaps and cannot be had from the position.
    auto ids = std::make_shared<SymbolMap::Ids>();
    std::vector<std::shared_ptr<Symbol>> symbols;
    for (const Row& row : rows) {
        ids->push_back(row.id);
        // The symbols share the width 204 and the one bundle, whose name has to match the
        // "reelSymbols" entry of graphicsAssets in makeTables.
        symbols.push_back(std::make_shared<Symbol>(row.height, 204, row.location, "reelSymbols", row.index));
    }
    return std::make_shared<SymbolMap>(ids, symbols);
}

// An earlier rule takes a line that a later one would also fit. That is why three cherries stand
// before two and two before one: the other way round, three cherries would pay 2 and not 6. The
// order is also what the rule numbers in makePayoutTableLayout count.
std::shared_ptr<SlotMachineDefinition::PayLines> makePayoutTable() {
    // One multiplier list for every rule: 2X doubles, 4X quadruples, once for each that takes part.
    auto multipliers = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>(
        MultipleWildMultiplierPayLine::Multipliers{{X2_INDEX, 2}, {X4_INDEX, 4}});
    // The symbols are masks, one per place, and a shorter list asks for that many symbols on the
    // line. With multiplierValid false the wilds count as themselves and the factor stays flat.
    struct Rule {
        std::vector<int32_t> symbols;
        double factor;
        bool multiplierValid;
    };
    // Worked lines: 4X, 2X, 4X is the second rule and pays a flat 1000. Seven, 2X, 4X fits none of
    // the wild lines, completes the sevens and pays 50 x 2 x 4 = 400. 3BAR, 1BAR, 2X fits no
    // single-bar rule, falls to the mixed bars and pays 4 x 2 = 8.
    const Rule rules[] = {
        // The four lines of wilds that pay on their own, matched as they stand.
        {.symbols = {X4, X4, X4}, .factor = 2000, .multiplierValid = false},
        {.symbols = {X4, X2, X4}, .factor = 1000, .multiplierValid = false},
        {.symbols = {X4, X2, X2}, .factor = 750, .multiplierValid = false},
        {.symbols = {X2, X2, X2}, .factor = 400, .multiplierValid = false},
        // Wilds stand in for the rest and multiply.
        {.symbols = {SEVEN, SEVEN, SEVEN}, .factor = 50, .multiplierValid = true},
        {.symbols = {BAR3, BAR3, BAR3}, .factor = 18, .multiplierValid = true},
        {.symbols = {BAR2, BAR2, BAR2}, .factor = 12, .multiplierValid = true},
        {.symbols = {BAR1, BAR1, BAR1}, .factor = 6, .multiplierValid = true},
        {.symbols = {CHERRY, CHERRY, CHERRY}, .factor = 6, .multiplierValid = true},
        {.symbols = {ANYBAR, ANYBAR, ANYBAR}, .factor = 4, .multiplierValid = true},
        // Two cherries, then one, anywhere on the line.
        {.symbols = {CHERRY, CHERRY}, .factor = 4, .multiplierValid = true},
        {.symbols = {CHERRY}, .factor = 2, .multiplierValid = true},
    };
    SlotMachineDefinition::PayLines table;
    for (const Rule& rule : rules) {
        // The pay lines hold the same multiplier list through a shared pointer. Pushing them in
        // the order of the array keeps a rule's position equal to its number in the label table.
        table.push_back(std::make_shared<MultipleWildMultiplierPayLine>(
            multipliers, rule.symbols, WILD, rule.factor, rule.multiplierValid, false));
    }
    return shared(std::move(table));
}

// Ties ten labels to ten of the twelve rules. The rule number is a position in the table of
// makePayoutTable, counted from 0, so inserting a rule there means renumbering the labels from
// that point on.
std::shared_ptr<SlotMachineDefinition::PayoutTableItems> makePayoutTableLayout() {
    // The rule is kept apart from the label's own number because the two drift: label 9 shows rule
    // 9, the mixed bars, since rule 8 is skipped, and label 10 shows rule 11, the single cherry,
    // since rule 10 is skipped.
    struct Label {
        const char* style;
        int32_t colour;
        int32_t x, y, width, height, rule;
    };
    // The wild lines in light letters on the dark upper panel, the rest in black below; the rules
    // of three cherries and of two cherries have no label (their factors are those of the rows
    // above them).
    const Label labels[] = {
        {.style = "prism_paytable_win1",
         .colour = 0xECE7DF,
         .x = 33,
         .y = 40,
         .width = 274,
         .height = 24,
         .rule = 0},
        {.style = "prism_paytable_win2",
         .colour = 0xECE7DF,
         .x = 33,
         .y = 104,
         .width = 274,
         .height = 24,
         .rule = 1},
        {.style = "prism_paytable_win3",
         .colour = 0xECE7DF,
         .x = 330,
         .y = 40,
         .width = 274,
         .height = 24,
         .rule = 2},
        {.style = "prism_paytable_win4",
         .colour = 0xECE7DF,
         .x = 330,
         .y = 104,
         .width = 274,
         .height = 24,
         .rule = 3},
        {.style = "prism_paytable_win5",
         .colour = 0x000000,
         .x = 196,
         .y = 135,
         .width = 249,
         .height = 22,
         .rule = 4},
        {.style = "prism_paytable_win6",
         .colour = 0x000000,
         .x = 196,
         .y = 162,
         .width = 249,
         .height = 22,
         .rule = 5},
        {.style = "prism_paytable_win7",
         .colour = 0x000000,
         .x = 196,
         .y = 189,
         .width = 249,
         .height = 22,
         .rule = 6},
        {.style = "prism_paytable_win8",
         .colour = 0x000000,
         .x = 196,
         .y = 216,
         .width = 249,
         .height = 22,
         .rule = 7},
        {.style = "prism_paytable_win9",
         .colour = 0x000000,
         .x = 196,
         .y = 242,
         .width = 249,
         .height = 22,
         .rule = 9},
        {.style = "prism_paytable_win10",
         .colour = 0x000000,
         .x = 196,
         .y = 269,
         .width = 249,
         .height = 22,
         .rule = 11},
    };
    SlotMachineDefinition::PayoutTableItems items;
    for (const Label& l : labels) {
        // Font, size and alignment are the same for the ten labels; colour, place and rule come
        // from the row. The styleName is unique to each label.
        items.push_back(
            std::make_shared<PayoutTableItem>(PayoutTableItem::Definition{.styleName = l.style,
                                                                          .fontType = "BOLD",
                                                                          .fontSize = 18,
                                                                          .fontColor = l.colour,
                                                                          .fontAlignment = "center",
                                                                          .xPos = l.x,
                                                                          .yPos = l.y,
                                                                          .width = l.width,
                                                                          .height = l.height,
                                                                          .payoutTableIndex = l.rule,
                                                                          .text = std::nullopt}));
    }
    return shared(std::move(items));
}

// Other tables refer to these rows by id: makeTopBannerClips by resourceName, WinLights by
// "win_light" and the star animator by "topbanner_star". An id may differ from the last part of
// its location, as "topbanner_star" does from "star", so look entries up by id.
std::shared_ptr<AssetDataMap> makeAssets() {
    // The bundle is one of "reels", "paytable" and "topbanner", names that makeTables ties to
    // packs in three separate lists.
    return assetMap({
        {.id = "reels_bg", .location = "export/reels/reels_bg", .bundle = "reels"},
        {.id = "reels_overlay", .location = "export/reels/reels_overlay", .bundle = "reels"},
        {.id = "frame", .location = "export/reels/frame", .bundle = "reels"},
        {.id = "payline", .location = "export/reels/payline", .bundle = "reels"},
        {.id = "win_light", .location = "export/reels/win_light", .bundle = "reels"},
        {.id = "paytable", .location = "export/paytable/paytable", .bundle = "paytable"},
        {.id = "gradient", .location = "export/topbanner/gradient", .bundle = "topbanner"},
        {.id = "bg_tile", .location = "export/topbanner/bg_tile", .bundle = "topbanner"},
        {.id = "topbanner_tile", .location = "export/topbanner/topbanner_tile", .bundle = "topbanner"},
        {.id = "topbanner_gradient",
         .location = "export/topbanner/topbanner_gradient",
         .bundle = "topbanner"},
        {.id = "jackpot_light_left",
         .location = "export/topbanner/jackpot_light_left",
         .bundle = "topbanner"},
        {.id = "jackpot_light_right",
         .location = "export/topbanner/jackpot_light_right",
         .bundle = "topbanner"},
        {.id = "logo_text", .location = "export/topbanner/logo_text", .bundle = "topbanner"},
        {.id = "topbanner_star", .location = "export/topbanner/star", .bundle = "topbanner"},
    });
}

// Bands of the win factor, each bound followed by whether it belongs to the band. The bounds meet
// without gap or overlap, but not in the same way: 6, 18, 750 and 2000 go to the higher band,
// while 50 goes to the lower one. Three plain sevens at 50 therefore play "win3", and the 4X, 2X,
// 2X line at 750 plays "win5".
std::shared_ptr<SlotMachineDefinition::WinActions> makeWinActions() {
    // Leaves the last band without a practical upper limit; it starts at the 2000 of three 4X.
    const double top = std::numeric_limits<double>::max();
    // Three bands share the label "winBig", so they share the banner entries of that name, in
    // makeTopBannerAnimations and in the BrightnessAnimator, and differ in their sound and times.
    return shared(SlotMachineDefinition::WinActions{
        std::make_shared<WinAction>(0, false, 6, false, "winSmall", 0.25, 0.9, "win1"),
        std::make_shared<WinAction>(6, true, 18, false, "winMedium", 0.75, 1.3, "win2"),
        std::make_shared<WinAction>(18, true, 50, true, "winBig", 1.875, 2.5, "win3"),
        std::make_shared<WinAction>(50, false, 750, false, "winBig", 3.875, 3.7, "win4"),
        std::make_shared<WinAction>(750, true, 2000, false, "winBig", 7.875, 8.5, "win5"),
        // The jackpot names no sound: the engine plays "knack", then "jackpot".
        std::make_shared<WinAction>(2000, true, top, true, "jackpot", 9, 0, ""),
    });
}

// The two JSON tables below address "logo_text" by this resource name, so renaming the clip here
// would leave their entries without a target. The clips are listed with the logo last, after both
// jackpot lights.
std::shared_ptr<SlotMachineDefinition::TopBannerClips> makeTopBannerClips() {
    return shared(SlotMachineDefinition::TopBannerClips{
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_left", .relativeYPos = 1}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_right", .relativeXPos = 1, .relativeYPos = 1}),
        // The logo whose lights the code drives.
        std::make_shared<TopBannerClip>(TopBannerClip{.resourceName = "logo_text",
                                                      .relativeXPos = 0.5,
                                                      .relativeYPos = 0.5,
                                                      .animateInCode = true,
                                                      .nonWidescreenScale = 0.8}),
    });
}

// The light animations of the logo's "mc" lights, per banner label: [label, [[clip, rounds,
// [animation, [arguments]], ...]]]; rounds -1 repeats until the banner is reset.
std::shared_ptr<pf::json::Value> makeTopBannerAnimations() {
    // The text is parsed at run time, during the first call of tables(), so the compiler does not
    // notice a misplaced bracket. The labels are those of the win bands plus "welcome". One round
    // of "winMedium" fills, clears, fills and clears again, and "winBig" has the same steps;
    // "welcome" and "jackpot" are the two that repeat with -1.
    return shared(pf::json::Value::parse(R"([
        ["welcome", [["logo_text", -1,
            ["ScrambleRandomlyAnimation", [3, 1, 14, 1, 5]],
            ["ResetAnimation", [0, 0.2]],
            ["FlashAllAnimation", [0.7, 0, 2]],
            ["ResetAnimation", [0, 4]]]]],
        ["winSmall", [["logo_text", 1,
            ["FillInsideOutAnimation", [0.42, 0.04]],
            ["ClearInsideOutAnimation", [0.42, 0.13]]]]],
        ["winMedium", [["logo_text", 1,
            ["FillInsideOutAnimation", [0.42, 0.04]],
            ["ClearInsideOutAnimation", [0.42, 0.13]],
            ["FillInsideOutAnimation", [0.42, 0.13]],
            ["ClearInsideOutAnimation", [0.42, 0.13]]]]],
        ["winBig", [["logo_text", 1,
            ["FillInsideOutAnimation", [0.42, 0.04]],
            ["ClearInsideOutAnimation", [0.42, 0.13]],
            ["FillInsideOutAnimation", [0.42, 0.13]],
            ["ClearInsideOutAnimation", [0.42, 0.13]]]]],
        ["jackpot", [["logo_text", -1,
            ["ScrambleRandomlyAnimation", [0.5, 0, 3, 4, 5]]]]]
    ])"));
}

// The flashes of the logo's "mcs<index>_" lights when a wild wins or stops on reel 1 or 2:
// [symbol index, key, [[clip, rounds, [animation, [arguments]]]]].
std::shared_ptr<pf::json::Value> makeTopBannerSymbolAnimations() {
    // The first number is a symbol index, 7 for the 2X and 8 for the 4X, and the key joins "win"
    // or "hit" to that same index. Each wild has one entry of either kind, so a further wild needs
    // two more rows. The 4X has twice the 2X's 0.8 and 2 when it wins, while both have the same
    // arguments on a hit.
    return shared(pf::json::Value::parse(R"([
        [7, "win7", [["logo_text", 1, ["FlashAllAnimation", [0.8, 0, 2]]]]],
        [8, "win8", [["logo_text", 1, ["FlashAllAnimation", [1.6, 0, 4]]]]],
        [7, "hit7", [["logo_text", 1, ["FlashAllAnimation", [0.4, 0, 1]]]]],
        [8, "hit8", [["logo_text", 1, ["FlashAllAnimation", [0.4, 0, 1]]]]]
    ])"));
}

std::shared_ptr<IntVectorStringMap> makeReelStopSounds() {
    // A wild stopping on reel 1 or 2 plays "hit"; every other stop plays "reelStop".
    auto map = std::make_shared<IntVectorStringMap>();
    // Key list n goes with value list n. The keys are indices, so the wilds appear as 7 and 8 and
    // not as 200 and 400, and the two lists cover 1 to 8 once each. Each value list has a single
    // name, which covers reels 1 and 2; that leaves a wild on reel 3 with "reelStop".
    map->populateByKeyList({{X2_INDEX, X4_INDEX}, {1, 2, 3, 4, 5, 6}}, {{"hit"}, {"reelStop"}});
    return map;
}

// Strips hold ids, thirty stops to a reel, and the weights are shifted by one stop. On reel 1 the
// 4X stands at stops 1 and 21, weighed by entries 0 and 20, which gives 3 + 2 = 5 parts in 500, or
// 1 in 100. Changing a strip means moving its weights with the same shift and keeping both lists
// at thirty entries.
SlotMachineDefinition makeTables() {
    using Numbers = SlotMachineDefinition::Numbers;
    // The named fields have to keep the declaration order of SlotMachineDefinition. A losing spin
    // becomes a near miss when a draw from 0 to 99 is below weightFactorLimit, so 40 times in 100.
    // The nine combinations and nine weights run in step and add up to 890000: bar, bar, blank has
    // 300000, about 34 in 100, and wild, wild, blank has 10000, about 1 in 100.
    return {
        .payoutTable = makePayoutTable(),
        .payoutTableLayout = makePayoutTableLayout(),
        .reelLayouts = shared(SlotMachineDefinition::Strips{
            {6, 400, 6, 3, 6, 1, 6,   2, 6, 5, 6,   4, 6, 200, 6,
             1, 6,   3, 6, 5, 6, 400, 6, 2, 6, 200, 6, 4, 6,   1},
            {6, 200, 6, 5, 6, 3, 6,   1, 6, 2, 6,   400, 6, 4, 6,
             3, 6,   1, 6, 5, 6, 200, 6, 4, 6, 400, 6,   2, 6, 3},
            {1, 6, 4, 6, 400, 6,   5, 6, 3, 6, 200, 6,   2, 6, 4,
             6, 1, 6, 3, 6,   400, 6, 2, 6, 5, 6,   200, 6, 3, 6},
        }),
        // Entry i weighs stop (i + 1) modulo 30; each reel adds up to 500.
        .reelWeights = shared(SlotMachineDefinition::IntLists{
            {3,  21, 25, 15, 12, 19, 23, 15, 5,  19, 30, 21, 2,  21, 11,
             15, 30, 15, 5,  21, 2,  21, 22, 21, 3,  21, 30, 19, 12, 21},
            {8,  16, 13, 14, 25, 10, 25, 10, 7,  16, 3,  16, 47, 10, 30,
             14, 25, 10, 12, 16, 7,  16, 48, 16, 2,  16, 8,  14, 30, 16},
            {13, 43, 19, 3,  20, 17, 13, 12, 19, 5,  20, 20, 15, 43, 13,
             15, 17, 12, 19, 2,  19, 20, 16, 18, 19, 5,  19, 11, 18, 15},
        }),
        .spinDurations =
            std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{1.1, 1.45, 2}}),
        .originalWidth = 654.75,
        .originalHeight = 296.7,
        .symbols = makeSymbols(),
        .assets = makeAssets(),
        .weighStops = true,
        .weightMax = 99,
        .weightFactorLimit = 40,
        .weighStopsSymbols = shared(SlotMachineDefinition::IntLists{BARS, BARS, SEVENS, BLANKS, WILDS}),
        // One group index per reel; every combination holds a blank, so none pays.
        .weighStopsSymbolCombos = shared(SlotMachineDefinition::IntLists{{0, 1, 3},
                                                                         {0, 3, 1},
                                                                         {2, 3, 2},
                                                                         {2, 2, 3},
                                                                         {4, 1, 3},
                                                                         {1, 4, 3},
                                                                         {4, 2, 3},
                                                                         {2, 4, 3},
                                                                         {4, 4, 3}}),
        .weights = shared(Numbers{300000, 200000, 100000, 100000, 100000, 50000, 15000, 15000, 10000}),
        .minSpinLength = 15,
        .graphicsAssets =
            graphics({{"reels", Assets::ReelsAsset}, {"reelSymbols", Assets::ReelSymbolsAsset}}),
        .paytableGraphicsAssets = graphics({{"paytable", Assets::PayTableAsset}}),
        .topBannerGraphicsAssets = graphics({{"topbanner", Assets::TopBannerAsset}}),
        .topBannerClips = makeTopBannerClips(),
        .winActions = makeWinActions(),
        .reelXPositions = shared(Numbers{0, 211, 420}),
        .frameXPositions = shared(Numbers{0, 212, 423}),
        .reelContainerY = 16,
        .reelContainerHeight = 265,
        .reelXOffset = 15,
        .paylineY = 133,
        .reelStopSounds = makeReelStopSounds(),
        .randomSpinSounds = false,
        .reelDanceDistance = 4,
        .reelDanceDuration = 0.214,
        .paytableOrgWidth = 636.7,
        .paytableOrgHeight = 299.65,
        .topBannerTileWidth = 48,
        .topBannerTileHeight = 48,
        .bgTileWidth = 48,
        .bgTileHeight = 48,
        .backgroundColor = 0x0066CC,
        .topBannerBackgroundColor = 0x003E7C,
        .customReelClips = shared(SlotMachineDefinition::Texts{}),
        .reelOverlayXPositions = shared(Numbers{12, 224, 435}),
        .topBannerAnimations = makeTopBannerAnimations(),
        .topBannerSymbolAnimations = makeTopBannerSymbolAnimations(),
        .symbolType = "AnimatedReelSymbol",
        .bounceTime = 0.08,
        .bounceLength = 3,
    };
}

// Shortens the sound lists in makeParts: callback and delay are off unless given, and repeats is
// fixed at 0, so a repeating sound cannot be made through this helper. The path must not be null,
// as it is turned into a std::string.
std::shared_ptr<SoundData> sound(const char* file, double volume, bool callback = false, double delay = 0) {
    return std::make_shared<SoundData>(std::string(file), volume, callback, delay, 0);
}

}  // namespace

const SlotMachineDefinition& tables() {
    // Built by the first call, with concurrent callers waiting, and kept until the program ends,
    // so the reference outlives each game. BARS, SEVENS, BLANKS and WILDS are filled during static
    // initialisation, so that first call has to come after it.
    static const SlotMachineDefinition made = makeTables();
    return made;
}

// Makes a new set of parts on each call, so two instances do not share sounds or features, in
// contrast to tables(). The band sounds "win1" to "win5" and the stop sounds "hit" and "reelStop"
// are looked up among the names given here.
SlotMachineInstanceParts makeParts() {
    using SoundDatas = ISlotMachineConfig::SoundDatas;
    // The five win sounds start with one hit that they share.
    const auto hit = sound(Assets::HitSound, 0.6);
    // The eleven names and eleven sound lists are matched by position, so an entry has to be added
    // to both at the same place. The Anticipator keeps reels 1 and 2 at the 1.1 and 1.45 of
    // spinDurations and lengthens only reel 3, from 2 to 2.625. It takes the indices 1, 7 and 8,
    // while the ReelShaker beside it takes the masks 64 and 128, with one step count for each
    // mask. The brightness labels repeat those of the win bands; "jackpot" has no entry there.
    return {
        .spinSounds = std::make_shared<SoundDatas>(
            SoundDatas{sound(Assets::Spin1Sound, 0.8), sound(Assets::Spin2Sound, 0.8),
                       sound(Assets::Spin3Sound, 0.8), sound(Assets::Spin4Sound, 0.8)}),
        .sounds = std::make_shared<SoundMap>(
            std::vector<std::string>{"spinButton", "reelStop", "anticipationSpin", "win1", "win2", "win3",
                                     "win4", "win5", "knack", "jackpot", "hit"},
            std::vector<SoundMap::Sounds>{
                {sound(Assets::SpinButtonSound, 0.6)},
                {sound(Assets::StopSound, 0.1)},
                {sound(Assets::AnticipationSpinSound, 1)},
                {hit, sound(Assets::Win1Sound, 0.8, false, 0.1)},
                {hit, sound(Assets::Win2Sound, 0.8, false, 0.1)},
                {hit, sound(Assets::Win3Sound, 0.8, false, 0.1)},
                {hit, sound(Assets::Win4Sound, 0.8, false, 0.1)},
                {hit, sound(Assets::Win5Sound, 0.8, false, 0.1)},
                {sound(Assets::KnackSound, 1, true)},
                {sound(Assets::JackpotSound, 0.6), sound(Assets::Jackpot2Sound, 0.6, true),
                 sound(Assets::Jackpot3Sound, 0.4, false, 2)},
                {sound(Assets::WinStartSound, 0.6), sound(Assets::HitSound, 0.4)},
            }),
        .features = std::make_shared<ISlotMachineConfig::Features>(ISlotMachineConfig::Features{
            // Sevens or wilds on reels 1 and 2: reel 3 spins on to 2.625 s.
            std::make_shared<Anticipator>(
                std::vector<std::vector<std::vector<int32_t>>>{
                    {{SEVEN_INDEX, X2_INDEX, X4_INDEX}, {SEVEN_INDEX, X2_INDEX, X4_INDEX}}},
                std::vector<double>{1.1, 1.45, 2.625}),
            // Winning reels shake 2 steps, and reel 1 or 2 when it stops on a wild.
            std::make_shared<ReelShaker>(2, std::vector<int32_t>{X2, X4}, std::vector<int32_t>{2, 2}),
            std::make_shared<WinLights>("win_light", 84),
        }),
        .frame = SimpleFrame::create(),
        .topBannerFeatures =
            std::make_shared<ISlotMachineConfig::TopBannerFeatures>(ISlotMachineConfig::TopBannerFeatures{
                std::make_shared<BrightnessAnimator>(std::vector<BrightnessAnimator::Entry>{
                    {.label = "winSmall", .rounds = 1, .steps = {{0.35, 0.2}, {0.75, 0}}},
                    {.label = "winMedium", .rounds = 1, .steps = {{0.35, 0.2}, {0.75, 0}}},
                    {.label = "winBig",
                     .rounds = 1,
                     .steps = {{0.35, 0.2}, {0.63, 0}, {0.25, 0.2}, {0.63, 0}}},
                }),
                // 10 to 13 stars over the top bar, moved every 0.2 s and rescaled every 0.15 s.
                std::make_shared<DisplayObjectRandomAnimator>(
                    DisplayObjectRandomAnimator::Definition{.assetName = "topbanner_star",
                                                            .scales = {0.7, 1},
                                                            .minAmountObjects = 10,
                                                            .maxAmountObjects = 13,
                                                            .switchPositionsDuration = 0.2,
                                                            .switchScalesDuration = 0.15}),
            }),
    };
}

}  // namespace velloran::prism
