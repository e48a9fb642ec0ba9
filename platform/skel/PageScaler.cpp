/*
 * Resamples an RGBA image in two passes, columns first and then rows. makeTaps turns each axis
 * into lists of source indices and weights, so both passes are plain weighted sums and the choice
 * between averaging and interpolating is made there alone. Resampled rows pass through a sliding
 * window of floats, and rounding to bytes happens once, at the end of the vertical pass. The
 * source must hold srcWidth * srcHeight * 4 bytes.
 */
#include "platform/skel/PageScaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>

namespace pf::skel {
namespace {

// One term of a weighted sum; index is a source column in xTaps and a source row in yTaps.
struct Tap {
    int index;
    float weight;
};

// For every destination pixel of one axis, the source pixels and their weights (summing to 1).
std::vector<std::vector<Tap>> makeTaps(int src, int dst) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(dst));
    const double ratio = static_cast<double>(src) / dst;
    for (int d = 0; d < dst; ++d) {
        auto& list = taps[static_cast<std::size_t>(d)];
        if (ratio > 1.0) {
            // The destination pixel covers lo to hi in source units, and a source pixel weighs as
            // much as it overlaps that span. From 5 to 2 pixels, pixel 0 covers 0 to 2.5: overlaps
            // 1, 1 and 0.5 become weights 0.4, 0.4 and 0.2.
            const double lo = d * ratio;
            const double hi = std::min(static_cast<double>(src), lo + ratio);
            float total = 0;
            for (int i = static_cast<int>(std::floor(lo)); i < static_cast<int>(std::ceil(hi)) && i < src;
                 ++i) {
                const auto w =
                    static_cast<float>(std::min(hi, i + 1.0) - std::max(lo, static_cast<double>(i)));
                if (w > 0) {
                    list.push_back({i, w});
                    total += w;
                }
            }
            for (auto& t : list) t.weight /= total;
        } else {
            // The half-pixel shifts line up pixel centres. From 2 to 4 pixels, pixel 1 lands at
            // 0.25 and takes 0.75 of source 0 and 0.25 of source 1.
            const double center = (d + 0.5) * ratio - 0.5;
            const int i0 = static_cast<int>(std::floor(center));
            const auto f = static_cast<float>(center - i0);
            // Past a border both taps fall on the same edge pixel, so the weights still sum to 1.
            const int a = std::clamp(i0, 0, src - 1);
            const int b = std::clamp(i0 + 1, 0, src - 1);
            list.push_back({a, 1.0F - f});
            list.push_back({b, f});
        }
    }
    return taps;
}

}  // namespace

std::vector<uint8_t> resamplePixels(const std::vector<uint8_t>& src, int srcWidth, int srcHeight,
                                    int dstWidth, int dstHeight) {
    if (srcWidth == dstWidth && srcHeight == dstHeight) return src;
    const auto xTaps = makeTaps(srcWidth, dstWidth);
    const auto yTaps = makeTaps(srcHeight, dstHeight);

    // Horizontal pass row by row, only for the source rows the current destination row reads: the
    // taps of successive rows move forward, so a few rows of floats are held, never the whole page.
    const std::size_t midRow = static_cast<std::size_t>(dstWidth) * 4;
    std::deque<std::vector<float>> rows;  // horizontally resampled, for source rows first.. onward
    int first = 0;
    const auto horizontal = [&](int y) {
        std::vector<float> out(midRow);
        const uint8_t* row = &src[static_cast<std::size_t>(y) * srcWidth * 4];
        for (int x = 0; x < dstWidth; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : xTaps[static_cast<std::size_t>(x)]) {
                const uint8_t* p = row + static_cast<std::size_t>(t.index) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weight;
            }
            for (int c = 0; c < 4; ++c) out[static_cast<std::size_t>(x) * 4 + c] = acc[c];
        }
        return out;
    };
    // Vertical pass.
    std::vector<uint8_t> dst(static_cast<std::size_t>(dstWidth) * dstHeight * 4);
    for (int y = 0; y < dstHeight; ++y) {
        const auto& taps = yTaps[static_cast<std::size_t>(y)];
        int lo = taps.front().index;
        int hi = taps.front().index;
        for (const Tap& t : taps) {
            lo = std::min(lo, t.index);
            hi = std::max(hi, t.index);
        }
        // Shrinking 5 rows to 2, row 0 reads 0 to 2 and row 1 reads 2 to 4: rows 0 and 1 are
        // dropped, 2 is reused, 3 and 4 are computed.
        while (!rows.empty() && first < lo) {
            rows.pop_front();
            ++first;
        }
        if (rows.empty()) first = lo;
        while (first + static_cast<int>(rows.size()) <= hi) {
            rows.push_back(horizontal(first + static_cast<int>(rows.size())));
        }
        uint8_t* out = &dst[static_cast<std::size_t>(y) * dstWidth * 4];
        for (int x = 0; x < dstWidth; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : taps) {
                const float* p =
                    &rows[static_cast<std::size_t>(t.index - first)][static_cast<std::size_t>(x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weight;
            }
            for (int c = 0; c < 4; ++c) {
                // Clamped before the cast, which would wrap a value outside 0 to 255.
                out[x * 4 + c] = static_cast<uint8_t>(std::clamp(std::lround(acc[c]), 0L, 255L));
            }
        }
    }
    // Premultiplied colour never exceeds its alpha.
    for (std::size_t i = 0; i < dst.size(); i += 4) {
        // Enforced on the finished bytes whatever the source held: colour 130 over alpha 128
        // becomes 128.
        for (int c = 0; c < 3; ++c) dst[i + c] = std::min(dst[i + c], dst[i + 3]);
    }
    return dst;
}

}  // namespace pf::skel
