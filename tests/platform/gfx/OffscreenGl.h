#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"

namespace velloran::test {

// The one offscreen GL context (SDL's offscreen driver on Mesa) and renderer of a test executable,
// made on first use and kept until the process ends.
class OffscreenGl {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    // Null when no context can be had; error() says why.
    static OffscreenGl* get();
    static const std::string& error();

    pf::gfx::GraphicsContext& context() { return *context_; }
    pf::gfx::Renderer& renderer() { return *renderer_; }

    ~OffscreenGl();

private:
    OffscreenGl() = default;
    std::unique_ptr<pf::gfx::GraphicsContext> context_;
    std::unique_ptr<pf::gfx::Renderer> renderer_;
};

// An RGBA colour read back from the GPU.
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    bool near(const Rgba& other, int tolerance = 3) const;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);
Rgba rgb(uint32_t color, int alpha = 255);

// Pixels of a picture of the given width, RGBA, top row first.
Rgba pixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y);

}  // namespace velloran::test

// Skips the test with a clear message when no GL context can be had.
#define VELLORAN_REQUIRE_GL()                                                                             \
    do {                                                                                                  \
        if (::velloran::test::OffscreenGl::get() == nullptr) {                                            \
            GTEST_SKIP() << "no offscreen OpenGL ES context: " << ::velloran::test::OffscreenGl::error(); \
        }                                                                                                 \
    } while (false)
