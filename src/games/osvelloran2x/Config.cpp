/*
 * Builds the tables and the live parts behind the 2X title. tables() runs makeTables once, which
 * gathers the results of the helpers above it into one record; makeParts creates new sounds,
 * features and a frame on each call, and the Config class in the header joins the two. Three
 * numberings must not be mixed: strips and near-miss groups use symbol ids 0 to 7, stop sounds,
 * multipliers and the Anticipator use indices 1 to 8, and pay rules and the ReelShaker use bit
 * masks. Bundles, asset ids and sound names are strings that have to match between helpers.
 */
#include "games/osvelloran2x/Config.h"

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
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionTables.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/Anticipator.h"
#include "games/features/ReelShaker.h"
#include "games/frames/SimpleFrame.h"
#include "games/osvelloran2x/Assets.h"

namespace velloran::osvelloran2x {

namespace {

// The 2X's symbol index (its mask is the same number, 1). Every rule's multiplier is built from
// this index, never from the mask, so that the two cannot drift apart unnoticed.
constexpr int32_t kX2Index = 1;
// Symbol indices as the anticipation reads them.
constexpr int32_t kRed7Index = 2;
// Wanted on reel 2 by the Anticipator's first pattern, after a red seven on reel 1; white first
// and red second does not fit that pattern.
constexpr int32_t kWhite7Index = 3;

// Near-miss groups of symbol ids, by position in weighStopsSymbols.
const std::vector<int32_t> BARS = {4, 5, 6};
// Ids are one lower than the indices above: red, white and blue are 1, 2 and 3 here but 2, 3 and 4
// as indices. The 2X, id 0, is in no group, since a single 2X pays by itself and would turn a near
// miss into a win.
const std::vector<int32_t> SEVENS = {1, 2, 3};
// Position 4 of weighStopsSymbols, after BARS twice and SEVENS twice, so the combination {2, 4, 3}
// reads seven, blank, seven. These vectors are filled during static initialisation and copied by
// makeTables, so the first call of tables() has to come after that.
const std::vector<int32_t> BLANKS = {7};

// Sizes the row array and bounds the loop in makeSymbols. A ninth row does not compile until this
// is raised, but a missing row does compile and is zero-filled, with null location and bundle
// pointers.
constexpr int32_t kSymbolCount = 8;

using definition_tables::assetMap;
using definition_tables::graphics;
using definition_tables::shared;

// A row's position is its id, the number the strips use. Example: strip value 4 is the row 3BAR,
// whose index 5 gives the mask 1 << 4 = 16, which is the Config::BAR3 that the pay rules name.
std::shared_ptr<SymbolMap> makeSymbols() {
    // The index is written out, not derived: it is the id plus one, and has to agree with the
    // Symbol::SYMBOL constants behind the masks in Config.
    struct Row {
        int32_t index;
        double height;
        const char* location;
        const char* bundle;
    };
    // By id, 0 to 7; taller than wide, the blank a 66-pixel gap.
    const Row rows[kSymbolCount] = {
        {.index = 1, .height = 200, .location = "export/reelsymbols/part1/2X", .bundle = "reelSymbols1"},
        {.index = 2, .height = 200, .location = "export/reelsymbols/part1/RED7", .bundle = "reelSymbols1"},
        {.index = 3, .height = 200, .location = "export/reelsymbols/part1/WHITE7", .bundle = "reelSymbols1"},
        {.index = 4, .height = 200, .location = "export/reelsymbols/part1/BLUE7", .bundle = "reelSymbols1"},
        {.index = 5, .height = 200, .location = "export/reelsymbols/part2/3BAR", .bundle = "reelSymbols2"},
        {.index = 6, .height = 200, .location = "export/reelsymbols/part2/2BAR", .bundle = "reelSymbols2"},
        {.index = 7, .height = 200, .location = "export/reelsymbols/part2/1BAR", .bundle = "reelSymbols2"},
        {.index = 8, .height = 66, .location = "export/reelsymbols/part2/BLANK", .bundle = "reelSymbols2"},
    };
    // Ids and symbols are filled in step, so entry n of one list belongs to entry n of the other.
    auto ids = std::make_shared<SymbolMap::Ids>();
    std::vector<std::shared_ptr<Symbol>> symbols;
    for (int32_t id = 0; id < kSymbolCount; ++id) {
        const Row& row = rows[id];
        ids->push_back(id);
        // The eight symbols share the width 172. The bundle has to be one of the names that
        // makeTables gives in graphicsAssets.
        symbols.push_back(std::make_shared<Symbol>(row.height, 172, row.location, row.bundle, row.index));
    }
    return std::make_shared<SymbolMap>(ids, symbols);
}

// The order matters twice: an earlier rule takes a line that a later one would also fit, and the
// paytable labels refer to rules by position. Example: 3BAR, 3BAR, 2X completes the triple-bar
// rule and pays 25 x 2 = 50, ahead of the mixed-bar rule, which would give 4 x 2 = 8.
std::shared_ptr<SlotMachineDefinition::PayLines> makePayoutTable() {
    using C = Config;
    // Each 2X standing in doubles the factor.
    auto multipliers = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>(
        MultipleWildMultiplierPayLine::Multipliers{SymbolMultiplier(kX2Index, 2)});
    // The symbols are masks, so one entry such as C::ANY7 accepts several symbols. With
    // multiplierValid false the factor is flat: two 2X pay 4 and are not doubled again for being
    // wilds.
    struct Rule {
        std::vector<int32_t> symbols;
        double factor;
        bool multiplierValid;
    };
    const Rule rules[] = {
        {.symbols = {C::X2, C::X2, C::X2}, .factor = 750, .multiplierValid = false},
        {.symbols = {C::RED7, C::WHITE7, C::BLUE7}, .factor = 150, .multiplierValid = true},
        {.symbols = {C::RED7, C::RED7, C::RED7}, .factor = 100, .multiplierValid = true},
        {.symbols = {C::WHITE7, C::WHITE7, C::WHITE7}, .factor = 80, .multiplierValid = true},
        {.symbols = {C::BLUE7, C::BLUE7, C::BLUE7}, .factor = 60, .multiplierValid = true},
        {.symbols = {C::ANY7, C::ANY7, C::ANY7}, .factor = 30, .multiplierValid = true},
        {.symbols = {C::BAR1, C::BAR2, C::BAR3}, .factor = 30, .multiplierValid = true},
        {.symbols = {C::BAR3, C::BAR3, C::BAR3}, .factor = 25, .multiplierValid = true},
        {.symbols = {C::BAR2, C::BAR2, C::BAR2}, .factor = 15, .multiplierValid = true},
        {.symbols = {C::ANYRED, C::ANYWHITE, C::ANYBLUE}, .factor = 15, .multiplierValid = true},
        {.symbols = {C::BAR1, C::BAR1, C::BAR1}, .factor = 8, .multiplierValid = true},
        {.symbols = {C::ANYBAR, C::ANYBAR, C::ANYBAR}, .factor = 4, .multiplierValid = true},
        // Any two 2X anywhere on the line.
        {.symbols = {C::X2, C::X2}, .factor = 4, .multiplierValid = false},
        {.symbols = {C::ANYRED, C::ANYRED, C::ANYRED}, .factor = 2, .multiplierValid = true},
        {.symbols = {C::ANYWHITE, C::ANYWHITE, C::ANYWHITE}, .factor = 2, .multiplierValid = true},
        {.symbols = {C::ANYBLUE, C::ANYBLUE, C::ANYBLUE}, .factor = 2, .multiplierValid = true},
        // One 2X anywhere; a 2X on a line of blanks is paid here, before the blanks' rule.
        {.symbols = {C::X2}, .factor = 2, .multiplierValid = false},
        {.symbols = {C::BLANK, C::BLANK, C::BLANK}, .factor = 1, .multiplierValid = true},
    };
    SlotMachineDefinition::PayLines table;
    for (const Rule& rule : rules) {
        // The pay lines share one multiplier list through its pointer, so a change to that list
        // would reach each of them.
        table.push_back(std::make_shared<MultipleWildMultiplierPayLine>(
            multipliers, rule.symbols, C::WILD, rule.factor, rule.multiplierValid, false));
    }
    return shared(std::move(table));
}

// Label n takes column (n - 1) % 2 and row (n - 1) / 2. Label 5 lands at x 156, y 91 and shows
// rule 4, three blue sevens at 60; label 18 lands at 474, 343 and shows rule 17, the three blanks.
// Only the position ties a label to its rule, so inserting or moving a rule changes what the
// labels from there on show.
std::shared_ptr<SlotMachineDefinition::PayoutTableItems> makePayoutTableLayout() {
    // Eighteen labels in two columns (odd numbers left, even right), nine rows, label n showing
    // rule n - 1; the first (three 2X) in red-brown, the others black.
    constexpr int32_t kColumnX[2] = {156, 474};
    // Rows are 42 apart and a label is 39 high, which leaves 3 between them; the last row ends at
    // 343 + 39 = 382, within the paytableOrgHeight of 389.95.
    constexpr int32_t kRowY[9] = {7, 49, 91, 133, 175, 217, 259, 301, 343};
    SlotMachineDefinition::PayoutTableItems items;
    // The bound is both the number of rules and the 2 x 9 cells of the grid; a nineteenth label
    // would index past the end of kRowY.
    for (int32_t n = 1; n <= 18; ++n) {
        items.push_back(std::make_shared<PayoutTableItem>(
            PayoutTableItem::Definition{.styleName = "os2x_paytable_win" + std::to_string(n),
                                        .fontType = "HEAVY",
                                        .fontSize = 28,
                                        .fontColor = n == 1 ? 0x993200 : 0,
                                        .fontAlignment = "center",
                                        .xPos = kColumnX[(n - 1) % 2],
                                        .yPos = kRowY[(n - 1) / 2],
                                        .width = 160,
                                        .height = 39,
                                        .payoutTableIndex = n - 1,
                                        .text = std::nullopt}));
    }
    return shared(std::move(items));
}

// The id is the name other tables use, the location is the path inside the pack, and the bundle is
// the name under which makeTables registers that pack. The six resource names in
// makeTopBannerClips have to appear here as ids.
std::shared_ptr<AssetDataMap> makeAssets() {
    return assetMap({
        {.id = "reels_bg", .location = "export/reels/reels_bg", .bundle = "reels"},
        {.id = "reels_overlay", .location = "export/reels/reels_overlay", .bundle = "reels"},
        {.id = "frame", .location = "export/reels/frame", .bundle = "reels"},
        {.id = "payline", .location = "export/reels/payline", .bundle = "reels"},
        {.id = "paytable", .location = "export/paytable/paytable", .bundle = "paytable"},
        {.id = "gradient", .location = "export/topbanner/gradient", .bundle = "topbanner"},
        {.id = "topbanner_tile", .location = "export/topbanner/topbanner_tile", .bundle = "topbanner"},
        {.id = "topbanner_gradient",
         .location = "export/topbanner/topbanner_gradient",
         .bundle = "topbanner"},
        {.id = "logo", .location = "export/topbanner/logo", .bundle = "topbanner"},
        {.id = "flag_left", .location = "export/topbanner/flag_left", .bundle = "topbanner"},
        {.id = "flag_right", .location = "export/topbanner/flag_right", .bundle = "topbanner"},
        {.id = "jackpot_light_left",
         .location = "export/topbanner/jackpot_light_left",
         .bundle = "topbanner"},
        {.id = "jackpot_light_right",
         .location = "export/topbanner/jackpot_light_right",
         .bundle = "topbanner"},
        {.id = "brightness_clip", .location = "export/topbanner/brightness_clip", .bundle = "topbanner"},
    });
}

// Each band gives its lower bound and whether that bound belongs to it, then the same for the
// upper bound. A shared bound goes to the higher band, so a factor of 8 is winMedium and 100 is
// winBig, with no gap or overlap; 0 lies in no band. The last string has to be a name in the
// SoundMap of makeParts.
std::shared_ptr<SlotMachineDefinition::WinActions> makeWinActions() {
    // Serves as no upper limit: the jackpot band starts at the 750 of three 2X and takes whatever
    // lies above.
    const double top = std::numeric_limits<double>::max();
    return shared(SlotMachineDefinition::WinActions{
        std::make_shared<WinAction>(0, false, 8, false, "winSmall", 0.25, 0.9, "winSmall"),
        std::make_shared<WinAction>(8, true, 60, false, "winMedium", 0.75, 1.3, "winMedium"),
        std::make_shared<WinAction>(60, true, 100, false, "winMediumBig", 1.875, 2.5, "winMediumBig"),
        std::make_shared<WinAction>(100, true, 750, false, "winBig", 3.875, 4.8, "winBig"),
        std::make_shared<WinAction>(750, true, top, true, "jackpot", 12, 0, "jackpot"),
    });
}

// A position that is not named keeps the record's default, so the left-hand clips set only
// relativeYPos while their right-hand partners set both.
std::shared_ptr<SlotMachineDefinition::TopBannerClips> makeTopBannerClips() {
    // Placed in this order: the logo last, on top.
    return shared(SlotMachineDefinition::TopBannerClips{
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "brightness_clip", .relativeWidth = 1, .relativeHeight = 1}),
        std::make_shared<TopBannerClip>(TopBannerClip{.resourceName = "flag_left", .relativeYPos = 1}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "flag_right", .relativeXPos = 1, .relativeYPos = 1}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_left", .relativeYPos = 1}),
        std::make_shared<TopBannerClip>(
            TopBannerClip{.resourceName = "jackpot_light_right", .relativeXPos = 1, .relativeYPos = 1}),
        std::make_shared<TopBannerClip>(TopBannerClip{
            .resourceName = "logo", .relativeXPos = 0.5, .relativeYPos = 0.5, .nonWidescreenScale = 0.75}),
    });
}

