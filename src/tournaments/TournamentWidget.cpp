#include "tournaments/TournamentWidget.h"

namespace velloran {

TournamentWidget::TournamentWidget() {
    setName("tournamentWidget");
}

}  // namespace velloran
