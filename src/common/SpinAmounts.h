#pragma once

namespace velloran {

// The amounts of one accounted spin, worked out from the slot machine's win factor and the wager
// exactly as the server works them out: both roundings are half up (floor of x + 0.5) to
// hundredths in double precision, and the reported figures are their whole parts cut toward zero.
// So a factor of 1.15 is reported as 114 (1.15 x 100 is 114.99999999999999), which the server
// expects.
struct SpinAmounts {
    double factor = 0;          // the win factor in hundredths, as a multiple of the wager
    double win = 0;             // wager x factor, to hundredths
    double reportedWin = 0;     // whole part of win: what the balance gains
    double reportedFactor = 0;  // whole part of factor x 100

    static SpinAmounts of(double winFactor, double wager);
};

}  // namespace velloran
