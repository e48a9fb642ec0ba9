/*
 * Describes where the amounts and the wild text sit on the pay table picture, and builds the
 * screen from that. create() passes the payout rows to the constructor, which reduces them to
 * factors with factorsOf() and hands them to the base along with the shared layout(). Positions
 * are in the units of REF_WIDTH by REF_HEIGHT.
 */
#include "games/violetgarnets/VioletGarnetsPaytable.h"

#include "games/violetgarnets/Assets.h"
#include "theme/StyleNames.h"

namespace velloran {

namespace {

HandBuiltPaytableLayout makeLayout() {
    using S = StyleNames;
    HandBuiltPaytableLayout l;
    l.refWidth = VioletGarnetsPaytable::REF_WIDTH;
    l.refHeight = VioletGarnetsPaytable::REF_HEIGHT;
    l.payTableAsset = violetgarnets::Assets::PayTableAsset;
    l.styles = {{S::VG_PAYTABLE_WIN1, "HEAVY", 26, 0xFFCCFF, "left"},
                {S::VG_PAYTABLE_WIN2, "HEAVY", 19, 0xFFCCFF, "center"},
                {S::VG_PAYTABLE_WIN3, "HEAVY", 19, 0xFF95FF, "center"},
                {S::VG_PAYTABLE_WILD_DESC, "REGULAR", 14, 0x000000, "left"}};
    // Twelve places, as many as the rules' payoutTable has rows. The third number acts as a column
    // width: 8 + 156 = 164, where the next column starts. The order isn't strictly by row: the
    // ninth entry is at y 311 and the tenth back up at y 229, so don't sort the list by position.
    l.amounts = {{265, 27, 373, S::VG_PAYTABLE_WIN1},  {8, 148, 156, S::VG_PAYTABLE_WIN2},
                 {164, 148, 156, S::VG_PAYTABLE_WIN3}, {321, 148, 156, S::VG_PAYTABLE_WIN3},
                 {477, 148, 156, S::VG_PAYTABLE_WIN3}, {8, 229, 156, S::VG_PAYTABLE_WIN3},
                 {164, 229, 156, S::VG_PAYTABLE_WIN3}, {321, 229, 156, S::VG_PAYTABLE_WIN3},
                 {8, 311, 209, S::VG_PAYTABLE_WIN3},   {477, 229, 156, S::VG_PAYTABLE_WIN3},
                 {215, 311, 209, S::VG_PAYTABLE_WIN3}, {423, 311, 209, S::VG_PAYTABLE_WIN3}};
    l.firstPrefix = "TOP WIN = ";
    l.wildLabel = HandBuiltPaytableLayout::Label{190, 347, 442, S::VG_PAYTABLE_WILD_DESC};
    l.wildText = "Garnets are wild and pays 2X winning combination.";
    return l;
}

}  // namespace

const HandBuiltPaytableLayout& VioletGarnetsPaytable::layout() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid for every screen.
    static const HandBuiltPaytableLayout made = makeLayout();
    return made;
}

std::shared_ptr<VioletGarnetsPaytable> VioletGarnetsPaytable::create(
    const std::vector<DoubleWildAnyPayLine>& payoutTable, std::string game) {
    return makeOpened<VioletGarnetsPaytable>(MadeByCreate{}, payoutTable, std::move(game));
}

VioletGarnetsPaytable::VioletGarnetsPaytable(MadeByCreate,
                                             const std::vector<DoubleWildAnyPayLine>& payoutTable,
                                             std::string game)
    : HandBuiltPaytable(std::move(game), layout(), factorsOf(payoutTable)) {}

}  // namespace velloran
