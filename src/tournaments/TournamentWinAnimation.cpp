#include "tournaments/TournamentWinAnimation.h"

#include <utility>

namespace velloran {

void TournamentWinAnimation::install(Maker maker) {
    maker_ = std::move(maker);
}

bool TournamentWinAnimation::isAvailable() {
    return static_cast<bool>(maker_);
}

bool TournamentWinAnimation::create(const std::shared_ptr<TournamentPrice>& price) {
    if (!maker_) return false;
    maker_(price);
    return true;
}

}  // namespace velloran
