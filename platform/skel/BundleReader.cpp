/*
 * Turns the bytes of a bundle into atlases and skeletons in two stages. prepare() opens the
 * container, parses the header, checks the page sizes and decodes and scales the pages; finish()
 * makes textures of them and lets HeaderReader build the data that the header describes. read()
 * runs both in turn, while storedPixels() only adds up the sizes stated in the header. Inside, a
 * fault is thrown with the path to where it was found, and each stage turns it into a failed
 * Result at its own boundary.
 */
#include "platform/skel/BundleReader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/display/Geometry.h"
#include "platform/display/Texture.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GpuTexture.h"
#include "platform/json/Json.h"
#include "platform/skel/BundleContainer.h"
#include "platform/skel/PageScaler.h"

namespace pf::skel {
namespace {

using Json = nlohmann::json;

// Upper bounds on list lengths, checked before the entries are read. Bones and slots are counted
// per armature, displays per slot, regions per atlas, armatures per skeleton and frames per
// timeline. The bone and slot bounds also limit an animation's timeline lists.
constexpr std::size_t kMaxBones = 1024;
constexpr std::size_t kMaxSlots = 1024;
constexpr std::size_t kMaxDisplays = 64;
constexpr std::size_t kMaxRegions = 4096;
constexpr std::size_t kMaxArmatures = 4096;
constexpr std::size_t kMaxFrames = 4096;
// The longest side of a page in pixels, not its area.
constexpr int kMaxPagePixels = 8192;
// The pixels of all pages of one bundle, each counted at the larger of its stored size and its
// size at the factory's texture scale: as many as one page of the largest size (256 MiB decoded).
// Checked before any page is decoded, so that a small file of large solid pages cannot make the
// reader allocate without bound.
constexpr double kMaxBundlePixels = double{kMaxPagePixels} * kMaxPagePixels;
// Depth counts the steps down to the deepest child, so an armature without children has depth 0.
constexpr int kMaxNesting = 16;
constexpr double kMaxBuiltArmatures = 4096;
// Bundles give rotations in degrees; the transforms built here hold radians, as
// Bone::updateWorld() needs for its sine and cosine.
constexpr double kDegrees = std::numbers::pi / 180.0;

// Thrown inside the reader only, caught in read(): a fault with the path to where it is.
struct Fault {
    std::string message;
};

// An empty path leaves the bare message. As it does not return, functions with a result can end in
// a call to it.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Fault{where.empty() ? what : where + ": " + what};
}

// The reference points into the parsed document and lasts only as long as that does.
const Json& member(const Json& obj, const char* key, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) fail(where, std::string("missing \"") + key + "\"");
    return *it;
}

const Json& arrayMember(const Json& obj, const char* key, const std::string& where, std::size_t limit) {
    const Json& v = member(obj, key, where);
    if (!v.is_array()) fail(where, std::string("\"") + key + "\" is not a list");
    // The length is judged before a caller walks the list, so an oversized list costs no work per
    // entry.
    if (v.size() > limit) fail(where, std::string("too many entries in \"") + key + "\"");
    return v;
}

// Only a missing key gives null. A key that is present must hold a list, so an explicit JSON null
// is a fault, not an absence.
const Json* optionalArray(const Json& obj, const char* key, const std::string& where, std::size_t limit) {
    const auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) fail(where, std::string("\"") + key + "\" is not a list");
    if (it->size() > limit) fail(where, std::string("too many entries in \"") + key + "\"");
    return &*it;
}

const Json& object(const Json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "not an object");
    return v;
}

std::string text(const Json& obj, const char* key, const std::string& where) {
    const Json& v = member(obj, key, where);
    if (!v.is_string()) fail(where, std::string("\"") + key + "\" is not a text");
    auto s = v.get<std::string>();
    // Names come through here, so an empty one is refused before it can be used for a lookup or a
    // uniqueness check.
    if (s.empty()) fail(where, std::string("\"") + key + "\" is empty");
    return s;
}

// The fallback stands in for a missing key only; a value of the wrong type fails even when a
// fallback exists. Without a fallback the key is required.
double number(const Json& obj, const char* key, const std::string& where, std::optional<double> fallback) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (!fallback) fail(where, std::string("missing \"") + key + "\"");
        return *fallback;
    }
    if (!it->is_number()) fail(where, std::string("\"") + key + "\" is not a number");
    const double v = it->get<double>();
    // Callers test ranges with < and >, and a NaN would slip through such tests because each
    // comparison with it is false.
    if (!std::isfinite(v)) fail(where, std::string("\"") + key + "\" is not finite");
    return v;
}

