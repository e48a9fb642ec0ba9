/*
 * Turns stops into column offsets and back by stateless arithmetic: jumpY gives a spin's start,
 * spinDistance its length and copyOf the copy it ends in.
 */
#include "games/handbuilt/HandBuiltReelMotion.h"

namespace velloran::HandBuiltReelMotion {

double restY(int32_t stop, int32_t n, double spacing) {
    return -spacing * stop - spacing * n + spacing;
}

double jumpY(int32_t current, int32_t n, double spacing) {
    if (current < n - 2) {
        return -spacing * n * 2 - spacing * (current - 1);
    }
    return -spacing * n - spacing * (current - 1);
}

// With n = 20 and a minimum of 15, 5 to 8 gives 17, and 8 to 5 gives 3, raised to 23; the n > 0
// test keeps an empty strip from looping forever.
int32_t spinDistance(int32_t current, int32_t target, int32_t n, int32_t minSpinLength) {
    const int32_t back = current - target;
    int32_t d = back > 0 ? back : n + back;
    while (n > 0 && d < minSpinLength) {
        d += n;
    }
    return d;
}

int32_t copyOf(double endY, double reelHeight, double spacing) {
    if (-endY < reelHeight - spacing) {
        return 0;
    }
    if (-endY < 2 * reelHeight - spacing) {
        return 1;
    }
    return 2;
}

}  // namespace velloran::HandBuiltReelMotion
