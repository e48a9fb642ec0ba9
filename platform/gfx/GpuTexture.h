#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pf::gfx {

// One texture in GPU memory, held by std::shared_ptr (textures of the display list and the regions
// cut from them share one). Pixels given at creation are uploaded at once when a graphics context
// is current, else the first time the renderer binds the texture, so a texture can be made before
// the first frame; after that the CPU copy is dropped.
//
// Only a coverage texture (the glyph atlas, which keeps updating it) keeps its copy. It holds white
// at a coverage per pixel: one byte a pixel on the CPU, two in the GPU (luminance and alpha both the
// coverage, which samples as premultiplied white), and only the part written since the last bind is
// uploaded.
//
// Every live texture is in a registry: a loss of the graphics context drops the GPU memory of all of
// them at once (they report lost() afterwards and draw nothing, except coverage textures, which
// upload again). release() frees the GPU memory at once.
class GpuTexture {
public:
    // Premultiplied RGBA, top row first, width * height * 4 bytes.
    static std::shared_ptr<GpuTexture> create(int width, int height, std::vector<uint8_t> premultipliedRgba);
    // Storage without content, for render targets (cleared when first made).
    static std::shared_ptr<GpuTexture> createBlank(int width, int height);
    // A coverage texture, transparent until written (updateCoverage).
    static std::shared_ptr<GpuTexture> createCoverage(int width, int height);

    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // True once a context loss has taken its content.
    bool lost() const { return lost_; }
    bool released() const { return released_; }
    // Drawable: neither lost nor released.
    bool usable() const { return !lost_ && !released_; }

    void release();

    // Writes coverage (rows of width bytes) into a coverage texture; uploaded on the next bind.
    void updateCoverage(int x, int y, int width, int height, const uint8_t* coverage);
    // The CPU copy: RGBA until uploaded, and a coverage texture's byte a pixel for good.
    const std::vector<uint8_t>& retainedPixels() const { return pixels_; }

    // The GL name, creating and uploading on first use; 0 when not usable. Needs a current context.
    unsigned glName();
    // Sets the sampling filter when it differs from the last one set. The texture must be bound.
    void applySmoothing(bool smooth);

    // Called by the renderer: the context is gone (deleteNames false) or about to go (true).
    static void loseAll(bool deleteNames);
    static std::size_t liveCount();

private:
    enum class Kind { Rgba, Blank, Coverage };
    GpuTexture(int width, int height, std::vector<uint8_t> pixels, Kind kind);
    bool retains() const { return kind_ == Kind::Coverage; }
    void drop(bool deleteName);
    // Marks a written rectangle for the next upload.
    void markDirty(int x, int y, int width, int height);
    // Uploads the coverage of the dirty rectangle (the texture is bound).
    void uploadCoverage(bool whole);

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    Kind kind_;
    bool dirty_ = true;
    int dirtyX0_ = 0;  // the rectangle written since the last upload, in pixels
    int dirtyY0_ = 0;
    int dirtyX1_ = 0;
    int dirtyY1_ = 0;
    bool lost_ = false;
    bool released_ = false;
    int smoothing_ = -1;  // -1 unknown, 0 nearest, 1 linear
    unsigned name_ = 0;
};

}  // namespace pf::gfx