// Bounds are inclusive and apply to a value that is present, not to the fallback. When hi is below
// lo, as for an index into an empty list (0..-1), every value is refused.
int integer(const Json& obj, const char* key, const std::string& where, std::optional<int> fallback, int lo,
            int hi) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (!fallback) fail(where, std::string("missing \"") + key + "\"");
        return *fallback;
    }
    // A number written with a fraction part, such as 2.0, is parsed as floating point and refused.
    if (!it->is_number_integer()) fail(where, std::string("\"") + key + "\" is not a whole number");
    const auto v = it->get<int64_t>();
    // Compared in 64 bits before the narrowing, so 4294967297 is refused instead of turning into
    // 1.
    if (v < lo || v > hi) {
        fail(where, std::string("\"") + key + "\" is " + std::to_string(v) + ", outside " +
                        std::to_string(lo) + ".." + std::to_string(hi));
    }
    return static_cast<int>(v);
}

bool boolean(const Json& obj, const char* key, const std::string& where, bool fallback) {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // The numbers 0 and 1 are not accepted in place of false and true.
    if (!it->is_boolean()) fail(where, std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

uint32_t color(const Json& obj, const char* key, const std::string& where, uint32_t fallback) {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) fail(where, std::string("\"") + key + "\" is not a colour text");
    const auto& s = it->get_ref<const std::string&>();
    // Exactly seven characters are needed, so short forms and forms with an alpha part are
    // refused.
    if (s.size() != 7 || s[0] != '#') fail(where, "colour \"" + s + "\" is not #RRGGBB");
    uint32_t v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = s[i];
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            fail(where, "colour \"" + s + "\" is not #RRGGBB");
        // Each digit pushes the earlier ones up by 4 bits. For #FF8000 the value grows through
        // 0xF, 0xFF, 0xFF8, 0xFF80 and 0xFF800 to 0xFF8000, and the top byte stays 0.
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    return v;
}

double unitInterval(const Json& obj, const char* key, const std::string& where, double fallback) {
    const double v = number(obj, key, where, fallback);
    // Both ends are allowed.
    if (v < 0 || v > 1) fail(where, std::string("\"") + key + "\" is outside 0..1");
    return v;
}

// Missing keys give no move, no turn and a scale of 1, so an empty object is the identity. A
// rotation of 90 becomes about 1.5708.
Transform transform(const Json& obj, const std::string& where) {
    Transform t;
    t.x = number(obj, "x", where, 0.0);
    t.y = number(obj, "y", where, 0.0);
    t.rotation = number(obj, "rotation", where, 0.0) * kDegrees;
    t.scaleX = number(obj, "scaleX", where, 1.0);
    t.scaleY = number(obj, "scaleY", where, 1.0);
    return t;
}

Ease ease(const Json& obj, const std::string& where) {
    Ease e;
    const auto it = obj.find("ease");
    // A missing ease and "linear" both give the default Ease.
    if (it == obj.end()) return e;
    if (!it->is_string()) fail(where, "\"ease\" is not a text");
    const auto& name = it->get_ref<const std::string&>();
    if (name == "linear") return e;
    // Handled before the lookup, because a step is carried by a flag and not by a function.
    if (name == "step") {
        e.step = true;
        return e;
    }
    e.function = pf::anim::Transitions::getTransition(name);
    if (!e.function) fail(where, "unknown ease \"" + name + "\"");
    return e;
}

// Frame times: strictly increasing within 0..duration.
template <class Frame>
void checkTimes(const std::vector<Frame>& frames, double duration, const std::string& where) {
    // A timeline that is listed must have at least one frame.
    if (frames.empty()) fail(where, "no frames");
    // Below any valid time, so a first frame at 0 passes the increasing test. Times 0, 0.5, 0.5
    // fail at the third frame, and a duration of 0 leaves room for a single frame at 0.
    double last = -1;
    for (const auto& f : frames) {
        if (f.time < 0 || f.time > duration)
            fail(where, "frame time " + std::to_string(f.time) + " outside the animation");
        if (f.time <= last) fail(where, "frame times are not increasing");
        last = f.time;
    }
}

// The size of a page as the header states it, before any scaling.
struct PageInfo {
    int width = 0;
    int height = 0;

    // Width and height in pixels once resampled by `factor` (texture scale / pageScale).
    std::pair<double, double> scaled(double factor) const {
        // Halves round away from zero: a side of 1001 at factor 0.5 gives 500.5 and so 501. The
        // results stay doubles so that a huge factor can be compared with the limit before
        // anything is cast to int.
        return {std::round(width * factor), std::round(height * factor)};
    }
};

struct RegionRef {
    std::shared_ptr<display::Texture> texture;
};

// A display that names a child armature whose data may not have been read yet. The place is kept
// as indices, because the slot and the display are moved into their vectors after this record is
// made.
struct PendingChild {
    ArmatureData* owner;
    int slot;
    int display;
    std::string name;
    std::string where;
};

// Builds the atlases and skeletons from the parsed header and the page textures. It keeps only a
// reference to the header, which must outlive it.
class HeaderReader {
public:
    HeaderReader(const Json& root, std::vector<std::shared_ptr<display::Texture>> pages, double pageScale)
        : root_(root), pages_(std::move(pages)), pageScale_(pageScale) {}

    ParsedBundle run() {
        ParsedBundle out;
        // Atlases come first, because image displays look up their regions in them while the
        // skeletons are read.
        readAtlases(out);
        const Json& skeletons = arrayMember(root_, "skeletons", "", 1024);
        std::set<std::string> names;
        for (const Json& s : skeletons) {
            object(s, "skeleton");
            const std::string name = text(s, "name", "skeleton");
            const std::string where = "skeleton \"" + name + "\"";
            // The insert reports false for a name already in the set, so names are unique across
            // the bundle's skeletons.
            if (!names.insert(name).second) fail(where, "listed twice");
            out.skeletons.push_back(readSkeleton(s, name, where, out));
        }
        return out;
    }

private:
    void readAtlases(ParsedBundle& out) {
        const Json& atlases = arrayMember(root_, "atlases", "", 1024);
        std::set<std::string> names;
        for (const Json& a : atlases) {
            object(a, "atlas");
            const std::string name = text(a, "name", "atlas");
            const std::string where = "atlas \"" + name + "\"";
            if (!names.insert(name).second) fail(where, "listed twice");
            auto atlas = std::make_shared<TextureAtlas>(name);
            // Region names need to be unique only within their own atlas.
            std::set<std::string> regionNames;
            for (const Json& r : arrayMember(a, "regions", where, kMaxRegions)) {
                object(r, where + " region");
                const std::string rname = text(r, "name", where + " region");
                const std::string rwhere = where + " region \"" + rname + "\"";
                if (!regionNames.insert(rname).second) fail(rwhere, "listed twice");
                // With no pages the range is 0..-1, so any region is refused before a page is
                // touched.
                const int page =
                    integer(r, "page", rwhere, std::nullopt, 0, static_cast<int>(pages_.size()) - 1);
                // Recovers the stored width in pixels, in which the region's numbers are given,
                // even if the page was shrunk. A page of 1000 pixels at pageScale 2, shrunk to
                // 500, is still 500 points wide, and 500 times 2 is 1000 again. Rounding removes
                // the small error of the division.
                const int pw = static_cast<int>(
                    std::lround(pages_[static_cast<std::size_t>(page)]->width() * pageScale_));
                const int ph = static_cast<int>(
                    std::lround(pages_[static_cast<std::size_t>(page)]->height() * pageScale_));
                const int x = integer(r, "x", rwhere, std::nullopt, 0, kMaxPagePixels);
                const int y = integer(r, "y", rwhere, std::nullopt, 0, kMaxPagePixels);
                const int w = integer(r, "width", rwhere, std::nullopt, 1, kMaxPagePixels);
                const int h = integer(r, "height", rwhere, std::nullopt, 1, kMaxPagePixels);
                // Each term is at most 8192, so the sums cannot overflow. A region may touch the
                // page's far edge.
                if (x + w > pw || y + h > ph) fail(rwhere, "lies outside its page");
                const auto& pageTexture = pages_[static_cast<std::size_t>(page)];
                // Runs once per region, so the same page is handed over repeatedly when regions
                // share it. A page that no region of this atlas uses is not added.
                atlas->addPage(pageTexture);
                // Stored pixels become points here: a region 100 pixels wide at pageScale 2 is 50
                // points wide.
                auto region = display::Texture::fromTexture(
                    pageTexture,
                    display::Rectangle{x / pageScale_, y / pageScale_, w / pageScale_, h / pageScale_});
                // Bundles written before the record was kept say nothing: not known to be opaque.
                region->setOpaque(boolean(r, "opaque", rwhere, false));
                if (const auto it = r.find("opaqueRect"); it != r.end()) {
                    const std::string owhere = rwhere + " opaqueRect";
                    object(*it, owhere);
                    // Measured from the region's own corner, not the page's. The start bounds the
                    // size: in a region 100 wide, an x of 90 leaves widths 1 to 10.
                    const int ox = integer(*it, "x", owhere, std::nullopt, 0, w - 1);
                    const int oy = integer(*it, "y", owhere, std::nullopt, 0, h - 1);
                    const int ow = integer(*it, "width", owhere, std::nullopt, 1, w - ox);
                    const int oh = integer(*it, "height", owhere, std::nullopt, 1, h - oy);
                    region->setOpaqueRect(display::Rectangle{ox / pageScale_, oy / pageScale_,
                                                             ow / pageScale_, oh / pageScale_});
                }
                atlas->addRegion(rname, std::move(region));
            }
            out.atlases.push_back(std::move(atlas));
        }
    }

    std::shared_ptr<display::Texture> findRegion(const ParsedBundle& bundle, const std::string& atlasName,
                                                 const std::string& region, const std::string& where) const {
        for (const auto& atlas : bundle.atlases) {
            // Atlas names are unique, so the first match decides. A region missing there is a
            // fault and no other atlas is tried.
            if (atlas->name() != atlasName) continue;
            auto t = atlas->getTexture(region);
            if (!t) fail(where, "atlas \"" + atlasName + "\" has no region \"" + region + "\"");
            return t;
        }
        fail(where, "no atlas \"" + atlasName + "\"");
    }

    // Works in two passes: all armatures are read first, and child references are linked
    // afterwards, so an armature may refer to one that is listed later.
    std::shared_ptr<SkeletonData> readSkeleton(const Json& s, const std::string& name,
                                               const std::string& where, const ParsedBundle& bundle) {
        auto skeleton = std::make_shared<SkeletonData>(name);
        std::vector<PendingChild> pending;
        for (const Json& a : arrayMember(s, "armatures", where, kMaxArmatures)) {
            object(a, where + " armature");
            auto data = std::make_shared<ArmatureData>();
            data->setName(text(a, "name", where + " armature"));
            const std::string awhere = where + " armature \"" + data->name() + "\"";
            readArmature(a, *data, awhere, bundle, pending);
            // The skeleton itself refuses the addition, and that is reported as a repeated name.
            const auto added = skeleton->addArmatureData(data);
            if (!added.ok()) fail(awhere, "listed twice");
        }
        // Child armatures refer to armatures of the same skeleton by name.
        for (const auto& p : pending) {
            // After this loop each armature display has its data, which Armature's constructor
            // passes to build().
            auto child = skeleton->getArmatureData(p.name);
            if (!child) fail(p.where, "no armature \"" + p.name + "\" in this skeleton");
            p.owner->slots[static_cast<std::size_t>(p.slot)]
                .displays[static_cast<std::size_t>(p.display)]
                .armature = child;
        }
        try {
            // Must come before the skeleton is handed out, as building an armature also builds its
            // children and would not end on a loop.
            checkNesting(*skeleton, where);
        } catch (...) {
            // Links that form a loop would keep each other alive: cut them all.
            for (const auto& a : skeleton->armatures()) {
                for (auto& slot : a->slots) {
                    for (auto& d : slot.displays) d.armature.reset();
                }
            }
            throw;
        }
        return skeleton;
    }

    // Refuses armatures that contain themselves, nesting deeper than kMaxNesting and armatures that
    // would build more than kMaxBuiltArmatures armatures in all (shared children count every time).
    static void checkNesting(const SkeletonData& skeleton, const std::string& where) {
        // The result for one armature. An entry that exists but is not done is still being visited
        // further up the recursion. The built count starts at 1 for the armature itself.
        struct Info {
            bool done = false;
            int depth = 0;
            double built = 1;
        };
        // Keyed by address, so a shared armature is computed once and its result reused.
        // References to map entries stay valid while the recursion inserts more.
        std::map<const ArmatureData*, Info> infos;
        std::function<const Info&(const ArmatureData&)> visit = [&](const ArmatureData& a) -> const Info& {
            auto [it, fresh] = infos.try_emplace(&a);
            if (!fresh) {
                // Reached again before it was finished, so the path has come back to its own
                // start.
                if (!it->second.done) fail(where, "armature \"" + a.name() + "\" contains itself");
                return it->second;
            }
            Info info;
            for (const auto& slot : a.slots) {
                for (const auto& d : slot.displays) {
                    if (!d.armature) continue;
                    const Info& child = visit(*d.armature);
                    info.depth = std::max(info.depth, child.depth + 1);
                    // Added for each display that refers to the child. If A shows B twice and B
                    // shows C once, C counts 1, B counts 2 and A counts 1 + 2 + 2 = 5, with depths
                    // 0, 1 and 2.
                    info.built += child.built;
                }
            }
            if (info.depth > kMaxNesting)
                fail(where, "child armatures of \"" + a.name() + "\" nest too deep");
            if (info.built > kMaxBuiltArmatures)
                fail(where, "armature \"" + a.name() + "\" holds too many child armatures");
            info.done = true;
            // Marked done only once all children are counted, so later visits can take the result
            // from the map.
            Info& slotInfo = infos[&a];
            slotInfo = info;
            return slotInfo;
        };
        // Starts from every armature, because a loop need not be reachable from the first one.
        for (const auto& a : skeleton.armatures()) (void)visit(*a);
    }

    // Reads bones, then slots, then animations. The order matters, since slots refer to bones, and
    // timelines to bones and slots, by an index looked up in what has already been read.
    void readArmature(const Json& a, ArmatureData& data, const std::string& where, const ParsedBundle& bundle,
                      std::vector<PendingChild>& pending) {
        const Json& bones = arrayMember(a, "bones", where, kMaxBones);
        if (bones.empty()) fail(where, "has no bones");
        for (const Json& b : bones) {
            object(b, where + " bone");
            BoneData bone;
            bone.name = text(b, "name", where + " bone");
            const std::string bwhere = where + " bone \"" + bone.name + "\"";
            if (data.findBone(bone.name) >= 0) fail(bwhere, "listed twice");
            const auto parent = b.find("parent");
            // A missing parent and an explicit null both make a root bone.
            if (parent != b.end() && !parent->is_null()) {
                if (!parent->is_string()) fail(bwhere, "\"parent\" is not a text");
                // Looks only among the bones read so far, so a parent's index is lower than its
                // child's. This rules out loops and gives the order that Armature's constructor
                // and updateBones() depend on.
                bone.parent = data.findBone(parent->get<std::string>());
                if (bone.parent < 0)
                    fail(bwhere, "parent \"" + parent->get<std::string>() + "\" is not listed before it");
            }
            bone.setup = transform(b, bwhere);
            data.bones.push_back(std::move(bone));
        }

        for (const Json& s : arrayMember(a, "slots", where, kMaxSlots)) {
            object(s, where + " slot");
            SlotData slot;
            slot.name = text(s, "name", where + " slot");
            const std::string swhere = where + " slot \"" + slot.name + "\"";
            // The lookup gives a negative index for an unknown name, so 0 or more means that the
            // name is taken.
            if (data.findSlot(slot.name) >= 0) fail(swhere, "listed twice");
            const std::string boneName = text(s, "bone", swhere);
            slot.bone = data.findBone(boneName);
            if (slot.bone < 0) fail(swhere, "no bone \"" + boneName + "\"");
            slot.visible = boolean(s, "visible", swhere, true);
            slot.color = color(s, "color", swhere, 0xFFFFFF);
            slot.alpha = unitInterval(s, "alpha", swhere, 1.0);
            const Json* displays = optionalArray(s, "displays", swhere, kMaxDisplays);
            if (displays != nullptr) {
                for (const Json& d : *displays) {
                    const std::string dwhere = swhere + " display " + std::to_string(slot.displays.size());
                    object(d, dwhere);
                    DisplayData display;
                    display.transform = transform(d, dwhere);
                    const std::string type = text(d, "type", dwhere);
                    if (type == "image") {
                        display.kind = DisplayData::Kind::Image;
                        display.pivotX = number(d, "pivotX", dwhere, 0.0);
                        display.pivotY = number(d, "pivotY", dwhere, 0.0);
                        display.texture =
                            findRegion(bundle, text(d, "atlas", dwhere), text(d, "region", dwhere), dwhere);
                    } else if (type == "armature") {
                        display.kind = DisplayData::Kind::Armature;
                        // Both sizes are the indices that this slot and this display will get,
                        // since neither has been appended yet. The link itself is made in
                        // readSkeleton().
                        pending.push_back({&data, static_cast<int>(data.slots.size()),
                                           static_cast<int>(slot.displays.size()),
                                           text(d, "armature", dwhere), dwhere});
                    } else {
                        fail(dwhere, "unknown display type \"" + type + "\"");
                    }
                    slot.displays.push_back(std::move(display));
                }
            }
            // Defaults to the first display, or to -1 when there is none. With three displays the
            // range is -1..2, and -1 is the one value that picks no entry.
            slot.displayIndex = integer(s, "displayIndex", swhere, slot.displays.empty() ? -1 : 0, -1,
                                        static_cast<int>(slot.displays.size()) - 1);
            data.slots.push_back(std::move(slot));
        }

        const Json* animations = optionalArray(a, "animations", where, 1024);
        if (animations != nullptr) {
            for (const Json& an : *animations) readAnimation(an, data, where);
        }
    }

    // Reads one animation into a local value and appends it only when all its timelines have
    // passed. Names are resolved to indices here, so playing needs no lookup of bones or slots by
    // name.
    void readAnimation(const Json& an, ArmatureData& data, const std::string& where) {
        object(an, where + " animation");
        AnimationData anim;
        anim.name = text(an, "name", where + " animation");
        const std::string awhere = where + " animation \"" + anim.name + "\"";
        if (data.findAnimation(anim.name) != nullptr) fail(awhere, "listed twice");
        anim.duration = number(an, "duration", awhere, std::nullopt);
        // Zero is allowed and leaves each timeline a single frame at time 0.
        if (anim.duration < 0) fail(awhere, "negative duration");
        anim.playTimes = integer(an, "playTimes", awhere, 1, 0, 1 << 30);

        if (const Json* bones = optionalArray(an, "bones", awhere, kMaxBones)) {
            for (const Json& t : *bones) {
                object(t, awhere + " bone timeline");
                BoneTimeline tl;
                const std::string name = text(t, "bone", awhere + " bone timeline");
                const std::string twhere = awhere + " bone timeline \"" + name + "\"";
                tl.bone = data.findBone(name);
                if (tl.bone < 0) fail(twhere, "no such bone");
                // One timeline per bone: a second one for the same bone is refused, not merged.
                // Slot and child timelines follow the same rule.
                for (const auto& other : anim.bones) {
                    if (other.bone == tl.bone) fail(twhere, "listed twice");
                }
                for (const Json& f : arrayMember(t, "frames", twhere, kMaxFrames)) {
                    object(f, twhere + " frame");
                    BoneFrame frame;
                    frame.time = number(f, "time", twhere, std::nullopt);
                    // Keys that a frame leaves out get the neutral values of transform(), not
                    // those of the frame before it.
                    frame.offset = transform(f, twhere);
                    frame.ease = ease(f, twhere);
                    tl.frames.push_back(std::move(frame));
                }
                checkTimes(tl.frames, anim.duration, twhere);
                anim.bones.push_back(std::move(tl));
            }
        }
        if (const Json* slots = optionalArray(an, "slots", awhere, kMaxSlots)) {
            for (const Json& t : *slots) {
                object(t, awhere + " slot timeline");
                SlotTimeline tl;
                const std::string name = text(t, "slot", awhere + " slot timeline");
                const std::string twhere = awhere + " slot timeline \"" + name + "\"";
                tl.slot = data.findSlot(name);
                if (tl.slot < 0) fail(twhere, "no such slot");
                for (const auto& other : anim.slots) {
                    if (other.slot == tl.slot) fail(twhere, "listed twice");
                }
                const auto& slot = data.slots[static_cast<std::size_t>(tl.slot)];
                for (const Json& f : arrayMember(t, "frames", twhere, kMaxFrames)) {
                    object(f, twhere + " frame");
                    SlotFrame frame;
                    frame.time = number(f, "time", twhere, std::nullopt);
                    // The flags record which properties this frame states, so an absent key can be
                    // told apart from one that gives the default value. The fallbacks passed below
                    // are not reached, because the key is known to exist.
                    if (f.contains("displayIndex")) {
                        frame.hasDisplayIndex = true;
                        // The range comes from the displays of the slot that this timeline drives,
                        // so an index cannot point past them.
                        frame.displayIndex = integer(f, "displayIndex", twhere, std::nullopt, -1,
                                                     static_cast<int>(slot.displays.size()) - 1);
                    }
                    if (f.contains("visible")) {
                        frame.hasVisible = true;
                        frame.visible = boolean(f, "visible", twhere, true);
                    }
                    if (f.contains("color")) {
                        frame.hasColor = true;
                        frame.color = color(f, "color", twhere, 0xFFFFFF);
                    }
                    if (f.contains("alpha")) {
                        frame.hasAlpha = true;
                        frame.alpha = unitInterval(f, "alpha", twhere, 1.0);
                    }
                    frame.ease = ease(f, twhere);
                    tl.frames.push_back(std::move(frame));
                }
                checkTimes(tl.frames, anim.duration, twhere);
                anim.slots.push_back(std::move(tl));
            }
        }
        if (const Json* children = optionalArray(an, "children", awhere, kMaxSlots)) {
            for (const Json& t : *children) {
                object(t, awhere + " child timeline");
                ChildTimeline tl;
                const std::string name = text(t, "slot", awhere + " child timeline");
                const std::string twhere = awhere + " child timeline \"" + name + "\"";
                tl.slot = data.findSlot(name);
                if (tl.slot < 0) fail(twhere, "no such slot");
                for (const auto& other : anim.children) {
                    if (other.slot == tl.slot) fail(twhere, "listed twice");
                }
                bool hasChild = false;
                for (const auto& d : data.slots[static_cast<std::size_t>(tl.slot)].displays) {
                    // One armature among the slot's displays is enough, even when others are
                    // images. The kind is tested and not the link, because links are filled in
                    // only after all armatures are read.
                    hasChild = hasChild || d.kind == DisplayData::Kind::Armature;
                }
                if (!hasChild) fail(twhere, "the slot has no child armature");
                for (const Json& f : arrayMember(t, "frames", twhere, kMaxFrames)) {
                    object(f, twhere + " frame");
                    ChildFrame frame;
                    frame.time = number(f, "time", twhere, std::nullopt);
                    // Kept as a name and not looked up here, as the child's data is not linked yet
                    // at this point.
                    frame.animation = text(f, "animation", twhere);
                    // The default of -1 lies outside the range of an animation's own playTimes,
                    // which starts at 0, so a frame that states no count stays recognisable.
                    frame.playTimes = integer(f, "playTimes", twhere, -1, -1, 1 << 30);
                    tl.frames.push_back(std::move(frame));
                }
                checkTimes(tl.frames, anim.duration, twhere);
                anim.children.push_back(std::move(tl));
            }
        }
        data.animations.push_back(std::move(anim));
    }

    const Json& root_;
    std::vector<std::shared_ptr<display::Texture>> pages_;
    double pageScale_;
};

// One page decoded, checked and resampled, not yet a texture.
struct DecodedPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // premultiplied RGBA
    double scale = 1;             // pixels per point
};

