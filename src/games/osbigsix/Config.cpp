/*
 * Describes a three-reel game as data for a common engine; there is no spin logic here. tables()
 * hands out one constant definition, which makeTables() assembles from the helpers before it, and
 * makeParts() supplies the sounds, features and frame. The parts refer to one another by position,
 * id or name, so an entry can seldom be moved or renamed alone. Three numberings are in use:
 * strips and near-miss groups hold symbol ids 0 to 5, multipliers and reel stop sounds use indices
 * 1 to 6, and pay rules use masks.
 */
#include "games/osbigsix/Config.h"

#include <limits>
#include <optional>
#include <string>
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
#include "games/features/RespinFeature.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "games/osbigsix/Assets.h"

namespace velloran::osbigsix {

namespace {

// Symbol masks (1 << (index - 1)). The wild is the 6X.
constexpr int32_t WILD = Symbol::SYMBOL1;
constexpr int32_t SEVEN = Symbol::SYMBOL2;
constexpr int32_t THREEBAR = Symbol::SYMBOL3;
constexpr int32_t TWOBAR = Symbol::SYMBOL4;
constexpr int32_t ONEBAR = Symbol::SYMBOL5;
constexpr int32_t BLANK = Symbol::SYMBOL6;
// The masks 4, 8 and 16 together make 28, so a bar of any kind matches. The wild is left out
// because each rule names it separately.
constexpr int32_t ANYBAR = ONEBAR | TWOBAR | THREEBAR;
// The 6X's symbol index; each 6X counted in a paying line multiplies it by 6.
constexpr int32_t kSixXIndex = 1;

// Near-miss groups of symbol ids, by position in weighStopsSymbols.
const std::vector<int32_t> BARS = {2, 3, 4};
const std::vector<int32_t> SEVENS = {1};
const std::vector<int32_t> BLANKS = {5};
// BARS stands twice in weighStopsSymbols, so groups 0 and 1 are both bars, 2 is the sevens, 3 the
// blanks and 4 the 6X. The combination {0, 1, 3} thus means bar, bar, blank.
const std::vector<int32_t> WILDS = {0};

// A further symbol needs more than a higher count: a row in makeSymbols(), a mask, and a key in
// makeReelStopSounds().
constexpr int32_t kSymbolCount = 6;

using definition_tables::assetMap;
using definition_tables::graphics;
using definition_tables::shared;

// A symbol's id is its row's place, and its index is one more. The strips hold ids, so a new row
// belongs at the end: inserting one earlier would change the symbol behind the higher strip
// values.
std::shared_ptr<SymbolMap> makeSymbols() {
    struct Row {
        int32_t index;
        double height;
        const char* location;
    };
    // By id, 0 to 5; every picture lies in the one bundle "reelSymbols".
    const Row rows[kSymbolCount] = {
        {.index = 1, .height = 170, .location = "export/reelsymbols/six_x"},
        {.index = 2, .height = 170, .location = "export/reelsymbols/orange_seven"},
        {.index = 3, .height = 170, .location = "export/reelsymbols/three_bar"},
        {.index = 4, .height = 170, .location = "export/reelsymbols/two_bar"},
        {.index = 5, .height = 170, .location = "export/reelsymbols/one_bar"},
        // The blank is the 2-pixel gap between the symbols.
        {.index = 6, .height = 2, .location = "export/reelsymbols/blank"},
    };
    // The ids and the symbols are parallel lists, filled in step so that entry n of one belongs to
    // entry n of the other.
    auto ids = std::make_shared<SymbolMap::Ids>();
    std::vector<std::shared_ptr<Symbol>> symbols;
    for (int32_t id = 0; id < kSymbolCount; ++id) {
        const Row& row = rows[id];
        ids->push_back(id);
        symbols.push_back(std::make_shared<Symbol>(row.height, 204, row.location, "reelSymbols", row.index));
    }
    return std::make_shared<SymbolMap>(ids, symbols);
}

// A rule's position is also its payoutTableIndex in makePayoutTableLayout(), so moving a rule
// means changing both. Two sevens and one 6X pay 40 times 6 = 240; one seven and two 6X pay 40
// times 36 = 1440. Three 6X pay a flat 2000, because the multiplier is switched off for that rule.
std::shared_ptr<SlotMachineDefinition::PayLines> makePayoutTable() {
    auto multipliers = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>(
        MultipleWildMultiplierPayLine::Multipliers{{kSixXIndex, 6}});
    struct Rule {
        std::vector<int32_t> symbols;
        int32_t wild;
        double factor;
        bool multiplierValid;
        bool respinOnWin;
    };
    // Three equal bars also fit ANYBAR, so the rules for a single kind of bar come first: three
    // ONEBAR pay 4, and only mixed bars are left for the factor of 2.
    const Rule rules[] = {
        {.symbols = {WILD, WILD, WILD},
         .wild = WILD,
         .factor = 2000,
         .multiplierValid = false,
         .respinOnWin = false},
        {.symbols = {SEVEN, SEVEN, SEVEN},
         .wild = WILD,
         .factor = 40,
         .multiplierValid = true,
         .respinOnWin = false},
        {.symbols = {THREEBAR, THREEBAR, THREEBAR},
         .wild = WILD,
         .factor = 8,
         .multiplierValid = true,
         .respinOnWin = false},
        {.symbols = {TWOBAR, TWOBAR, TWOBAR},
         .wild = WILD,
         .factor = 6,
         .multiplierValid = true,
         .respinOnWin = false},
        {.symbols = {ONEBAR, ONEBAR, ONEBAR},
         .wild = WILD,
         .factor = 4,
         .multiplierValid = true,
         .respinOnWin = false},
        {.symbols = {ANYBAR, ANYBAR, ANYBAR},
         .wild = WILD,
         .factor = 2,
         .multiplierValid = true,
         .respinOnWin = false},
        // Three blanks pay nothing and grant a respin. The engine keeps the last rule it tried as
        // the outcome of a line without a win, so this rule must stay last: any rule after it
        // would overwrite its respin flag and no respin would ever happen.
        {.symbols = {BLANK, BLANK, BLANK},
         .wild = 0,
         .factor = 0,
         .multiplierValid = false,
         .respinOnWin = true},
    };
    SlotMachineDefinition::PayLines table;
    for (const Rule& rule : rules) {
        table.push_back(std::make_shared<MultipleWildMultiplierPayLine>(
            multipliers, rule.symbols, rule.wild, rule.factor, rule.multiplierValid, rule.respinOnWin));
    }
    return shared(std::move(table));
}

// payoutTableIndex ties a label to its rule, from 0 for three 6X to 6 for the respin, so a new
// rule needs a label of its own to be shown. The two highest pays have larger, light labels one
// above the other; the rest are brown, three in a row and then two.
std::shared_ptr<SlotMachineDefinition::PayoutTableItems> makePayoutTableLayout() {
    constexpr int32_t kLight = 0xECE7DF;
    constexpr int32_t kBrown = 0x5A3600;
    const PayoutTableItem::Definition labels[] = {
        {.styleName = "osbigsix_paytable_win1",
         .fontType = "HEAVY",
         .fontSize = 30,
         .fontColor = kLight,
         .fontAlignment = "left",
         .xPos = 314,
         .yPos = 24,
         .width = 286,
         .height = 47,
         .payoutTableIndex = 0,
         .text = std::nullopt},
        {.styleName = "osbigsix_paytable_win2",
         .fontType = "HEAVY",
         .fontSize = 30,
         .fontColor = kLight,
         .fontAlignment = "left",
         .xPos = 314,
         .yPos = 93,
         .width = 286,
         .height = 47,
         .payoutTableIndex = 1,
         .text = std::nullopt},
        {.styleName = "osbigsix_paytable_win3",
         .fontType = "HEAVY",
         .fontSize = 21,
         .fontColor = kBrown,
         .fontAlignment = "center",
         .xPos = 8,
         .yPos = 194,
         .width = 202,
         .height = 35,
         .payoutTableIndex = 2,
         .text = std::nullopt},
        {.styleName = "osbigsix_paytable_win4",
         .fontType = "HEAVY",
         .fontSize = 21,
         .fontColor = kBrown,
         .fontAlignment = "center",
         .xPos = 212,
         .yPos = 194,
         .width = 202,
         .height = 35,
         .payoutTableIndex = 3,
         .text = std::nullopt},
        {.styleName = "osbigsix_paytable_win5",
         .fontType = "HEAVY",
         .fontSize = 21,
         .fontColor = kBrown,
         .fontAlignment = "center",
         .xPos = 421,
         .yPos = 194,
         .width = 202,
         .height = 35,
         .payoutTableIndex = 4,
         .text = std::nullopt},
        {.styleName = "osbigsix_paytable_win6",
         .fontType = "HEAVY",
         .fontSize = 21,
         .fontColor = kBrown,
         .fontAlignment = "center",
         .xPos = 40,
         .yPos = 251,
         .width = 266,
         .height = 47,
         .payoutTableIndex = 5,
         .text = std::nullopt},
        // The respin rule pays nothing: its label shows a fixed text instead of an amount.
        {.styleName = "osbigsix_paytable_win7",
         .fontType = "HEAVY",
         .fontSize = 21,
         .fontColor = kBrown,
         .fontAlignment = "center",
         .xPos = 325,
         .yPos = 251,
         .width = 266,
         .height = 47,
         .payoutTableIndex = 6,
         .text = "RESPIN"},
    };
    SlotMachineDefinition::PayoutTableItems items;
    for (const PayoutTableItem::Definition& label : labels) {
        items.push_back(std::make_shared<PayoutTableItem>(label));
    }
    return shared(std::move(items));
}

// Gives each picture the id by which other entries name it: "win_light" is named by the WinLights
// feature and four of the ids by the banner clips. The bundle names must match those in the
// graphics lists of makeTables(). The symbols are not listed, since each Symbol carries its own
// location and bundle.
std::shared_ptr<AssetDataMap> makeAssets() {
    return assetMap({
        {.id = "reels_bg", .location = "export/reels/reels_bg", .bundle = "reels"},
        {.id = "reels_overlay", .location = "export/reels/reels_overlay", .bundle = "reels"},
        {.id = "frame", .location = "export/reels/frame", .bundle = "reels"},
        {.id = "payline", .location = "export/reels/payline", .bundle = "reels"},
        {.id = "win_light", .location = "export/reels/win_light", .bundle = "reels"},
        {.id = "paytable", .location = "export/paytable/paytable", .bundle = "paytable"},
        {.id = "bg_tile", .location = "export/topbanner/bg_tile", .bundle = "topbanner"},
        {.id = "topbanner_tile", .location = "export/topbanner/topbanner_tile", .bundle = "topbanner"},
        {.id = "logo", .location = "export/topbanner/logo", .bundle = "topbanner"},
        {.id = "jackpot_light_left",
         .location = "export/topbanner/jackpot_light_left",
         .bundle = "topbanner"},
        {.id = "jackpot_light_right",
         .location = "export/topbanner/jackpot_light_right",
         .bundle = "topbanner"},
        {.id = "brightness_clip", .location = "export/topbanner/brightness_clip", .bundle = "topbanner"},
    });
}

// Each entry begins with a lower and an upper bound, each followed by whether the bound itself
// belongs. The ranges meet without gap or overlap: above 0 and below 10, from 10 to below 100,
// exactly 100, above 100 and below 250, then 250 and up. A factor of 8 is thus "winSmall", 48
// "winMedium", 240 "winBig", and 288, a triple bar with two 6X, "jackpot". A factor of 0 lies in
// none of them.
std::shared_ptr<SlotMachineDefinition::WinActions> makeWinActions() {
    const double top = std::numeric_limits<double>::max();
    // The names in each entry are also keys of the SoundMap in makeParts(), so a renamed key has
    // to change in both places.
    return shared(SlotMachineDefinition::WinActions{
        std::make_shared<WinAction>(0, false, 10, false, "winSmall", 0.1, 0.9, "winSmall"),
        std::make_shared<WinAction>(10, true, 100, false, "winMedium", 2.5, 2.8, "winMedium"),
        std::make_shared<WinAction>(100, true, 100, true, "winBig", 2.5, 3.2, "winBig"),
        std::make_shared<WinAction>(100, false, 250, false, "winBig", 4.9, 5.6, "winBig"),
        std::make_shared<WinAction>(250, true, top, true, "jackpot", 9.7, 0, "jackpot"),
    });
}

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
    // The 6X plays "hit" as reel 1 or reel 2 stops on it; everything else plays "reelStop". Each
    // list has one entry, so reel 3 always plays "reelStop".
    auto map = std::make_shared<IntVectorStringMap>();
    // The keys are symbol indices, so the 6X is 1 here although its id is 0. The two key lists
    // together cover 1 to 6, and the sounds are named by their keys in the SoundMap of
    // makeParts().
    map->populateByKeyList({{kSixXIndex}, {2, 3, 4, 5, 6}}, {{"hit"}, {"reelStop"}});
    return map;
}

// Blanks and pictures alternate on the strips, 15 of each. The 6X (id 0) lies at stops 1, 11 and
// 21 of reel 1, weighed by entries 0, 10 and 20: 3 + 3 + 3 = 9 in 300. Reel 2 gives 4 + 3 + 3 = 10
// and reel 3 gives 1 + 1 + 1 = 3, so a plain weighted draw brings three 6X in 270 of 27000000
// cases, or 1 in 100000.
SlotMachineDefinition makeTables() {
    using Numbers = SlotMachineDefinition::Numbers;
    // Designated initialisers have to follow the order in which the fields are declared. Lists
    // that belong together must keep equal lengths: 30 weights for the 30 stops of each strip, and
    // eight weights for the eight near-miss combinations. Those eight add up to 1000000, so the
    // first combination, with 300000, has a share of 30 percent.
    return {
        .payoutTable = makePayoutTable(),
        .payoutTableLayout = makePayoutTableLayout(),
        .reelLayouts = shared(SlotMachineDefinition::Strips{
            {5, 0, 5, 3, 5, 4, 5, 2, 5, 1, 5, 0, 5, 4, 5, 1, 5, 3, 5, 2, 5, 0, 5, 2, 5, 4, 5, 3, 5, 1},
            {5, 1, 5, 2, 5, 4, 5, 3, 5, 0, 5, 1, 5, 4, 5, 2, 5, 0, 5, 3, 5, 1, 5, 0, 5, 3, 5, 2, 5, 4},
            {0, 5, 4, 5, 2, 5, 1, 5, 3, 5, 0, 5, 3, 5, 4, 5, 1, 5, 2, 5, 0, 5, 3, 5, 2, 5, 4, 5, 1, 5},
        }),
        // Entry i weighs stop (i + 1) modulo 30; each reel adds up to 300.
        .reelWeights = shared(SlotMachineDefinition::IntLists{
            {3, 8,  16, 8,  20, 9, 11, 8,  9, 8,  3, 9,  20, 8, 8,
             8, 16, 9,  11, 8,  3, 8,  11, 9, 20, 8, 15, 8,  9, 9},
            {7, 8, 18, 9,  18, 8, 11, 9, 4, 8,  7, 9,  19, 8,  17,
             9, 3, 9,  12, 8,  7, 9,  3, 8, 11, 9, 17, 8,  18, 9},
            {11, 8,  12, 13, 12, 6,  11, 14, 12, 1,  12, 15, 11, 8,  12,
             6,  12, 12, 11, 1,  12, 14, 12, 13, 11, 8,  12, 5,  12, 1},
        }),
        .spinDurations =
            std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{1.1, 1.45, 1.7}}),
        .originalWidth = 652.45,
        .originalHeight = 296.7,
        .symbols = makeSymbols(),
        .assets = makeAssets(),
        // A losing spin becomes a near miss when a draw from 0 to 9 is below 4.
        .weighStops = true,
        .weightMax = 9,
        .weightFactorLimit = 4,
        .weighStopsSymbols = shared(SlotMachineDefinition::IntLists{BARS, BARS, SEVENS, BLANKS, WILDS}),
        // One group index per reel; none pays and none is three blanks.
        .weighStopsSymbolCombos = shared(SlotMachineDefinition::IntLists{
            {0, 1, 3}, {0, 3, 1}, {2, 3, 2}, {2, 2, 3}, {4, 1, 3}, {1, 4, 3}, {4, 2, 3}, {2, 4, 3}}),
        .weights = shared(Numbers{300000, 200000, 100000, 100000, 100000, 50000, 75000, 75000}),
        .minSpinLength = 15,
        .graphicsAssets =
            graphics({{"reels", Assets::ReelsAsset}, {"reelSymbols", Assets::ReelSymbolsAsset}}),
        .paytableGraphicsAssets = graphics({{"paytable", Assets::PayTableAsset}}),
        .topBannerGraphicsAssets = graphics({{"topbanner", Assets::TopBannerAsset}}),
        .topBannerClips = makeTopBannerClips(),
        .winActions = makeWinActions(),
        .reelXPositions = shared(Numbers{0, 211, 421}),
        .frameXPositions = shared(Numbers{0, 212, 423}),
        .reelContainerY = 14,
        .reelContainerHeight = 265,
        .reelXOffset = 15,
        .paylineY = 132,
        .reelStopSounds = makeReelStopSounds(),
        .randomSpinSounds = true,
        .reelDanceDistance = 4,
        .reelDanceDuration = 0.214,
        .paytableOrgWidth = 628.15,
        .paytableOrgHeight = 294.2,
        .topBannerTileWidth = 72,
        .topBannerTileHeight = 72,
        .bgTileWidth = 72,
        .bgTileHeight = 72,
        .customReelClips = shared(SlotMachineDefinition::Texts{}),
        .reelOverlayXPositions = shared(Numbers{0}),
        .symbolType = "AnimatedReelSymbol",
        .bounceTime = 0.08,
        .bounceLength = 3,
    };
}

