#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf::display {
class Texture;
}

namespace pf::skel {

// The named regions of a bundle's atlas, as textures cut from the parsed pages (at the factory's
// texture scale: sizes in points, pixels as the scale gives). Owned by its factory; the particle
// effects and digit counters take textures from it by region name.
class TextureAtlas {
public:
    explicit TextureAtlas(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Null when it has no region of that name.
    std::shared_ptr<display::Texture> getTexture(std::string_view region) const;
    // Region names in the bundle's order.
    std::vector<std::string> names() const;
    std::size_t numRegions() const { return regions_.size(); }

    // The page textures the regions are cut from (first page first).
    const std::vector<std::shared_ptr<display::Texture>>& pages() const { return pages_; }
    // Size of the first page in points (0 without pages).
    double width() const;
    double height() const;

    void addPage(std::shared_ptr<display::Texture> page);
    void addRegion(std::string name, std::shared_ptr<display::Texture> texture);
    // Releases the page textures; regions draw nothing afterwards.
    void dispose();

private:
    struct Region {
        std::string name;
        std::shared_ptr<display::Texture> texture;
    };
    std::string name_;
    std::vector<std::shared_ptr<display::Texture>> pages_;
    std::vector<Region> regions_;
};

}  // namespace pf::skel