// Decodes one PNG page, checks its size and resamples it to the texture scale. Needs no graphics
// context.
DecodedPage decodePage(const std::vector<uint8_t>& png, const PageInfo& info, double pageScale,
                       double textureScale, std::size_t index) {
    const std::string where = "page " + std::to_string(index);
    // Used twice: on the size that the PNG states and again on the bitmap that really came out of
    // the decoder.
    auto checkSize = [&](int width, int height) {
        if (width != info.width || height != info.height) {
            fail(where, "is " + std::to_string(width) + "x" + std::to_string(height) + ", the header says " +
                            std::to_string(info.width) + "x" + std::to_string(info.height));
        }
    };
    // The PNG's own header must agree before anything is decoded.
    const auto stated = gfx::Bitmap::pngSize(png);
    if (!stated) fail(where, "cannot be decoded: it is not a PNG");
    checkSize(stated->first, stated->second);
    auto bitmap = gfx::Bitmap::decode(png);
    if (!bitmap.ok()) fail(where, "cannot be decoded: " + bitmap.error());
    checkSize(bitmap->width, bitmap->height);
    // A page is shrunk to the texture scale, never grown: growing adds no detail, only time and
    // memory, and the GPU's filter draws a page of native size just as well at a larger scale.
    const double factor = std::min(1.0, textureScale / pageScale);
    const auto [scaledWidth, scaledHeight] = info.scaled(factor);
    DecodedPage page;
    // A very thin page could round to 0: a side of 1 at factor 0.25 does. One pixel is the least
    // that is kept.
    page.width = std::max(1, static_cast<int>(scaledWidth));
    page.height = std::max(1, static_cast<int>(scaledHeight));
    // Premultiplied where it was decoded, resampled only when the size changes.
    page.pixels = gfx::Bitmap::premultiply(std::move(bitmap->rgba));
    if (page.width != info.width || page.height != info.height) {
        page.pixels = resamplePixels(page.pixels, info.width, info.height, page.width, page.height);
    }
    // The page keeps its size in points: its pixels / pageScale.
    page.scale = page.width * pageScale / info.width;
    return page;
}

}  // namespace

