/*
 * Describes the title's pay table page as data and opens it through the shared hand-built pay
 * table. create passes the payout table to the constructor, which hands the base the layout and
 * the factors taken from that table.
 */
#include "games/noblehues/NobleHuesPaytable.h"

#include "games/noblehues/Assets.h"
#include "theme/StyleNames.h"

namespace velloran {

namespace {

HandBuiltPaytableLayout makeLayout() {
    using S = StyleNames;
    HandBuiltPaytableLayout l;
    l.refWidth = NobleHuesPaytable::REF_WIDTH;
    l.refHeight = NobleHuesPaytable::REF_HEIGHT;
    l.payTableAsset = noblehues::Assets::PayTableAsset;
    // The two styles differ only in their name and in 45 against 35. The first amount below uses
    // WIN1 and the others use WIN2, so these names must stay in step with the amounts.
    l.styles = {{S::NH_PAYTABLE_WIN1, "HEAVY", 45, 0x67090A, "center"},
                {S::NH_PAYTABLE_WIN2, "HEAVY", 35, 0x67090A, "center"}};
    l.amounts = {{600, 24, std::nullopt, S::NH_PAYTABLE_WIN1}, {37, 172, 290, S::NH_PAYTABLE_WIN2},
                 {322, 172, 288, S::NH_PAYTABLE_WIN2},         {609, 172, 280, S::NH_PAYTABLE_WIN2},
                 {273, 364, 214, S::NH_PAYTABLE_WIN2},         {48, 290, 278, S::NH_PAYTABLE_WIN2},
                 {327, 290, 278, S::NH_PAYTABLE_WIN2},         {608, 290, 278, S::NH_PAYTABLE_WIN2},
                 {699, 364, 214, S::NH_PAYTABLE_WIN2},         {21, 485, 278, S::NH_PAYTABLE_WIN2},
                 {305, 485, 290, S::NH_PAYTABLE_WIN2},         {623, 485, 278, S::NH_PAYTABLE_WIN2}};
    return l;
}

}  // namespace

const HandBuiltPaytableLayout& NobleHuesPaytable::layout() {
    // Made on the first call and then shared, so the reference given to the base stays valid for
    // every pay table opened later.
    static const HandBuiltPaytableLayout made = makeLayout();
    return made;
}

std::shared_ptr<NobleHuesPaytable> NobleHuesPaytable::create(const std::vector<NobleHuesPayLine>& payoutTable,
                                                             std::string game) {
    return makeOpened<NobleHuesPaytable>(MadeByCreate{}, payoutTable, std::move(game));
}

NobleHuesPaytable::NobleHuesPaytable(MadeByCreate, const std::vector<NobleHuesPayLine>& payoutTable,
                                     std::string game)
    : HandBuiltPaytable(std::move(game), layout(), factorsOf(payoutTable)) {}

}  // namespace velloran
