#include "platform/gfx/GraphicsContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <set>
#include <string_view>

namespace pf::gfx {

namespace {

std::string sdlError(std::string_view what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Brings up SDL's video subsystem on the driver the caller asks for. A headless context needs the
// offscreen driver; if video is already running on another driver we cannot switch it under the
// caller's feet, so that is refused.
pf::core::Status initVideo(bool headless) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && headless) {
        // Over whatever $SDL_VIDEODRIVER says: headless means offscreen.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // The screen saver follows the runtime's keep-awake setting, not SDL's default of disabling it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a later window may choose its driver freely
    if (rc != 0) return pf::core::Status::failure(sdlError("SDL video"));
    if (headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::strcmp(driver, "offscreen") != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return pf::core::Status::failure(
                std::string("headless stage needs SDL's offscreen driver, video runs on ") +
                (driver != nullptr ? driver : "none"));
        }
    }
    return pf::core::Status::success();
}

std::set<std::string> loadedObjects() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            }
            return 0;
        },
        &names);
    return names;
}

// Keeps the GL driver libraries that creating a context loaded in memory for the rest of the
// process. Drivers do not take well to being unloaded and loaded again when a later context is
// made, and what they leave allocated must still be attributable to them at exit.
void pinLibrariesLoadedSince(const std::set<std::string>& before) {
    for (const std::string& name : loadedObjects()) {
        if (before.count(name) == 0) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace

pf::core::Result<std::unique_ptr<GraphicsContext>> GraphicsContext::create(const GraphicsContextSpec& spec) {
    using R = pf::core::Result<std::unique_ptr<GraphicsContext>>;
    if (spec.width <= 0 || spec.height <= 0) {
        return R::failure("stage size must be positive, got " + std::to_string(spec.width) + "x" +
                          std::to_string(spec.height));
    }
    if (auto st = initVideo(spec.headless); !st) return R::failure(st.error());

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const std::set<std::string> librariesBefore = loadedObjects();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!spec.headless) flags |= SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          spec.width, spec.height, flags);
    if (window == nullptr) {
        std::string message = sdlError("window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::failure(message);
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        std::string message = sdlError("OpenGL ES 2 context");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::failure(message);
    }
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (stencil < 8) {
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::failure("OpenGL ES 2 context has " + std::to_string(stencil) +
                          " stencil bits, masks need 8");
    }

    pinLibrariesLoadedSince(librariesBefore);
    std::unique_ptr<GraphicsContext> context(new GraphicsContext(window, gl, spec.headless));
    context->makeCurrent();
    if (!spec.headless) {
        // Vsync paces the loop at the display rate; a driver that refuses it leaves the loop to pace itself.
        SDL_GL_SetSwapInterval(spec.vsync ? 1 : 0);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    glViewport(0, 0, context->drawableWidth(), context->drawableHeight());
    return R(std::move(context));
}

GraphicsContext::GraphicsContext(SDL_Window* window, void* glContext, bool headless)
    : window_(window), glContext_(glContext), headless_(headless) {}

GraphicsContext::~GraphicsContext() {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GraphicsContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
}

void GraphicsContext::swap() {
    SDL_GL_SwapWindow(window_);
    // An offscreen surface has no display to wait for, so its swap returns before the frame is
    // drawn, and a driver that draws on the CPU queues frame after frame behind it, keeping the
    // memory of as many as it ever queued. Headless, each frame is finished before the next.
    if (headless_) glFinish();
}

void GraphicsContext::finish() {
    glFinish();
}

int GraphicsContext::drawableWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GraphicsContext::drawableHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool GraphicsContext::vsyncActive() const {
    return !headless_ && SDL_GL_GetSwapInterval() != 0;
}

int GraphicsContext::refreshRate() const {
    constexpr int kDefaultHz = 60;
    if (headless_) return kDefaultHz;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return kDefaultHz;
    return mode.refresh_rate;
}

void GraphicsContext::clear(float red, float green, float blue, float alpha) {
    glViewport(0, 0, drawableWidth(), drawableHeight());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(red, green, blue, alpha);
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<uint8_t> GraphicsContext::readPixels() const {
    const int w = drawableWidth();
    const int h = drawableHeight();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; images are stored top row first.
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < h; ++row) {
        std::memcpy(topDown.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(h - 1 - row) * rowBytes, rowBytes);
    }
    return topDown;
}

pf::core::Status GraphicsContext::savePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> pixels = readPixels();
    const int w = drawableWidth();
    const int h = drawableHeight();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return pf::core::Status::failure(sdlError("screenshot surface"));
    const int rc = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) return pf::core::Status::failure("cannot write " + file.string() + ": " + IMG_GetError());
    return pf::core::Status::success();
}

}  // namespace pf::gfx
