/*
 * Picks the band for a win factor by testing the bands' conditions in table order.
 */
#include "games/handbuilt/WinBand.h"

namespace velloran {

bool WinBand::holds(double f) const {
    switch (test) {
        case Test::AtMost:
            return f <= bound;
        case Test::Below:
            return f < bound;
        case Test::Equal:
            return f == bound;
        case Test::AtLeast:
            return f >= bound;
    }
    return false;
}

const WinBand& WinBand::find(const WinBand& noWin, std::span<const WinBand> bands, double f) {
    // Written as a negation so that NaN also gets the no-win band; the empty check keeps back()
    // below valid.
    if (!(f > 0) || bands.empty()) {
        return noWin;
    }
    for (const WinBand& band : bands) {
        if (band.holds(f)) {
            return band;
        }
    }
    return bands.back();
}

}  // namespace velloran
