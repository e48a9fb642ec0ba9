/*
 * Builds a bundle in one pass over its description: pictures are rendered and collected, packed,
 * copied onto blank pages and listed as regions, and then skeleton displays that name a picture
 * are rewritten to atlas and region. The collected items, the sizes given to the packer and the
 * rectangles it returns share one index, so their order must not change in between. Rendering has
 * to come before the skeletons, because centred pivots are worked out from the rendered sizes. The
 * JSON header and the encoded pages are joined at the end.
 */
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

// What a skeleton display needs to know about a picture: its atlas, and its size in points, which
// is pixels divided by the page scale.
struct Placed {
    std::string atlas;
    double width;  // points
    double height;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the picture whose every pixel has alpha 255 (the first found of equal
// area), by the tallest run of opaque pixels above each pixel of a row and a stack over each row.
PixelRect largestOpaqueRect(const Pixels& picture) {
    PixelRect best;
    // Between rows, runs[x] holds how many opaque pixels end at the current row in column x; one
    // pixel with less than full alpha resets it to 0.
    std::vector<int> runs(static_cast<std::size_t>(picture.width) + 1, 0);  // a zero ends each row
    std::vector<int> stack;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t a = picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3];
            runs[static_cast<std::size_t>(x)] = a == 255 ? runs[static_cast<std::size_t>(x)] + 1 : 0;
        }
        stack.clear();
        for (int x = 0; x <= picture.width; ++x) {
            // The stack holds columns whose runs strictly increase. A column is popped once a run
            // no taller arrives, as its rectangle can't extend further right. Runs of 2, 3, 1 show
            // it: at x = 2 the 3 is popped as 1 wide, area 3, then the 2 as 2 wide, area 4, which
            // wins. The closing zero at x = width pops whatever is left.
            while (!stack.empty() &&
                   runs[static_cast<std::size_t>(stack.back())] >= runs[static_cast<std::size_t>(x)]) {
                const int height = runs[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                // The column now on top is the nearest one to the left with a shorter run, so the
                // rectangle starts just after it.
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const int width = x - left;
                if (static_cast<long long>(width) * height > static_cast<long long>(best.width) * best.height)
                    best = {left, y - height + 1, width, height};
            }
            stack.push_back(x);
        }
    }
    return best;
}

// Copies rows as they are, alpha included, without blending or clipping: the picture must lie
// wholly inside the page, which the packer's page sizes ensure.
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
            // try_emplace keeps the first picture of a name, so when two atlases share a name,
            // displays resolve to the earlier one. At page scale 2, a picture 240 pixels wide is
            // stored as 120 points.
            byName.try_emplace(name, Placed{atlasName, pixels.width / pageScale, pixels.height / pageScale});
            items.push_back({atlasName, name, std::move(picture), std::move(pixels)});
        }
    }

    std::vector<std::pair<int, int>> sizes;
    for (const auto& item : items) sizes.emplace_back(item.pixels.width, item.pixels.height);
    // With the packer's default page size of 2048 and padding of 2, a picture side may be at most
    // 2044 pixels.
    const PackResult packed = packRects(sizes);

    std::vector<Pixels> pages;
    header["pages"] = Json::array();
    for (const auto& p : packed.pages) {
        // The bytes start at zero, so the padding between pictures stays fully transparent.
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
        // The check must come before regions[item.atlas] below, which creates the entry. The map
        // sorts by name, so this list keeps the order of the description; an atlas without
        // pictures gets no header entry.
        if (!regions.count(item.atlas)) atlasOrder.push_back(item.atlas);
        Json region = {{"name", item.name},
                       {"page", r.page},
                       {"x", r.x},
                       {"y", r.y},
                       {"width", item.pixels.width},
                       {"height", item.pixels.height}};
        // "opaque" when every pixel is; otherwise the largest opaque rectangle, when it is a large
        // share of the picture (what a drawing may leave out under it).
        const PixelRect inside = largestOpaqueRect(item.pixels);
        const long long area = static_cast<long long>(inside.width) * inside.height;
        const long long whole = static_cast<long long>(item.pixels.width) * item.pixels.height;
        // The threshold is a quarter of the area: in a 100x100 picture a 50x50 rectangle is
        // recorded (2500 * 4 = 10000), a 50x49 one is not. Its coordinates are relative to the
        // picture, not the page.
        if (area == whole) {
            region["opaque"] = true;
        } else if (area * 4 >= whole) {
            region["opaqueRect"] = {
                {"x", inside.x}, {"y", inside.y}, {"width", inside.width}, {"height", inside.height}};
        }
        regions[item.atlas].push_back(std::move(region));
    }
    for (const auto& name : atlasOrder)
        header["atlases"].push_back({{"name", name}, {"regions", regions[name]}});

    // A copy, since the description is const and the displays are edited in place below.
    Json skeletons = spec.value("skeletons", Json::array());
    // "pictureArmatures": every picture also becomes an armature of its own name in a skeleton of
    // that name: one bone, one slot showing the picture with its top-left corner at the origin.
    if (spec.contains("pictureArmatures")) {
        if (!spec["pictureArmatures"].is_string()) {
            throw std::runtime_error(where + ": \"pictureArmatures\" names a skeleton");
        }
        // These armatures name their picture just as a written display may, so they must be
        // appended before the loop below, which turns the names into regions.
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
        // Parts of an unexpected shape are passed over here and copied to the header unchanged.
        if (!skeleton.is_object() || !skeleton.contains("armatures") || !skeleton["armatures"].is_array())
            continue;
        for (Json& armature : skeleton["armatures"]) {
            if (!armature.is_object() || !armature.contains("slots") || !armature["slots"].is_array())
                continue;
            for (Json& slot : armature["slots"]) {
                if (!slot.is_object() || !slot.contains("displays") || !slot["displays"].is_array()) continue;
                for (Json& d : slot["displays"]) {
                    if (!d.is_object() || !d.contains("picture") || !d["picture"].is_string()) continue;
                    // Copied out as a string because the erase below destroys the JSON value it
                    // came from.
                    const std::string name = d["picture"].get<std::string>();
                    const auto it = byName.find(name);
                    if (it == byName.end()) {
                        throw std::runtime_error(where + ": no picture \"" + name + "\" for slot " +
                                                 slot.value("name", std::string("?")));
                    }
                    d.erase("picture");
                    // Overwrites any type, atlas or region the display already had.
                    d["type"] = "image";
                    d["atlas"] = it->second.atlas;
                    d["region"] = name;
                    // Replaces the word with numbers in points: a picture of 240x100 pixels at
                    // scale 2 is 120x50 points, giving a pivot of 60, 25. Without "center", the
                    // display's pivot values stay as written.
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

    // The images keep the order of the header's pages, which is what a region's page number counts
    // in.
    std::vector<std::vector<uint8_t>> pngs;
    for (const auto& page : pages) pngs.push_back(encodePng(page));
    return pf::skel::BundleContainer::encode(header.dump(), pngs);
}

}  // namespace velloran::content