// Adds up the page areas stated in the header without checking the CRC or decoding a page. The
// number is therefore only what the header claims, and the limit on a bundle's total pixels is not
// applied here.
pf::core::Result<uint64_t> BundleReader::storedPixels(std::span<const uint8_t> bytes) {
    using R = pf::core::Result<uint64_t>;
    auto header = BundleContainer::peekHeader(bytes);
    if (!header.ok()) return R::failure(header.error());
    // The depth is checked on the text itself, before the parser sees it.
    if (!pf::json::nestingWithin(*header)) return R::failure("header nests too deep");
    const Json root = pf::json::parseOrDiscarded(*header);
    if (root.is_discarded()) return R::failure("header is not valid JSON");
    try {
        object(root, "header");
        const Json& pages = arrayMember(root, "pages", "header", BundleContainer::kMaxPages);
        // 64 bits are needed: 64 pages of 8192 by 8192 make 4294967296 pixels, one more than 32
        // bits can hold.
        uint64_t pixels = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string where = "page " + std::to_string(i);
            object(pages[i], where);
            const auto width = integer(pages[i], "width", where, std::nullopt, 1, kMaxPagePixels);
            const auto height = integer(pages[i], "height", where, std::nullopt, 1, kMaxPagePixels);
            pixels += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        }
        return pixels;
    } catch (const Fault& fault) {
        return R::failure(fault.message);
    } catch (const nlohmann::json::exception& e) {
        return R::failure(std::string("header is malformed: ") + e.what());
    }
}

