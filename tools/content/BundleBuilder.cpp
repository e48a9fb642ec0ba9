#include "BundleBuilder.h"

#include <map>
#include <stdexcept>

#include "AtlasPacker.h"
#include "ImageWriter.h"
#include "Picture.h"
#include "PictureKinds.h"
#include "platform/skel/BundleContainer.h"

namespace velloran::content {
namespace {

using Json = nlohmann::json;

struct Placed {
    std::string atlas;
    double width;  // points
    double height;
};

bool whollyOpaque(const Pixels& picture) {
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
        if (picture.rgba[i] != 255) return false;
    }
    return true;
}

void blit(Pixels& page, const Pixels& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row) {
        const uint8_t* src = &picture.rgba[static_cast<std::size_t>(row) * picture.width * 4];
        uint8_t* dst = &page.rgba[(static_cast<std::size_t>(y + row) * page.width + x) * 4];
        std::copy(src, src + static_cast<std::ptrdiff_t>(picture.width) * 4, dst);
    }
}

}  // namespace

std::vector<uint8_t> buildBundle(const nlohmann::json& spec, const std::string& where) {
    if (!spec.is_object()) throw std::runtime_error(where + ": a bundle is an object");
    const double pageScale = spec.value("pageScale", 2.0);
    Json header;
    header["format"] = 1;
    header["pageScale"] = pageScale;
    header["atlases"] = Json::array();

    struct Item {
        std::string atlas;
        std::string name;
        Picture picture;
        Pixels pixels;
    };
    std::vector<Item> items;
    std::map<std::string, Placed> byName;
    for (const Json& atlas : spec.value("atlases", Json::array())) {
        const std::string atlasName = atlas.value("name", std::string());
        if (atlasName.empty()) throw std::runtime_error(where + ": an atlas needs a name");
        for (const Json& p : atlas.value("pictures", Json::array())) {
            const std::string name = p.value("name", std::string());
            const std::string pwhere = where + " atlas \"" + atlasName + "\" picture \"" + name + "\"";
            if (name.empty()) throw std::runtime_error(pwhere + ": a picture needs a name");
            Picture picture(expandPictureKind(p, pwhere), pwhere);
            Pixels pixels = picture.render(pageScale);
            byName.try_emplace(name, Placed{atlasName, pixels.width / pageScale, pixels.height / pageScale});
            items.push_back({atlasName, name, std::move(picture), std::move(pixels)});
        }
    }

    std::vector<std::pair<int, int>> sizes;
    for (const auto& item : items) sizes.emplace_back(item.pixels.width, item.pixels.height);
    const PackResult packed = packRects(sizes);

    std::vector<Pixels> pages;
    header["pages"] = Json::array();
    for (const auto& p : packed.pages) {
        pages.push_back(
            {p.width, p.height, std::vector<uint8_t>(static_cast<std::size_t>(p.width) * p.height * 4)});
        header["pages"].push_back({{"width", p.width}, {"height", p.height}});
    }
    std::map<std::string, Json> regions;  // atlas name to its region list, in first-use order below
    std::vector<std::string> atlasOrder;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const auto& r = packed.rects[i];
        blit(pages[static_cast<std::size_t>(r.page)], item.pixels, r.x, r.y);
        if (!regions.count(item.atlas)) atlasOrder.push_back(item.atlas);
        Json region = {{"name", item.name},
                       {"page", r.page},
                       {"x", r.x},
                       {"y", r.y},
                       {"width", item.pixels.width},
                       {"height", item.pixels.height}};
        // Recorded only when true, so the regions of pictures with any see-through pixel read as before.
        if (whollyOpaque(item.pixels)) region["opaque"] = true;
        regions[item.atlas].push_back(std::move(region));
    }
    for (const auto& name : atlasOrder)
        header["atlases"].push_back({{"name", name}, {"regions", regions[name]}});

    Json skeletons = spec.value("skeletons", Json::array());
    // "pictureArmatures": every picture also becomes an armature of its own name in a skeleton of
    // that name: one bone, one slot showing the picture with its top-left corner at the origin.
    if (spec.contains("pictureArmatures")) {
        if (!spec["pictureArmatures"].is_string()) {
            throw std::runtime_error(where + ": \"pictureArmatures\" names a skeleton");
        }
        Json armatures = Json::array();
        for (const auto& item : items) {
            armatures.push_back(
                {{"name", item.name},
                 {"bones", {{{"name", "root"}}}},
                 {"slots",
                  {{{"name", "picture"}, {"bone", "root"}, {"displays", {{{"picture", item.name}}}}}}}});
        }
        skeletons.push_back({{"name", spec["pictureArmatures"]}, {"armatures", armatures}});
    }
    for (Json& skeleton : skeletons) {
        if (!skeleton.is_object() || !skeleton.contains("armatures") || !skeleton["armatures"].is_array())
            continue;
        for (Json& armature : skeleton["armatures"]) {
            if (!armature.is_object() || !armature.contains("slots") || !armature["slots"].is_array())
                continue;
            for (Json& slot : armature["slots"]) {
                if (!slot.is_object() || !slot.contains("displays") || !slot["displays"].is_array()) continue;
                for (Json& d : slot["displays"]) {
                    if (!d.is_object() || !d.contains("picture") || !d["picture"].is_string()) continue;
                    const std::string name = d["picture"].get<std::string>();
                    const auto it = byName.find(name);
                    if (it == byName.end()) {
                        throw std::runtime_error(where + ": no picture \"" + name + "\" for slot " +
                                                 slot.value("name", std::string("?")));
                    }
                    d.erase("picture");
                    d["type"] = "image";
                    d["atlas"] = it->second.atlas;
                    d["region"] = name;
                    if (d.value("pivot", std::string()) == "center") {
                        d.erase("pivot");
                        d["pivotX"] = it->second.width / 2;
                        d["pivotY"] = it->second.height / 2;
                    }
                }
            }
        }
    }
    header["skeletons"] = skeletons;

    std::vector<std::vector<uint8_t>> pngs;
    for (const auto& page : pages) pngs.push_back(encodePng(page));
    return pf::skel::BundleContainer::encode(header.dump(), pngs);
}

}  // namespace velloran::content
