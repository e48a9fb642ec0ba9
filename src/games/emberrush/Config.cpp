/*
 * Holds the complete definition of a three-reel game in code. tables() builds the fixed tables
 * once and hands out the same object from then on, while makeParts() makes new sounds, features
 * and frame on each call. The tables refer to each other without checks here: strips and near-miss
 * groups by symbol id, pay table labels by rule position, banner clips by asset id, and assets by
 * bundle name. Reordering or renaming an entry therefore means changing the tables that point at
 * it.
 */
#include "games/emberrush/Config.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "common/map/IntVectorStringMap.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionTables.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/emberrush/Assets.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"

namespace velloran::emberrush {

namespace {

// Symbol masks (1 << (index - 1)).
constexpr int32_t BURNING = Symbol::SYMBOL1;
// The mask follows the index, not the id: the seven has id 1 and index 2, so its mask is 1 << 1 =
// 2.
constexpr int32_t SEVEN = Symbol::SYMBOL2;
constexpr int32_t THREEBAR = Symbol::SYMBOL3;
constexpr int32_t TWOBAR = Symbol::SYMBOL4;
constexpr int32_t ONEBAR = Symbol::SYMBOL5;
// 16 | 8 | 4 = 28, so a position asking for this mask accepts any of the three bars, in any mix
// along the line.
constexpr int32_t ANYBAR = ONEBAR | TWOBAR | THREEBAR;

// Near-miss groups of symbol ids, by position in weighStopsSymbols; a "seven" may be the burning one.
const std::vector<int32_t> BARS = {2, 3, 4};
// These are ids, not the masks above. The vectors are filled during static initialisation and
// copied by makeTables(), so tables() must not be called from the initialiser of a global in
// another source file.
const std::vector<int32_t> SEVENS = {0, 1};
const std::vector<int32_t> BLANKS = {5};
const std::vector<int32_t> WILDS = {0};

using definition_tables::assetMap;
using definition_tables::graphics;
using definition_tables::shared;

// A row's position is its id, the value held by the strips and near-miss groups, and its index is
// one higher. Moving a row changes what every strip shows; a new symbol belongs at the end, with
// the next index.
std::shared_ptr<SymbolMap> makeSymbols() {
    struct Row {
        int32_t index;
        double height;
        const char* location;
    };
    // By id, from 0.
    const Row rows[] = {
        {.index = 1, .height = 164, .location = "export/reelsymbols/burningseven"},
        {.index = 2, .height = 164, .location = "export/reelsymbols/seven"},
        {.index = 3, .height = 164, .location = "export/reelsymbols/three_bar"},
        {.index = 4, .height = 164, .location = "export/reelsymbols/two_bar"},
        {.index = 5, .height = 164, .location = "export/reelsymbols/one_bar"},
        // The blank is the 32-pixel gap between the symbols.
        {.index = 6, .height = 32, .location = "export/reelsymbols/blank"},
    };
    auto ids = std::make_shared<SymbolMap::Ids>();
    std::vector<std::shared_ptr<Symbol>> symbols;
    int32_t id = 0;
    for (const Row& row : rows) {
        ids->push_back(id++);
        // "reelSymbols" has to match the bundle name given to the symbol pack in makeTables().
        symbols.push_back(std::make_shared<Symbol>(row.height, 164, row.location, "reelSymbols", row.index));
    }
    return std::make_shared<SymbolMap>(ids, symbols);
}

// Makes one rule per symbol mask, each asking for the same mask on all three reels, from the
// highest factor to the lowest. One line can fit several rules: three one-bars fit ONEBAR (5) and
// ANYBAR (2), and three burning sevens fit all six. The blank's mask is in no rule.
// makePayoutTableLayout() refers to the rules by position, so a change of order must be made there
// too.
std::shared_ptr<SlotMachineDefinition::PayLines> makePayoutTable() {
    // The burning seven stands in for any symbol of a rule and multiplies nothing.
    auto none = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>();
    struct Rule {
        int32_t symbol;
        double factor;
    };
    const Rule rules[] = {
        {.symbol = BURNING, .factor = 150}, {.symbol = SEVEN, .factor = 50},
        {.symbol = THREEBAR, .factor = 15}, {.symbol = TWOBAR, .factor = 10},
        {.symbol = ONEBAR, .factor = 5},    {.symbol = ANYBAR, .factor = 2},
    };
    SlotMachineDefinition::PayLines table;
    for (const Rule& rule : rules) {
        table.push_back(std::make_shared<MultipleWildMultiplierPayLine>(
            none, std::vector<int32_t>{rule.symbol, rule.symbol, rule.symbol}, BURNING, rule.factor, true,
            false));
    }
    return shared(std::move(table));
}

// Places one label per pay rule, with `rule` being the position in makePayoutTable(). The
// coordinates fit the 610.85 by 274.05 page set in makeTables(): the furthest right edge is 413 +
// 182 = 595 and the lowest bottom edge 231 + 43 = 274.
std::shared_ptr<SlotMachineDefinition::PayoutTableItems> makePayoutTableLayout() {
    struct Label {
        const char* style;
        int32_t size;
        int32_t colour;
        const char* align;
        int32_t x, y, width, height, rule;
    };
    const Label labels[] = {
        {.style = "emberrush_paytable_win1",
         .size = 28,
         .colour = 0xCC0000,
         .align = "center",
         .x = 17,
         .y = 75,
         .width = 273,
         .height = 43,
         .rule = 0},
        {.style = "emberrush_paytable_win2",
         .size = 28,
         .colour = 0xCC0000,
         .align = "center",
         .x = 320,
         .y = 75,
         .width = 273,
         .height = 43,
         .rule = 1},
        {.style = "emberrush_paytable_win3",
         .size = 21,
         .colour = 0x5A3600,
         .align = "center",
         .x = 10,
         .y = 182,
         .width = 194,
         .height = 43,
         .rule = 2},
        {.style = "emberrush_paytable_win4",
         .size = 21,
         .colour = 0x5A3600,
         .align = "center",
         .x = 217,
         .y = 182,
         .width = 194,
         .height = 43,
         .rule = 3},
        {.style = "emberrush_paytable_win5",
         .size = 21,
         .colour = 0x5A3600,
         .align = "center",
         .x = 413,
         .y = 182,
         .width = 182,
         .height = 43,
         .rule = 4},
        {.style = "emberrush_paytable_win6",
         .size = 21,
         .colour = 0x5A3600,
         .align = "left",
         .x = 254,
         .y = 231,
         .width = 259,
         .height = 43,
         .rule = 5},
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

// The ids are the names other tables use: the banner clips name the logo and jackpot lights,
// customReelClips names "dots", and the WinLights feature in makeParts() names "win_light". The
// bundle must be one of the names given to the packs in makeTables().
std::shared_ptr<AssetDataMap> makeAssets() {
    // The bundle's "brightness_clip" is left out: no clip or feature of the title places it.
    return assetMap({
        {.id = "reels_bg", .location = "export/reels/reels_bg", .bundle = "reels"},
        {.id = "reels_overlay", .location = "export/reels/reels_overlay", .bundle = "reels"},
        {.id = "frame", .location = "export/reels/frame", .bundle = "reels"},
        {.id = "payline", .location = "export/reels/payline", .bundle = "reels"},
        {.id = "win_light", .location = "export/reels/win_light", .bundle = "reels"},
        {.id = "dots", .location = "export/reels/dots", .bundle = "reels"},
        {.id = "paytable", .location = "export/paytable/paytable", .bundle = "paytable"},
        {.id = "logo", .location = "export/topbanner/logo", .bundle = "topbanner"},
        {.id = "jackpot_light_left",
         .location = "export/topbanner/jackpot_light_left",
         .bundle = "topbanner"},
        {.id = "jackpot_light_right",
         .location = "export/topbanner/jackpot_light_right",
         .bundle = "topbanner"},
        {.id = "gradient", .location = "export/topbanner/gradient", .bundle = "topbanner"},
    });
}

// Splits wins into four adjoining ranges. Where two ranges meet, their flags are opposite, as with
// true at the end of the first and false at the start of the second for 5, so that a win of
// exactly 5, 50 or 150 belongs to one range only. Keep them opposite when moving a limit. The
// names match the sound names in makeParts().
std::shared_ptr<SlotMachineDefinition::WinActions> makeWinActions() {
    // The largest double leaves the last range without a practical upper limit.
    const double top = std::numeric_limits<double>::max();
    return shared(SlotMachineDefinition::WinActions{
        std::make_shared<WinAction>(0, false, 5, true, "winSmall", 0.5, 1.8, "winSmall"),
        std::make_shared<WinAction>(5, false, 50, false, "winMedium", 1, 2.3, "winMedium"),
        std::make_shared<WinAction>(50, true, 150, false, "winBig", 1.9, 3.3, "winBig"),
        std::make_shared<WinAction>(150, true, top, true, "jackpot", 22, 0, "jackpot"),
    });
}

// Each resource name is an id from makeAssets(). Fields not given keep the defaults of
// TopBannerClip.
std::shared_ptr<SlotMachineDefinition::TopBannerClips> makeTopBannerClips() {
    return shared(SlotMachineDefinition::TopBannerClips{
        std::make_shared<TopBannerClip>(TopBannerClip{
            .resourceName = "logo", .relativeXPos = 0.5, .relativeYPos = 0.5, .nonWidescreenScale = 0.75}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_left", .relativeYPos = 1}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_right", .relativeXPos = 1, .relativeYPos = 1}),
    });
}

// Strips and weights go together: three lists of 30, with symbols and blanks alternating on each
// strip. Because weights are shifted by one, entry 3 of reel 1 (54) weighs stop 4, a one-bar, and
// entry 29 (24) wraps round to stop 0, a seven. Inserting a stop means adding a weight at the
// shifted place and changes the modulus.
SlotMachineDefinition makeTables() {
    using Numbers = SlotMachineDefinition::Numbers;
    // The near-miss combinations index weighStopsSymbols, so {2, 4, 3} is a seven, a blank and a
    // seven. The eight weights match the eight combinations by position and add up to 1000000,
    // which gives the first 30 percent of the total. In the layout, the reels stand 193 apart (48,
    // 241, 434), and the payline at 126 is half the container height of 252.
    return {
        .payoutTable = makePayoutTable(),
        .payoutTableLayout = makePayoutTableLayout(),
        .reelLayouts = shared(SlotMachineDefinition::Strips{
            {1, 5, 3, 5, 4, 5, 2, 5, 0, 5, 4, 5, 3, 5, 1, 5, 0, 5, 3, 5, 2, 5, 4, 5, 0, 5, 1, 5, 3, 5},
            {5, 1, 5, 3, 5, 4, 5, 2, 5, 0, 5, 4, 5, 3, 5, 1, 5, 0, 5, 3, 5, 2, 5, 4, 5, 0, 5, 1, 5, 3},
            {0, 5, 4, 5, 3, 5, 1, 5, 0, 5, 3, 5, 2, 5, 4, 5, 0, 5, 1, 5, 3, 5, 1, 5, 3, 5, 4, 5, 2, 5},
        }),
        // Entry i weighs stop (i + 1) modulo 30; each reel adds up to 540.
        .reelWeights = shared(SlotMachineDefinition::IntLists{
            {13, 17, 8,  54, 12, 18, 8,  9, 13, 55, 7,  18, 13, 29, 8,
             9,  12, 17, 13, 19, 13, 55, 7, 8,  13, 25, 13, 18, 12, 24},
            {20, 17, 15, 16, 16, 16, 9,  16, 40, 17, 16, 15, 15, 15, 20,
             16, 30, 18, 15, 16, 9,  15, 16, 15, 40, 17, 21, 16, 15, 18},
            {9, 49, 11, 25, 11, 14, 10, 8,  10, 25, 14, 34, 9,  49, 11,
             7, 10, 15, 11, 25, 11, 15, 11, 25, 9,  49, 13, 34, 11, 5},
        }),
        .spinDurations =
            std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{1.2, 1.7, 2.1}}),
        .originalWidth = 639.05,
        .originalHeight = 286.1,
        .symbols = makeSymbols(),
        .assets = makeAssets(),
        .weighStops = true,
        .weightMax = 9,
        .weightFactorLimit = 2,
        .weighStopsSymbols =
            shared(SlotMachineDefinition::IntLists{BARS, BARS, SEVENS, SEVENS, BLANKS, WILDS}),
        // One group index per reel; every combination holds a blank, so none pays.
        .weighStopsSymbolCombos = shared(SlotMachineDefinition::IntLists{
            {0, 1, 4}, {0, 4, 1}, {2, 4, 3}, {2, 3, 4}, {5, 1, 4}, {1, 5, 4}, {5, 2, 4}, {2, 5, 4}}),
        .weights = shared(Numbers{300000, 200000, 100000, 100000, 100000, 50000, 75000, 75000}),
        .minSpinLength = 20,
        .graphicsAssets =
            graphics({{"reels", Assets::ReelsAsset}, {"reelSymbols", Assets::ReelSymbolsAsset}}),
        .paytableGraphicsAssets = graphics({{"paytable", Assets::PayTableAsset}}),
        .topBannerGraphicsAssets = graphics({{"topbanner", Assets::TopBannerAsset}}),
        .topBannerClips = makeTopBannerClips(),
        .winActions = makeWinActions(),
        .reelXPositions = shared(Numbers{48, 241, 434}),
        .frameXPositions = shared(Numbers{0}),
        .reelContainerY = 13,
        .reelContainerHeight = 252,
        .reelXOffset = 0,
        .paylineY = 126,
        // Empty: reels 1 and 2 stop silently, and reel 3's "reelStop" names no sound of the map.
        .reelStopSounds = std::make_shared<IntVectorStringMap>(),
        .randomSpinSounds = false,
        .paytableOrgWidth = 610.85,
        .paytableOrgHeight = 274.05,
        .backgroundColor = 0xAA0200,
        .topBannerBackgroundColor = 0x240000,
        .customReelClips = shared(SlotMachineDefinition::Texts{"dots"}),
        .reelOverlayXPositions = shared(Numbers{0}),
        .symbolType = "AnimatedReelSymbol",
    };
}

// The arguments are positional, so a sound with a delay has to state `callback` as well, and one
// with repeats also the delay.
std::shared_ptr<SoundData> sound(const char* file, double volume, bool callback = false, double delay = 0,
                                 double repeats = 0) {
    return std::make_shared<SoundData>(std::string(file), volume, callback, delay, repeats);
}

}  // namespace

