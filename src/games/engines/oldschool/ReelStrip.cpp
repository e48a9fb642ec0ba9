/*
 * Pure arithmetic for a reel strip: no function keeps state, so results depend on the arguments
 * alone. For a spin, the length from spinLength() sets how much filler spinPositions() puts
 * between the target window and the one shown now, and startY(), targetY() and motion() give the
 * path the strip travels. Positions stay unwrapped until wrap() folds them onto the strip.
 * stopSound() and nudge() serve the landed reel, reading the centre line and the distance between
 * two stops.
 */
#include "games/engines/oldschool/ReelStrip.h"

#include <algorithm>
#include <cmath>

#include "common/map/IntVectorStringMap.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/reels/Symbol.h"

namespace velloran::ReelStrip {

namespace {

int32_t indexOf(std::span<ReelCell* const> line, std::size_t reel) {
    if (reel >= line.size() || line[reel] == nullptr || line[reel]->symbol == nullptr) {
        return -1;
    }
    return line[reel]->symbol->index;
}

std::optional<IntVectorStringMap::Texts> soundsOf(const IntVectorStringMap* sounds, int32_t index) {
    if (sounds == nullptr || index < 0) {
        return std::nullopt;
    }
    return sounds->get(index);
}

}  // namespace

int32_t spinLength(int32_t minSpinLength, double seconds) {
    // Adding 0.5 before the floor sends halves up: 5 x 0.5 s = 2.5 gives 3.
    const double n = std::floor(static_cast<double>(minSpinLength) * seconds + 0.5);
    // Written as a negated test so that NaN also ends as 0 and does not reach the cast.
    if (!(n > 0)) {
        return 0;
    }
    // A strip longer than this would take minutes to pass; the clamp only keeps the cast defined.
    return static_cast<int32_t>(std::min(n, 1.0e6));
}

void spinPositions(int32_t stop, int32_t current, int32_t n, std::vector<int32_t>& out) {
    out.clear();
    for (int32_t p = stop - 2; p <= stop + 2; ++p) {
        out.push_back(p);
    }
    // With stop 10 and n 8 the window is 8..12 and the filler 13..15, so 13 positions are listed
    // once the current window follows.
    for (int32_t p = stop + 3; p <= stop + n - 3; ++p) {
        out.push_back(p);
    }
    for (int32_t p = current - 2; p <= current + 2; ++p) {
        out.push_back(p);
    }
}

void windowPositions(int32_t stop, std::vector<int32_t>& out) {
    out.clear();
    for (int32_t p = stop - 2; p <= stop + 2; ++p) {
        out.push_back(p);
    }
}

int32_t wrap(int64_t position, int32_t length) {
    const int64_t m = position % length;
    // The remainder takes the sign of the position: -1 on a strip of 20 gives -1, which becomes
    // 19.
    return static_cast<int32_t>(m < 0 ? m + length : m);
}

double targetY(double clipHeight, double windowHeight) {
    return clipHeight / 2 - windowHeight / 2;
}

double startY(double clipHeight, double currentWindowHeight, double bottom) {
    // Solves y + bottom = the lower edge of a centred window, so the strip can be rebuilt without
    // a visible jump.
    return clipHeight / 2 + currentWindowHeight / 2 - bottom;
}

Motion motion(double seconds, double bounceTime, int32_t bounceLength, double landY) {
    return {.runSeconds = seconds - bounceTime,
            .runToY = landY + bounceLength,
            .bounceSeconds = bounceTime,
            .landY = landY};
}

std::optional<std::string> stopSound(std::size_t reel, std::size_t reelCount, std::span<ReelCell* const> line,
                                     const IntVectorStringMap* sounds) {
    const int32_t s1 = indexOf(line, 0);
    if (reel == 0) {
        const auto list = soundsOf(sounds, s1);
        if (list && !list->empty()) {
            return (*list)[0];
        }
        return std::nullopt;
    }
    const int32_t s2 = indexOf(line, 1);
    // In a five-reel game reels 1, 2 and 3 all come here and are judged by the second reel's
    // symbol.
    if (reel + 1 < reelCount) {
        const auto list = soundsOf(sounds, s2);
        if (list && list->size() >= 2 && s2 == s1) {
            return (*list)[1];
        }
        if (list && !list->empty()) {
            return (*list)[0];
        }
        return std::nullopt;
    }
    const int32_t s3 = indexOf(line, 2);
    const auto list = soundsOf(sounds, s3);
    // Three cells without a symbol share index -1, but soundsOf() gives no list for it, so they
    // fall through to "reelStop".
    if (list && list->size() >= 3 && s1 == s2 && s2 == s3) {
        return (*list)[2];
    }
    return std::string("reelStop");
}

Nudge nudge(int32_t landedStop, int32_t stop, int32_t length, double landY, double spacing,
            std::size_t resultCount) {
    Nudge out{};
    if (length <= 0) {
        return {.delta = 0, .stop = stop, .y = landY, .resultIndex = std::nullopt};
    }
    // The subtraction is done in 64 bits so that distant stops cannot overflow. On 20 positions,
    // 19 to 0 gives 1, while 0 to 19 gives 19, which is over 10 and becomes -1.
    int32_t delta = wrap(static_cast<int64_t>(stop) - landedStop, length);
    if (delta > length / 2) {
        delta -= length;
    }
    out.delta = delta;
    out.stop = wrap(stop, length);
    out.y = landY - delta * spacing;
    // The landed centre is the middle of the results: of 5 it is index 2, so delta -1 picks 1 and
    // delta 3 picks none.
    const int64_t index = static_cast<int64_t>(resultCount / 2) + delta;
    if (index >= 0 && index < static_cast<int64_t>(resultCount)) {
        out.resultIndex = static_cast<std::size_t>(index);
    }
    return out;
}

}  // namespace velloran::ReelStrip
