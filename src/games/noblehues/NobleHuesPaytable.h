#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/common/paylines/NobleHuesPayLine.h"
#include "games/handbuilt/HandBuiltPaytable.h"

namespace velloran {

// NobleHues' pay table: the picture of its twelve winning combinations with one amount label each; no wild
// text.
class NobleHuesPaytable : public HandBuiltPaytable {
    struct MadeByCreate {
        explicit MadeByCreate() = default;
    };

public:
    static constexpr double REF_WIDTH = 931.5;
    static constexpr double REF_HEIGHT = 539.9;

    // A new screen over the game's pay rules, priced at the current bet and loading its picture.
    static std::shared_ptr<NobleHuesPaytable> create(const std::vector<NobleHuesPayLine>& payoutTable,
                                                     std::string game);
    static const HandBuiltPaytableLayout& layout();

    NobleHuesPaytable(MadeByCreate, const std::vector<NobleHuesPayLine>& payoutTable, std::string game);
};

}  // namespace velloran
