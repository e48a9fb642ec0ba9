#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

struct SDL_Window;

namespace pf::gfx {

// What the app asks of its drawing surface: a window of the given size, or an offscreen stage of that
// size on SDL's offscreen driver when headless. Sizes are in pixels.
struct GraphicsContextSpec {
    int width = 1024;
    int height = 768;
    std::string title = "Velloran";
    bool headless = false;
    bool vsync = true;  // only honoured on a window; the offscreen stage has no display to wait for
};

// The one OpenGL ES 2 context of the app and the SDL window (visible or offscreen) that carries it,
// with an 8-bit stencil buffer for masks. Owned by the app's loop for the whole run; the renderer draws
// into it between swaps. Creating it brings up SDL's video subsystem, destroying it takes it down.
class GraphicsContext {
public:
    static pf::core::Result<std::unique_ptr<GraphicsContext>> create(const GraphicsContextSpec& spec);

    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void makeCurrent();
    // Presents the frame drawn since the last swap; the back buffer is undefined afterwards. Headless,
    // it also waits until the frame is drawn.
    void swap();
    // Waits until the GPU has drawn everything asked of it (benchmarks of whole frames).
    void finish();

    int drawableWidth() const;
    int drawableHeight() const;
    bool headless() const { return headless_; }
    // True when the driver accepted waiting for the display in swap(). Some drivers accept and
    // still return at once, so loops pace themselves to refreshRate() as well.
    bool vsyncActive() const;
    // The display's refresh rate in Hz; 60 headless or when the display does not say.
    int refreshRate() const;

    // Clears the whole drawable (colour and stencil) to the colour, components in [0, 1].
    void clear(float red, float green, float blue, float alpha = 1.0F);

    // The frame drawn since the last swap, as RGBA bytes, top row first.
    std::vector<uint8_t> readPixels() const;
    // Writes what readPixels() returns as a PNG file.
    pf::core::Status savePng(const std::filesystem::path& file) const;

    // For the platform modules that need the native window (alerts, input); never null.
    SDL_Window* window() const { return window_; }

private:
    GraphicsContext(SDL_Window* window, void* glContext, bool headless);

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;  // SDL_GLContext
    bool headless_ = false;
};

}  // namespace pf::gfx