// What prepare() hands to finish(): the pages ready for upload, and the parsed header, which is
// kept because atlases and skeletons are read only once the textures exist.
struct PreparedBundle {
    Json root;
    double pageScale = 1;
    std::vector<DecodedPage> pages;
};

pf::core::Result<std::shared_ptr<PreparedBundle>> BundleReader::prepare(std::span<const uint8_t> bytes,
                                                                        double textureScale) {
    using R = pf::core::Result<std::shared_ptr<PreparedBundle>>;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(textureScale > 0) || textureScale > kMaxTextureScale) {
        return R::failure("texture scale " + std::to_string(textureScale) + " is outside 0..8");
    }
    auto container = BundleContainer::decode(bytes);
    if (!container.ok()) return R::failure(container.error());
    if (!pf::json::nestingWithin(container->header)) return R::failure("header nests too deep");
    auto prepared = std::make_shared<PreparedBundle>();
    prepared->root = pf::json::parseOrDiscarded(container->header);
    const Json& root = prepared->root;
    if (root.is_discarded()) return R::failure("header is not valid JSON");
    try {
        object(root, "header");
        const int format = integer(root, "format", "header", std::nullopt, 0, 1 << 30);
        if (format != 1) fail("header", "unsupported format " + std::to_string(format));
        const double pageScale = number(root, "pageScale", "header", std::nullopt);
        if (!(pageScale > 0) || pageScale > 8) fail("header", "\"pageScale\" is outside 0..8");
        prepared->pageScale = pageScale;
        const Json& pages = arrayMember(root, "pages", "header", BundleContainer::kMaxPages);
        // Equal counts let the loops below use one index for the header's entry and the stored
        // page.
        if (pages.size() != container->pages.size()) {
            fail("header", "lists " + std::to_string(pages.size()) + " pages, the bundle holds " +
                               std::to_string(container->pages.size()));
        }
        // All sizes are collected and added up before the first page is decoded, so a bundle over
        // the limit costs no decoding.
        std::vector<PageInfo> infos;
        double pixels = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string where = "page " + std::to_string(i);
            object(pages[i], where);
            const PageInfo& info =
                infos.emplace_back(integer(pages[i], "width", where, std::nullopt, 1, kMaxPagePixels),
                                   integer(pages[i], "height", where, std::nullopt, 1, kMaxPagePixels));
            // A small pageScale with a large texture scale grows the page without bound: the
            // resampled page is held to the same limit as a stored one.
            const auto [w, h] = info.scaled(textureScale / pageScale);
            // A side of 4096 at pageScale 1 and texture scale 4 counts as 16384 and is refused.
            if (w > kMaxPagePixels || h > kMaxPagePixels) {
                fail(where, "would grow beyond " + std::to_string(kMaxPagePixels) +
                                " pixels a side at this texture scale (\"pageScale\" is too small)");
            }
            // The larger of the two areas counts. A page of 1000 by 1000 adds 4000000 at factor 2,
            // but still 1000000 at factor 0.5, because it has to be decoded at its full size
            // first.
            pixels += std::max(static_cast<double>(info.width) * info.height, w * h);
        }
        // One page of 8192 by 8192 reaches the limit exactly and passes; one pixel more in the
        // bundle does not.
        if (pixels > kMaxBundlePixels) {
            fail("header", "the pages hold " + std::to_string(static_cast<uint64_t>(pixels)) +
                               " pixels at this texture scale, more than the " +
                               std::to_string(static_cast<uint64_t>(kMaxBundlePixels)) +
                               " a bundle may hold");
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            prepared->pages.push_back(decodePage(container->pages[i], infos[i], pageScale, textureScale, i));
        }
        return prepared;
    } catch (const Fault& fault) {
        return R::failure(fault.message);
    } catch (const nlohmann::json::exception& e) {
        return R::failure(std::string("header is malformed: ") + e.what());
    }
}