// The callback flag is set for just two sounds, the second jackpot sound and the knack. A delay is
// given to the last sound of each win and of the jackpot, 0.4 and 2, so that it starts after the
// others.
std::shared_ptr<SoundData> sound(const char* file, double volume, bool callback = false, double delay = 0) {
    return std::make_shared<SoundData>(std::string(file), volume, callback, delay, 0);
}

}  // namespace

// Built on the first call, and only once even if several threads ask at the same time. The
// reference stays good for the rest of the program, so callers need no copy.
const SlotMachineDefinition& tables() {
    static const SlotMachineDefinition made = makeTables();
    return made;
}

// Unlike tables(), each call makes new sound and feature objects, so two callers do not share
// them. In the SoundMap the names and the sound lists pair up by position, nine of each, so an
// entry added to one needs its counterpart at the same place in the other.
SlotMachineInstanceParts makeParts() {
    using SoundDatas = ISlotMachineConfig::SoundDatas;
    // The first two entries of every win sound are one hit and one win1 that the three share.
    const auto hit = sound(Assets::HitSound, 0.4);
    // As the same object stands in "winSmall", "winMedium" and "winBig", a change of volume here
    // reaches all three. The reel stop sound "hit" is an object of its own at 0.8 and is not
    // affected by the 0.4 above.
    const auto win1 = sound(Assets::Win1Sound, 1.0);
    // ReelShaker is given masks, WILD and BLANK, and not the ids or indices used in the strips and
    // the reel stop sounds.
    return {
        .spinSounds = std::make_shared<SoundDatas>(
            SoundDatas{sound(Assets::Spin1Sound, 0.7), sound(Assets::Spin2Sound, 0.7)}),
        .sounds = std::make_shared<SoundMap>(
            std::vector<std::string>{"spinButton", "reelStop", "hit", "winSmall", "winMedium", "winBig",
                                     "jackpot", "knack", "respin"},
            std::vector<SoundMap::Sounds>{
                {sound(Assets::SpinButtonSound, 0.5)},
                {sound(Assets::ReelStopSound, 0.15)},
                {sound(Assets::HitSound, 0.8)},
                {hit, win1, sound(Assets::Win1Sound, 0.8, false, 0.4)},
                {hit, win1, sound(Assets::Win2Sound, 0.8, false, 0.4)},
                {hit, win1, sound(Assets::Win3Sound, 0.8, false, 0.4)},
                {sound(Assets::JackpotSound, 0.6), sound(Assets::Jackpot2Sound, 0.6, true),
                 sound(Assets::Jackpot3Sound, 0.4, false, 2)},
                {sound(Assets::KnackSound, 1.0, true)},
                {sound(Assets::RespinSound, 1.0)},
            }),
        // The respin 1.2 s after a three-blank spin; winning reels shake 2 steps, reels 1 and 2 4
        // steps as they stop on the 6X, all three 4 steps on a line of three blanks; the lights sit
        // 84 below each winning symbol's top.
        .features = std::make_shared<ISlotMachineConfig::Features>(ISlotMachineConfig::Features{
            std::make_shared<RespinFeature>(RespinFeature::Params{}),
            std::make_shared<ReelShaker>(2, std::vector<int32_t>{WILD}, std::vector<int32_t>{4},
                                         std::vector<std::vector<int32_t>>{{BLANK, BLANK, BLANK}},
                                         std::vector<int32_t>{4, 4, 4}),
            std::make_shared<WinLights>("win_light", 84),
        }),
        .frame = SimpleFrame::create(),
    };
}

}  // namespace velloran::osbigsix
