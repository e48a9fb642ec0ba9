#pragma once

#include <string>
#include <vector>

namespace velloran::content {

// Packs rectangles (pixel sizes) onto pages of at most maxSize x maxSize pixels in rows ("shelves"),
// tallest first, with `padding` clear pixels around each so that sampling never bleeds between
// neighbours. Deterministic: equal heights keep their input order.
struct PackedRect {
    int page = 0;
    int x = 0;
    int y = 0;
};

struct PackedPage {
    int width = 0;
    int height = 0;
};

struct PackResult {
    std::vector<PackedRect> rects;  // in input order
    std::vector<PackedPage> pages;
};

// Throws std::runtime_error when a rectangle does not fit on a page at all.
PackResult packRects(const std::vector<std::pair<int, int>>& sizes, int maxSize = 2048, int padding = 2);

}  // namespace velloran::content