// Uses up what prepare() made: the pixels are moved into textures and the page list is emptied, so
// a prepared bundle can be finished only once.
pf::core::Result<ParsedBundle> BundleReader::finish(PreparedBundle& prepared) {
    using R = pf::core::Result<ParsedBundle>;
    // Each page becomes a texture, which uploads at once where a context is current; the decoded
    // pixels go with it.
    std::vector<std::shared_ptr<display::Texture>> textures;
    for (DecodedPage& page : prepared.pages) {
        textures.push_back(display::Texture::fromGpuTexture(
            gfx::GpuTexture::create(page.width, page.height, std::move(page.pixels)), page.scale));
    }
    prepared.pages.clear();
    try {
        // The reader gets its own copy of the list, so the textures are still at hand here if it
        // fails.
        HeaderReader reader(prepared.root, textures, prepared.pageScale);
        try {
            return reader.run();
        } catch (...) {
            // Regions and atlases built before the fault may already refer to these textures, so
            // they are disposed explicitly. The rethrow lets the outer handlers turn the fault
            // into a failed Result.
            for (auto& t : textures) t->dispose();
            throw;
        }
    } catch (const Fault& fault) {
        return R::failure(fault.message);
    } catch (const nlohmann::json::exception& e) {
        return R::failure(std::string("header is malformed: ") + e.what());
    }
}

// The texture scale goes to prepare() alone; finish() works from the scale stored with each
// decoded page.
pf::core::Result<ParsedBundle> BundleReader::read(std::span<const uint8_t> bytes, double textureScale) {
    auto prepared = prepare(bytes, textureScale);
    if (!prepared.ok()) return pf::core::Result<ParsedBundle>::failure(prepared.error());
    return finish(*prepared.value());
}

}  // namespace pf::skel
