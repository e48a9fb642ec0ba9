#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/common/paylines/DoubleWildAnyPayLine.h"
#include "games/handbuilt/HandBuiltPaytable.h"

namespace velloran {

// VioletGarnets' pay table: the picture of its twelve winning combinations, the top prize's label reading
// "TOP WIN = " and the amount, and the fixed text on the garnet wild.
class VioletGarnetsPaytable : public HandBuiltPaytable {
    struct MadeByCreate {
        explicit MadeByCreate() = default;
    };

public:
    static constexpr double REF_WIDTH = 637.75;
    static constexpr double REF_HEIGHT = 373.35;

    // A new screen over the game's pay rules, priced at the current bet and loading its picture.
    static std::shared_ptr<VioletGarnetsPaytable> create(const std::vector<DoubleWildAnyPayLine>& payoutTable,
                                                         std::string game);
    static const HandBuiltPaytableLayout& layout();

    VioletGarnetsPaytable(MadeByCreate, const std::vector<DoubleWildAnyPayLine>& payoutTable,
                          std::string game);
};

}  // namespace velloran
