/*
 * Keeps the one GL context and renderer that the render tests of a process share, and the colour
 * helpers they compare pixels with. The first get() builds both or stores the reason it could not,
 * which error() then returns.
 */
#include "tests/platform/gfx/OffscreenGl.h"

#include <cstdlib>
#include <memory>
#include <ostream>

namespace velloran::test {

namespace {

std::string& lastError() {
    static std::string message;
    return message;
}

}  // namespace

OffscreenGl* OffscreenGl::get() {
    // The initialiser runs once, and its failure is kept as well: a null result stays null, and
    // later calls do not try again.
    static std::unique_ptr<OffscreenGl> instance = [] {
        // The constructor is private, which make_unique could not reach.
        std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
        pf::gfx::GraphicsContextSpec spec;
        spec.width = kWidth;
        spec.height = kHeight;
        spec.title = "render tests";
        spec.headless = true;
        auto context = pf::gfx::GraphicsContext::create(spec);
        if (!context) {
            lastError() = context.error();
            return std::unique_ptr<OffscreenGl>();
        }
        gl->context_ = std::move(*context);
        gl->renderer_ = std::make_unique<pf::gfx::Renderer>();
        return gl;
    }();
    return instance.get();
}

const std::string& OffscreenGl::error() {
    return lastError();
}

OffscreenGl::~OffscreenGl() {
    renderer_.reset();  // while the context is still there
    context_.reset();
}

bool Rgba::near(const Rgba& o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance && std::abs(a - o.a) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba rgb(uint32_t color, int alpha) {
    return {static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>(color & 0xFF), alpha};
}

Rgba pixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // Only the end of the buffer is checked, so x must stay below width: x equal to width reads
    // the first pixel of the next row. No byte can be -1, which makes a point past the end
    // recognisable in a failure message.
    if (i + 3 >= pixels.size()) return {-1, -1, -1, -1};
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

}  // namespace velloran::test
