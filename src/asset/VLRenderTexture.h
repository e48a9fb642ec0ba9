#pragma once

#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace pf::display {
class RenderTexture;
}

namespace velloran {

// A render texture of the texture cache: the display engine's render texture, a signal that
// announces its disposal (however it comes about: dispose() here, or the engine's texture
// disposed directly), and a count of the image assets that show it. When the last of those lets
// go, the texture is released; the cache drops its entry on the disposal signal and draws the
// picture again on the next request.
class VLRenderTexture {
public:
    // Size in points; scale -1 takes the display engine's content scale. Format and repeat are
    // kept for callers that ask; the engine's render textures are always RGBA and clamped.
    static std::shared_ptr<VLRenderTexture> create(int width, int height, bool persistent = true,
                                                   double scale = -1, std::string format = "bgra",
                                                   bool repeat = false);
    ~VLRenderTexture();
    VLRenderTexture(const VLRenderTexture&) = delete;
    VLRenderTexture& operator=(const VLRenderTexture&) = delete;

    const std::shared_ptr<pf::display::RenderTexture>& texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& format() const { return format_; }
    bool repeat() const { return repeat_; }

    // Releases the texture, then dispatches disposedSignal once.
    void dispose();
    bool disposed() const { return disposed_; }
    pf::core::Signal<VLRenderTexture&> disposedSignal;

    // Image assets count themselves as users while they show it.
    void addUser() { ++users_; }
    // The last user releases the texture.
    void removeUser();
    int users() const { return users_; }

private:
    VLRenderTexture(std::shared_ptr<pf::display::RenderTexture> texture, int width, int height,
                    std::string format, bool repeat);
    void announceDisposal();

    std::shared_ptr<pf::display::RenderTexture> texture_;
    int width_;
    int height_;
    std::string format_;
    bool repeat_;
    bool disposed_ = false;
    int users_ = 0;
    pf::core::ScopedConnection engineDisposal_;
};

}  // namespace velloran