std::shared_ptr<IntVectorStringMap> makeReelStopSounds() {
    // The 2X plays "hit" as reel 1 or reel 2 stops on it; everything else plays "reelStop". Each
    // list has one entry, so reel 3 always plays "reelStop".
    auto map = std::make_shared<IntVectorStringMap>();
    // Key list n goes with value list n. The keys are symbol indices, and the two lists cover 1 to
    // 8 once each, so a new symbol needs its index added here. "hit" and "reelStop" are looked up
    // among the names in makeParts.
    map->populateByKeyList({{kX2Index}, {2, 3, 4, 5, 6, 7, 8}}, {{"hit"}, {"reelStop"}});
    return map;
}

// Each strip has thirty stops, and its weights are shifted by one: entry 0 belongs to stop 1 and
// entry 29 to stop 0. On reel 1 the 2X stands at stops 9 and 19, weighed by entries 8 and 18, so
// it has 5 + 6 = 11 parts in 1000. Whoever edits a strip has to move the weights with the same
// shift.
SlotMachineDefinition makeTables() {
    using Numbers = SlotMachineDefinition::Numbers;
    // The named fields have to follow the order in which SlotMachineDefinition declares them, or
    // the code does not compile. The four near-miss combinations and the four weights run in step:
    // bar, bar, blank has 300000 of 700000, about 43 in 100 near misses.
    return {
        .payoutTable = makePayoutTable(),
        .payoutTableLayout = makePayoutTableLayout(),
        .reelLayouts = shared(SlotMachineDefinition::Strips{
            {7, 1, 7, 3, 7, 5, 7, 4, 7, 0, 7, 6, 7, 2, 7, 4, 7, 3, 7, 0, 7, 6, 7, 2, 7, 5, 7, 1, 7, 4},
            {7, 2, 7, 6, 7, 1, 7, 5, 7, 4, 7, 0, 7, 3, 7, 2, 7, 4, 7, 1, 7, 6, 7, 0, 7, 3, 7, 2, 7, 5},
            {3, 7, 0, 7, 2, 7, 6, 7, 5, 7, 3, 7, 4, 7, 1, 7, 2, 7, 0, 7, 3, 7, 5, 7, 6, 7, 4, 7, 1, 7},
        }),
        // Entry i weighs stop (i + 1) modulo 30; each reel adds up to 1000.
        .reelWeights = shared(SlotMachineDefinition::IntLists{
            {17, 30, 51, 31, 78, 31, 38, 30, 5,  31, 29, 31, 34, 30, 37,
             31, 50, 31, 6,  30, 29, 31, 34, 31, 79, 30, 16, 31, 37, 31},
            {10, 31, 75, 32, 30, 32, 31, 32, 55, 32, 9,  31, 46, 32, 10,
             32, 56, 32, 30, 32, 75, 31, 9,  32, 46, 31, 11, 32, 31, 32},
            {31, 8,  31, 48, 32, 76, 31, 54, 31, 13, 32, 32, 31, 28, 31,
             49, 32, 8,  31, 12, 31, 54, 32, 75, 31, 31, 31, 29, 32, 13},
        }),
        .spinDurations =
            std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{1.1, 1.45, 1.75}}),
        .originalWidth = 652.45,
        .originalHeight = 296.7,
        .symbols = makeSymbols(),
        .assets = makeAssets(),
        // A losing spin becomes a near miss when a draw from 0 to 99 is below 20.
        .weighStops = true,
        .weightMax = 99,
        .weightFactorLimit = 20,
        .weighStopsSymbols = shared(SlotMachineDefinition::IntLists{BARS, BARS, SEVENS, SEVENS, BLANKS}),
        // One group index per reel; none pays.
        .weighStopsSymbolCombos =
            shared(SlotMachineDefinition::IntLists{{0, 1, 4}, {0, 4, 1}, {2, 4, 3}, {2, 3, 4}}),
        .weights = shared(Numbers{300000, 200000, 100000, 100000}),
        .minSpinLength = 15,
        .graphicsAssets = graphics({{"reels", Assets::ReelsAsset},
                                    {"reelSymbols1", Assets::ReelSymbolsAsset1},
                                    {"reelSymbols2", Assets::ReelSymbolsAsset2}}),
        .paytableGraphicsAssets = graphics({{"paytable", Assets::PayTableAsset}}),
        .topBannerGraphicsAssets = graphics({{"topbanner", Assets::TopBannerAsset}}),
        .topBannerClips = makeTopBannerClips(),
        .winActions = makeWinActions(),
        .reelXPositions = shared(Numbers{15, 226, 435}),
        .frameXPositions = shared(Numbers{0, 212, 423}),
        .reelContainerY = 14,
        .reelContainerHeight = 265,
        .reelXOffset = 15,
        .paylineY = 132,
        .reelStopSounds = makeReelStopSounds(),
        .randomSpinSounds = false,
        .reelDanceDistance = 4,
        .reelDanceDuration = 0.214,
        .paytableOrgWidth = 640.95,
        .paytableOrgHeight = 389.95,
        .topBannerTileWidth = 92,
        .topBannerTileHeight = 92,
        .bgTileWidth = 72,
        .bgTileHeight = 72,
        .topBannerBackgroundColor = 0x003399,
        .customReelClips = shared(SlotMachineDefinition::Texts{}),
        .reelOverlayXPositions = shared(Numbers{11, 223, 434}),
        .symbolType = "AnimatedReelSymbol",
        .bounceTime = 0.15,
        .bounceLength = 4,
    };
}

