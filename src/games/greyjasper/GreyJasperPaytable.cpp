/*
 * Describes the pay table screen as data, reference size, text styles and label places, and hands
 * it to HandBuiltPaytable with the factors of the payout table. Places are in units of the 628.15
 * by 294.2 reference size.
 */
#include "games/greyjasper/GreyJasperPaytable.h"

#include "games/greyjasper/Assets.h"
#include "theme/StyleNames.h"

namespace velloran {

namespace {

HandBuiltPaytableLayout makeLayout() {
    using S = StyleNames;
    HandBuiltPaytableLayout l;
    l.refWidth = GreyJasperPaytable::REF_WIDTH;
    l.refHeight = GreyJasperPaytable::REF_HEIGHT;
    l.payTableAsset = greyjasper::Assets::PayTableAsset;
    l.styles = {{S::GJ_PAYTABLE_WIN1, "HEAVY", 28, 0xBF30E9, "center"},
                {S::GJ_PAYTABLE_WIN2, "HEAVY", 28, 0x333333, "center"},
                {S::GJ_PAYTABLE_WIN3, "HEAVY", 22, 0x333333, "center"},
                {S::GJ_PAYTABLE_WILD_DESC, "BOLD", 15, 0x333333, "left"}};
    // Nine labels for the nine rules of the payout table; a rule added there needs a label here.
    // The styles they name must be among those listed just above.
    l.amounts = {{18, 64, 285, S::GJ_PAYTABLE_WIN1},   {325, 64, 285, S::GJ_PAYTABLE_WIN2},
                 {9, 145, 154, S::GJ_PAYTABLE_WIN3},   {160, 145, 154, S::GJ_PAYTABLE_WIN3},
                 {312, 145, 154, S::GJ_PAYTABLE_WIN3}, {9, 214, 202, S::GJ_PAYTABLE_WIN3},
                 {465, 145, 154, S::GJ_PAYTABLE_WIN3}, {210, 214, 207, S::GJ_PAYTABLE_WIN3},
                 {417, 214, 201, S::GJ_PAYTABLE_WIN3}};
    l.wildLabel = HandBuiltPaytableLayout::Label{227, 256, std::nullopt, S::GJ_PAYTABLE_WILD_DESC};
    l.wildText = "Wild and Pays 2X winning combination.";
    return l;
}

}  // namespace

const HandBuiltPaytableLayout& GreyJasperPaytable::layout() {
    // The layout is made once and outlives every screen, so the constructor can pass it on by
    // reference.
    static const HandBuiltPaytableLayout made = makeLayout();
    return made;
}

std::shared_ptr<GreyJasperPaytable> GreyJasperPaytable::create(
    const std::vector<DoubleWildPayLine>& payoutTable, std::string game) {
    // The constructor is public so that makeOpened can reach it, but its first argument has a
    // private type, which leaves create as the way in for other code.
    return makeOpened<GreyJasperPaytable>(MadeByCreate{}, payoutTable, std::move(game));
}

GreyJasperPaytable::GreyJasperPaytable(MadeByCreate, const std::vector<DoubleWildPayLine>& payoutTable,
                                       std::string game)
    : HandBuiltPaytable(std::move(game), layout(), factorsOf(payoutTable)) {}

}  // namespace velloran
