#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velloran {

class IntVectorStringMap;
struct ReelCell;

// The arithmetic of the old-school strip views, kept apart from any display object so that it can
// be checked by itself: how long a spinning strip is, which strip positions it holds in placing
// order, where the reel starts and lands, when it sounds and lands, which stop sound it plays, and
// where a nudge takes it. Positions are strip positions, not yet wrapped round the strip (wrap()
// does that when a position is placed); heights are reel-art units, times seconds.
namespace ReelStrip {

// Rows of a stop's window: stop - 2 .. stop + 2.
inline constexpr int32_t kWindowRows = 5;
// The centre row of a window.
inline constexpr int32_t kCentreRow = 2;

// n = round(minSpinLength x seconds), halves rounding up; never below 0.
int32_t spinLength(int32_t minSpinLength, double seconds);

// The positions of a spin's strip, top to bottom: the target window (stop - 2 .. stop + 2), the
// filler (stop + 3 .. stop + n - 3, none when n is 5 or less), then the window shown now
// (current - 2 .. current + 2). Holds max(n, 5) + 5 positions. `out` is cleared and refilled.
void spinPositions(int32_t stop, int32_t current, int32_t n, std::vector<int32_t>& out);

// The window of a stop alone, top to bottom (the first view of a reel).
void windowPositions(int32_t stop, std::vector<int32_t>& out);

// A position wrapped into 0 .. length - 1 (length > 0).
int32_t wrap(int64_t position, int32_t length);

// The reel's y at which a window of that total height is centred in a clip window of height C.
double targetY(double clipHeight, double windowHeight);
// The reel's y at the start of a spin, so that the window now shown (total height Hc, its bottom
// edge at `bottom` on the strip) stays exactly where it was.
double startY(double clipHeight, double currentWindowHeight, double bottom);

// The two legs of a reel's motion: a run to L units beyond the landing y, then the bounce back.
struct Motion {
    double runSeconds;     // d - bounceTime: the stop sound plays when it ends
    double runToY;         // landing y + bounceLength
    double bounceSeconds;  // bounceTime: the landing step runs when it ends, d after the spin
    double landY;
};
Motion motion(double seconds, double bounceTime, int32_t bounceLength, double landY);

// The stop sound of reel `reel` (0-based) of `reelCount` when its run ends, chosen by the symbol
// indices of the centre line and the game's stop sounds per symbol index. The first reel plays
// entry 0 of its symbol's list; the last plays entry 2 when the first three reels show one symbol
// whose list has three entries, else "reelStop"; the reels between play entry 1 when the second
// reel repeats the first and the list has two entries, else entry 0. Between and last read only
// the first three reels. None: silent. A cell without a symbol counts as no sounds.
std::optional<std::string> stopSound(std::size_t reel, std::size_t reelCount, std::span<ReelCell* const> line,
                                     const IntVectorStringMap* sounds);

// A nudge from the landed stop to `stop` on a strip of `length` positions, measured the short way
// round the strip (a stop at the strip's end moving to its start is one place, not length - 1).
struct Nudge {
    int32_t delta;  // in positions, -length/2 < delta <= length/2
    int32_t stop;   // the new stop, wrapped into the strip
    double y;       // the reel's y after the nudge: landY - delta x spacing
    // The index in the result list of the object that comes to the centre row; none when the list
    // holds no object that far away (the centre object then stays as it is).
    std::optional<std::size_t> resultIndex;
};
Nudge nudge(int32_t landedStop, int32_t stop, int32_t length, double landY, double spacing,
            std::size_t resultCount);

}  // namespace ReelStrip

}  // namespace velloran
