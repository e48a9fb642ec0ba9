#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/common/paylines/DoubleWildPayLine.h"
#include "games/handbuilt/HandBuiltPaytable.h"

namespace velloran {

// GreyJasper's pay table: the picture of its nine winning combinations with one amount label each, and the
// fixed text on the wild.
class GreyJasperPaytable : public HandBuiltPaytable {
    struct MadeByCreate {
        explicit MadeByCreate() = default;
    };

public:
    static constexpr double REF_WIDTH = 628.15;
    static constexpr double REF_HEIGHT = 294.2;

    // A new screen over the game's pay rules, priced at the current bet and loading its picture.
    static std::shared_ptr<GreyJasperPaytable> create(const std::vector<DoubleWildPayLine>& payoutTable,
                                                      std::string game);
    static const HandBuiltPaytableLayout& layout();

    GreyJasperPaytable(MadeByCreate, const std::vector<DoubleWildPayLine>& payoutTable, std::string game);
};

}  // namespace velloran
