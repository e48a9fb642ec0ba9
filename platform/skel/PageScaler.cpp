#include "platform/skel/PageScaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pf::skel {
namespace {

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
            const double lo = d * ratio;
            const double hi = std::min(static_cast<double>(src), lo + ratio);
            float total = 0;
            for (int i = static_cast<int>(std::floor(lo)); i < static_cast<int>(std::ceil(hi)) && i < src; ++i) {
                const auto w = static_cast<float>(std::min(hi, i + 1.0) - std::max(lo, static_cast<double>(i)));
                if (w > 0) {
                    list.push_back({i, w});
                    total += w;
                }
            }
            for (auto& t : list) t.weight /= total;
        } else {
            const double center = (d + 0.5) * ratio - 0.5;
            const int i0 = static_cast<int>(std::floor(center));
            const auto f = static_cast<float>(center - i0);
            const int a = std::clamp(i0, 0, src - 1);
            const int b = std::clamp(i0 + 1, 0, src - 1);
            list.push_back({a, 1.0F - f});
            list.push_back({b, f});
        }
    }
    return taps;
}

}  // namespace

std::vector<uint8_t> resamplePixels(const std::vector<uint8_t>& src, int srcWidth, int srcHeight, int dstWidth,
                                    int dstHeight) {
    if (srcWidth == dstWidth && srcHeight == dstHeight) return src;
    const auto xTaps = makeTaps(srcWidth, dstWidth);
    const auto yTaps = makeTaps(srcHeight, dstHeight);

    // Horizontal pass into floats: srcHeight rows of dstWidth pixels.
    std::vector<float> mid(static_cast<std::size_t>(dstWidth) * srcHeight * 4);
    for (int y = 0; y < srcHeight; ++y) {
        const uint8_t* row = &src[static_cast<std::size_t>(y) * srcWidth * 4];
        float* out = &mid[static_cast<std::size_t>(y) * dstWidth * 4];
        for (int x = 0; x < dstWidth; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : xTaps[static_cast<std::size_t>(x)]) {
                const uint8_t* p = row + static_cast<std::size_t>(t.index) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weight;
            }
            for (int c = 0; c < 4; ++c) out[x * 4 + c] = acc[c];
        }
    }
    // Vertical pass.
    std::vector<uint8_t> dst(static_cast<std::size_t>(dstWidth) * dstHeight * 4);
    for (int y = 0; y < dstHeight; ++y) {
        uint8_t* out = &dst[static_cast<std::size_t>(y) * dstWidth * 4];
        for (int x = 0; x < dstWidth; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : yTaps[static_cast<std::size_t>(y)]) {
                const float* p = &mid[(static_cast<std::size_t>(t.index) * dstWidth + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weight;
            }
            for (int c = 0; c < 4; ++c) {
                out[x * 4 + c] = static_cast<uint8_t>(std::clamp(std::lround(acc[c]), 0L, 255L));
            }
        }
    }
    // Premultiplied colour never exceeds its alpha.
    for (std::size_t i = 0; i < dst.size(); i += 4) {
        for (int c = 0; c < 3; ++c) dst[i + c] = std::min(dst[i + c], dst[i + 3]);
    }
    return dst;
}

}  // namespace pf::skel
