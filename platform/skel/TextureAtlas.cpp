/*
 * Keeps an atlas's page textures and its named regions in the order they were added. Regions are
 * found by a linear scan, while the atlas size is that of the first page alone.
 */
#include "platform/skel/TextureAtlas.h"

#include <algorithm>

#include "platform/display/Texture.h"

namespace pf::skel {

std::shared_ptr<display::Texture> TextureAtlas::getTexture(std::string_view region) const {
    for (const auto& r : regions_) {
        if (r.name == region) return r.texture;
    }
    return nullptr;
}

std::vector<std::string> TextureAtlas::names() const {
    std::vector<std::string> out;
    out.reserve(regions_.size());
    for (const auto& r : regions_) out.push_back(r.name);
    return out;
}

double TextureAtlas::width() const {
    return pages_.empty() ? 0.0 : pages_.front()->width();
}

double TextureAtlas::height() const {
    return pages_.empty() ? 0.0 : pages_.front()->height();
}

// Pages are compared by pointer, so several regions can report the same page. It must not be null,
// because dispose() calls through it.
void TextureAtlas::addPage(std::shared_ptr<display::Texture> page) {
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) pages_.push_back(std::move(page));
}

// Names are not checked for duplicates; getTexture returns the first one added.
void TextureAtlas::addRegion(std::string name, std::shared_ptr<display::Texture> texture) {
    regions_.push_back({std::move(name), std::move(texture)});
}

void TextureAtlas::dispose() {
    for (auto& page : pages_) page->dispose();
}

}  // namespace pf::skel
