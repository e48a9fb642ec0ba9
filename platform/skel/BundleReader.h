#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Result.h"
#include "platform/skel/SkeletonData.h"
#include "platform/skel/TextureAtlas.h"

namespace pf::skel {

// Everything one bundle holds, ready for a factory.
struct ParsedBundle {
    std::vector<std::shared_ptr<SkeletonData>> skeletons;
    std::vector<std::shared_ptr<TextureAtlas>> atlases;
};

// A bundle whose container, header and pages are read and decoded, waiting for its textures.
struct PreparedBundle;

// Reads a bundle file (FORMAT.md): the container, then the JSON header, every reference checked,
// then the PNG pages, decoded and resampled to the texture scale. Any fault refuses the whole
// bundle with a message that names where it is ("skeleton \"ui\" armature \"x\" slot \"y\": ...").
class BundleReader {
public:
    static constexpr double kMaxTextureScale = 8.0;

    // textureScale: pixels per point of the textures made (> 0).
    static pf::core::Result<ParsedBundle> read(std::span<const uint8_t> bytes, double textureScale);
    // read() in two halves. prepare() does everything that needs no graphics context (the
    // container, the header's limits, every page decoded and resampled) and may run on any thread;
    // finish() makes the textures and reads the skeletons and atlases, on the thread whose context
    // draws them. A fault in either refuses the bundle as read() does.
    static pf::core::Result<std::shared_ptr<PreparedBundle>> prepare(std::span<const uint8_t> bytes,
                                                                     double textureScale);
    static pf::core::Result<ParsedBundle> finish(PreparedBundle& prepared);
    // The pixels of all pages at the size the header states for them, read without decoding any
    // page (an owner of several bundles holds them to a budget of its own with it). Fails when the
    // header cannot be read; read() refuses such a bundle too.
    static pf::core::Result<uint64_t> storedPixels(std::span<const uint8_t> bytes);
};

}  // namespace pf::skel