const SlotMachineDefinition& tables() {
    // Built on the first call, with concurrent first calls waiting for it, and kept until the
    // program ends. Copies of the definition still share the tables behind its pointers.
    static const SlotMachineDefinition made = makeTables();
    return made;
}

SlotMachineInstanceParts makeParts() {
    using SoundDatas = ISlotMachineConfig::SoundDatas;
    // Sound names and sound lists pair up by position, so both need the same length and order:
    // "knack", the fourth name, gets the pop. The sounds in one list belong to the same name and
    // differ in delay; the coins come in later the bigger the win, at 0.4, 0.8 and 1.2.
    return {
        .spinSounds = std::make_shared<SoundDatas>(
            SoundDatas{sound(Assets::Spin1Sound, 1), sound(Assets::Spin2Sound, 1),
                       sound(Assets::Spin3Sound, 1), sound(Assets::Spin4Sound, 1)}),
        // No "spinButton", "reelStop" or "ambientSound": those play nothing.
        .sounds = std::make_shared<SoundMap>(
            std::vector<std::string>{"winSmall", "winMedium", "winBig", "knack", "jackpot"},
            std::vector<SoundMap::Sounds>{
                {sound(Assets::Win1Sound, 0.6, false, 0.435), sound(Assets::CoinsSound, 0.3, false, 0.4)},
                {sound(Assets::Win2Sound, 0.6, false, 0.435), sound(Assets::CoinsSound, 0.3, false, 0.8)},
                {sound(Assets::Win3Sound, 0.6, false, 0.435), sound(Assets::CoinsSound, 0.3, false, 1.2)},
                {sound(Assets::PopSound, 0.6, true)},
                // The jackpot above full volume, and the siren three times in a row.
                {sound(Assets::JackpotSound, 1.2, true), sound(Assets::SirenSound, 0.3, false, 0, 3)},
            }),
        .features = std::make_shared<ISlotMachineConfig::Features>(
            ISlotMachineConfig::Features{std::make_shared<WinLights>("win_light", 88)}),
        .frame = SimpleFrame::create(),
    };
}

}  // namespace velloran::emberrush