// The defaults describe a sound without callback, delay or repeats. The jackpot's coins override
// the last two with a delay of 2 and one repeat. The path is turned into a std::string, so it must
// not be null.
std::shared_ptr<SoundData> sound(const char* file, double volume, bool callback = false, double delay = 0,
                                 int32_t repeats = 0) {
    return std::make_shared<SoundData>(std::string(file), volume, callback, delay, repeats);
}

}  // namespace

const SlotMachineDefinition& tables() {
    // The first caller builds the record and concurrent callers wait for it. It lives until the
    // program ends, so the returned reference stays valid from game to game. Its tables hang on
    // shared pointers, so even a copy of the record points at the same ones.
    static const SlotMachineDefinition made = makeTables();
    return made;
}

// Names and sound lists are parallel vectors of ten entries: name n plays list n, so an insertion
// in one needs the same place in the other. One name can start several sounds: "winSmall" has the
// hit without delay and win1 with a delay of 0.1.
SlotMachineInstanceParts makeParts() {
    using SoundDatas = ISlotMachineConfig::SoundDatas;
    // The hit that opens every win sound is one entry the four share; the name "hit" plays the
    // touch sound.
    const auto hit = sound(Assets::HitSound, 0.6);
    // The Anticipator repeats the 1.1 and 1.45 of spinDurations and changes only reel 3, from 1.75
    // to 2.2. It takes indices while the ReelShaker takes masks; for the 2X both are 1, but from
    // the white seven on they differ (index 3, mask 4).
    return {
        .spinSounds = std::make_shared<SoundDatas>(
            SoundDatas{sound(Assets::Spin1Sound, 0.8), sound(Assets::Spin2Sound, 0.8),
                       sound(Assets::Spin3Sound, 0.8), sound(Assets::Spin4Sound, 0.8)}),
        .sounds = std::make_shared<SoundMap>(
            std::vector<std::string>{"spinButton", "reelStop", "hit", "anticipationSpin", "winSmall",
                                     "winMedium", "winMediumBig", "winBig", "jackpot", "knack"},
            std::vector<SoundMap::Sounds>{
                {sound(Assets::AmbientSpinSound, 0.3), sound(Assets::SpinButtonSound, 0.6)},
                {sound(Assets::StopSound, 0.5)},
                {sound(Assets::TocuchSound, 0.6)},
                {sound(Assets::AnticipationSpinSound, 1.0)},
                {hit, sound(Assets::Win1Sound, 0.8, false, 0.1)},
                {hit, sound(Assets::Win2Sound, 0.8, false, 0.1)},
                {hit, sound(Assets::Win3Sound, 0.8, false, 0.1)},
                {hit, sound(Assets::Win4Sound, 0.8, false, 0.1)},
                {sound(Assets::JackpotSound, 0.6, true), sound(Assets::WinCoinsSound, 0.4, false, 2, 1)},
                {sound(Assets::KnackSound, 1.0, true)},
            }),
        // Reels 1 and 2 showing red seven and white seven, or each a 2X or a red seven, anticipate:
        // the third reel spins to 2.2 s. Winning reels shake 2 steps, reels 1 and 2 5 steps as they
        // stop on the 2X.
        .features = std::make_shared<ISlotMachineConfig::Features>(ISlotMachineConfig::Features{
            std::make_shared<Anticipator>(
                std::vector<std::vector<std::vector<int32_t>>>{
                    {{kRed7Index}, {kWhite7Index}}, {{kX2Index, kRed7Index}, {kX2Index, kRed7Index}}},
                std::vector<double>{1.1, 1.45, 2.2}),
            std::make_shared<ReelShaker>(2, std::vector<int32_t>{Config::X2}, std::vector<int32_t>{5}),
        }),
        .frame = SimpleFrame::create(),
    };
}

}  // namespace velloran::osvelloran2x
