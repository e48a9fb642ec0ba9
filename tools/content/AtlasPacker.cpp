/*
 * Sorts indexes rather than the rectangles, then fills shelves left to right from the tallest
 * down, opening a page when a new shelf would run off the bottom. Results go back through the
 * original index, so callers can match them to their input.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace velloran::content {

PackResult packRects(const std::vector<std::pair<int, int>>& sizes, int maxSize, int padding) {
    PackResult out;
    out.rects.resize(sizes.size());
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a].second > sizes[b].second; });

    int page = -1;
    int x = 0;
    int y = 0;
    int shelf = 0;
    auto newPage = [&] {
        ++page;
        out.pages.push_back({});
        x = padding;
        y = padding;
        shelf = 0;
    };
    for (std::size_t i : order) {
        const auto [w, h] = sizes[i];
        if (w + 2 * padding > maxSize || h + 2 * padding > maxSize) {
            throw std::runtime_error("a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                                     " pixels does not fit on an atlas page");
        }
        if (page < 0) newPage();
        // The sort puts a shelf's tallest rectangle first, so `shelf` is settled by then. With
        // padding 2, a first shelf 100 high puts the next at y = 104.
        if (x + w + padding > maxSize) {  // next shelf
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        // Later rectangles on a shelf are no taller, so this only triggers at a shelf's start.
        if (y + h + padding > maxSize) newPage();
        out.rects[i] = {page, x, y};
        auto& p = out.pages[static_cast<std::size_t>(page)];
        p.width = std::max(p.width, x + w + padding);
        p.height = std::max(p.height, y + h + padding);
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    // Whole multiples of 4 pixels, so that every texture scale divides them evenly enough.
    for (auto& p : out.pages) {
        // Rounds up: 101 becomes 104, while 100 stays 100.
        p.width = (p.width + 3) / 4 * 4;
        p.height = (p.height + 3) / 4 * 4;
    }
    return out;
}

}  // namespace velloran::content
