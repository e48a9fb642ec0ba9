/*
 * Turns a short picture description with a "kind" into the longer one a Picture draws, producing
 * JSON shapes instead of pixels. expandPictureKind reads the shared parameters, takes the branch
 * that matches the kind, and then appends a default label and the caller's own shapes. The helpers
 * supply the parts: shade derives lighter and darker tones from one base colour, gradient and text
 * build JSON fragments, and labelSize picks a letter size. Shapes are drawn in list order, so a
 * branch pushes its background before its details. No state is kept between calls.
 */
#include "PictureKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "Picture.h"

namespace velloran::content {
namespace {

using Json = nlohmann::json;

// The colour with each component moved toward white (amount > 0) or black (amount < 0).
std::string shade(const std::string& color, double amount, const std::string& where) {
    // The alpha of a "#RRGGBBAA" colour is dropped here, so a shade is opaque even when its base
    // colour is translucent.
    const Rgba c = parseColor(color, where);
    auto move = [amount](double v) {
        // A positive amount covers that share of the distance to white, a negative one scales
        // toward black. For "#3A7BD5", 0.35 gives "#7FA9E4" and -0.3 gives "#295695".
        const double out = amount >= 0 ? v + (1 - v) * amount : v * (1 + amount);
        return static_cast<int>(std::lround(std::clamp(out, 0.0, 1.0) * 255));
    };
    // Seven characters and the terminating null need 8 bytes. The clamp in move keeps each
    // component within 0..255 and so within two hex digits.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", move(c.r), move(c.g), move(c.b));
    return text;
}

// A vertical gradient: both ends have x = 0, and y runs from y0 to y1 in points.
Json gradient(double y0, double y1, const std::string& top, const std::string& bottom) {
    // The inner pairs start with a number, so nlohmann::json builds them as arrays, [[0, top], [1,
    // bottom]]. Pairs that all start with a string would become an object instead.
    return {{"linear", {0, y0, 0, y1}}, {"stops", {{0, top}, {1, bottom}}}};
}

// An empty stroke means no outline, and the "stroke" and "lineWidth" keys are then left out
// altogether.
Json text(double x, double y, const std::string& label, double size, const std::string& fill,
          const std::string& stroke = {}) {
    Json t = {{"type", "text"}, {"x", x}, {"y", y}, {"text", label}, {"size", size}, {"fill", fill}};
    if (!stroke.empty()) {
        t["stroke"] = stroke;
        // The outline grows with the letters but is never thinner than 1: size 32 gives 2, and
        // anything up to 16 gives 1.
        t["lineWidth"] = std::max(1.0, size / 16);
    }
    return t;
}

// Takes the smaller of a height limit and a width limit, so that a long label shrinks to fit. The
// empty label has its own case because its length would be a zero divisor.
double labelSize(const std::string& label, double w, double h) {
    // Bold Roboto is about 0.62 em wide per character.
    const double byWidth = label.empty() ? h : (w * 0.8) / (0.75 * static_cast<double>(label.size()));
    // "OK" on a 60 by 30 button: the width allows 48 / 1.5 = 32 and the height 16.5, so the size
    // is 16.5. The floor of 6 wins over both limits, so a very long label can still run wider than
    // the picture.
    return std::max(6.0, std::min(h * 0.55, byWidth));
}

}  // namespace

// The result is a copy of the input with "shapes" replaced, and it still carries its "kind".
// Expand a description once only: a second pass would make the kind's shapes again and lay the
// first set on top of them.
Json expandPictureKind(const Json& picture, const std::string& where) {
    // Descriptions that list their own shapes and name no kind pass through unchanged, so callers
    // need not tell the two forms apart.
    if (!picture.is_object() || !picture.contains("kind")) return picture;
    const std::string kind = picture["kind"].get<std::string>();
    // A missing size counts as 0 for the arithmetic here and is not added to the result.
    const double w = picture.value("width", 0.0);
    const double h = picture.value("height", 0.0);
    const std::string color = picture.value("color", std::string("#3A7BD5"));
    const std::string label = picture.value("label", std::string());
    Json shapes = Json::array();
    // Set by the kinds that place the label themselves, which keeps the common step after the
    // branches from drawing it a second time.
    bool labelled = false;

    if (kind == "frame") {
        const std::string fill = picture.value("fill", std::string("#1C2233"));
        const std::string border = picture.value("border", std::string("#D4AF37"));
        const double edge = picture.value("edge", 4.0);
        const double radius = picture.value("radius", 6.0);
        // The inside first, then the edge as a stroke over its rim, so that a clear inside stays clear.
        const double inset = edge / 2;
        // The stroke is centred on this inset outline, so its outer side lands on the picture's
        // edge. With edge 4 and radius 6 the inset is 2 and the rim radius 4, which makes the
        // outer corner 4 + 2 = 6 again. The floor covers a radius smaller than half the edge.
        const double rimRadius = std::max(0.0, radius - inset);
        shapes.push_back({{"type", "rect"},
                          {"x", inset},
                          {"y", inset},
                          {"width", w - edge},
                          {"height", h - edge},
                          {"radius", rimRadius},
                          {"fill", fill}});
        // This rectangle has no "fill", only a stroke. Its position, size and radius must match
        // those of the inside above, or a gap or overlap shows along the rim.
        shapes.push_back({{"type", "rect"},
                          {"x", inset},
                          {"y", inset},
                          {"width", w - edge},
                          {"height", h - edge},
                          {"radius", rimRadius},
                          {"stroke", gradient(0, h, shade(border, 0.35, where), shade(border, -0.35, where))},
                          {"lineWidth", edge}});
        // Just under half the edge width, so a stud fits within the border: edge 4 gives a radius
        // of 1.8. Below an edge of about 2.2 the minimum of 1 applies.
        const double stud = std::max(1.0, edge * 0.45);
        for (const auto& [cx, cy] :
             {std::pair{edge / 2, edge / 2}, std::pair{w - edge / 2, edge / 2},
              std::pair{edge / 2, h - edge / 2}, std::pair{w - edge / 2, h - edge / 2}}) {
            shapes.push_back(
                {{"type", "circle"}, {"cx", cx}, {"cy", cy}, {"r", stud}, {"fill", "#FFFFFFB0"}});
        }
    } else if (kind == "button") {
        // A third of the height caps the default, so a button 18 high gets 6 instead of 10. A
        // radius given in the data is used as it stands.
        const double radius = picture.value("radius", std::min(10.0, h / 3));
        shapes.push_back({{"type", "rect"},
                          {"x", 0},
                          {"y", 0},
                          {"width", w},
                          {"height", h},
                          {"radius", radius},
                          {"fill", gradient(0, h, shade(color, 0.35, where), shade(color, -0.3, where))},
                          {"stroke", shade(color, -0.55, where)},
                          {"lineWidth", std::max(1.5, h / 24)}});
        // A faint white gloss over the upper part of the face, from 8% to 38% of the height. It
        // comes before the label so that the text is not veiled by it.
        shapes.push_back({{"type", "rect"},
                          {"x", w * 0.06},
                          {"y", h * 0.08},
                          {"width", w * 0.88},
                          {"height", h * 0.3},
                          {"radius", radius * 0.7},
                          {"fill", "#FFFFFF"},
                          {"alpha", 0.22}});
        if (!label.empty()) {
            shapes.push_back(
                text(w / 2, h / 2, label, labelSize(label, w, h), "#FFFFFF", shade(color, -0.6, where)));
        }
        // Set even when the label is empty, since this branch has already dealt with that case.
        labelled = true;
    } else if (kind == "bar") {
        // Capping the radius at half the height gives a low bar fully round ends: at height 10 the
        // default of 8 becomes 5.
        shapes.push_back({{"type", "rect"},
                          {"x", 0.5},
                          {"y", 0.5},
                          {"width", w - 1},
                          {"height", h - 1},
                          {"radius", std::min(h / 2, picture.value("radius", 8.0))},
                          {"fill", gradient(0, h, shade(color, 0.4, where), shade(color, -0.35, where))},
                          {"stroke", shade(color, -0.6, where)},
                          {"lineWidth", 1.5}});
    } else if (kind == "row") {
        const std::string cap = picture.value("cap", shade(color, -0.4, where));
        // The left cap is as wide as the row is high unless the data says otherwise.
        const double capWidth = picture.value("capWidth", h);
        shapes.push_back({{"type", "rect"},
                          {"x", 0},
                          {"y", 0},
                          {"width", w},
                          {"height", h},
                          {"radius", h / 4},
                          {"fill", gradient(0, h, shade(color, 0.25, where), shade(color, -0.2, where))}});
        shapes.push_back({{"type", "rect"},
                          {"x", 0},
                          {"y", 0},
                          {"width", capWidth},
                          {"height", h},
                          {"radius", h / 4},
                          {"fill", cap}});
        // The right cap is at most half the row's height wide. In a row 40 high with default caps,
        // the left one is 40 wide and the right one 20.
        shapes.push_back({{"type", "rect"},
                          {"x", w - std::min(capWidth, h / 2)},
                          {"y", 0},
                          {"width", std::min(capWidth, h / 2)},
                          {"height", h},
                          {"radius", h / 4},
                          {"fill", cap}});
    } else if (kind == "coin") {
        // Read again instead of using color, whose default is blue; a coin without a colour must
        // come out gold.
        const std::string gold = picture.value("color", std::string("#F5C542"));
        const double r = std::min(w, h) / 2;
        // The gradient's centre lies up and to the left of the coin's, at 40% of the width and 35%
        // of the height, so the light seems to fall from that side.
        shapes.push_back({{"type", "circle"},
                          {"cx", w / 2},
                          {"cy", h / 2},
                          {"r", r - 0.5},
                          {"fill",
                           {{"radial", {w * 0.4, h * 0.35, r}},
                            {"stops", {{0, shade(gold, 0.6, where)}, {1, shade(gold, -0.25, where)}}}}},
                          {"stroke", shade(gold, -0.55, where)},
                          {"lineWidth", std::max(1.0, r / 10)}});
        shapes.push_back({{"type", "circle"},
                          {"cx", w / 2},
                          {"cy", h / 2},
                          {"r", r * 0.72},
                          {"stroke", shade(gold, -0.35, where)},
                          {"lineWidth", std::max(1.0, r / 14)}});
        // Longer labels get smaller letters to stay inside the inner ring: with r = 20 a single
        // character is 19 high, two or more are 11.
        shapes.push_back(text(w / 2, h / 2, label.empty() ? "$" : label, r * (label.size() > 1 ? 0.55 : 0.95),
                              shade(gold, -0.55, where)));
        labelled = true;
    } else if (kind == "star") {
        // The smaller side sets the radius, so a star in an oblong picture keeps its shape. For 40
        // by 40, r is 20, the centre sits at y = 21.2, and the radii are 19 and 9.
        const double r = std::min(w, h) / 2;
        shapes.push_back({{"type", "star"},
                          {"cx", w / 2},
                          {"cy", h / 2 + r * 0.06},
                          {"points", 5},
                          {"outer", r - 1},
                          {"inner", r * 0.45},
                          {"fill", gradient(0, h, shade(color, 0.5, where), color)},
                          {"stroke", shade(color, -0.5, where)},
                          {"lineWidth", std::max(1.0, r / 12)}});
    } else if (kind == "diamond") {
        // The side and bottom corners stay one point inside the picture to leave room for the
        // outline.
        shapes.push_back(
            {{"type", "polygon"},
             {"points",
              {{w * 0.2, h * 0.1}, {w * 0.8, h * 0.1}, {w - 1, h * 0.38}, {w / 2, h - 1}, {1, h * 0.38}}},
             {"fill", gradient(0, h, shade(color, 0.6, where), shade(color, -0.3, where))},
             {"stroke", shade(color, -0.55, where)},
             {"lineWidth", std::max(1.0, w / 30)}});
        // Joins the two side corners of the polygon above, so its 0.38 and its end points must
        // change together with them.
        shapes.push_back({{"type", "line"},
                          {"points", {{1, h * 0.38}, {w - 1, h * 0.38}}},
                          {"stroke", shade(color, 0.7, where)},
                          {"lineWidth", std::max(1.0, w / 40)}});
    } else if (kind == "arrow") {
        shapes.push_back({{"type", "polygon"},
                          {"points", {{w * 0.15, h * 0.1}, {w * 0.9, h / 2}, {w * 0.15, h * 0.9}}},
                          {"fill", color},
                          {"stroke", shade(color, -0.5, where)},
                          {"lineWidth", 1.5}});
    } else if (kind == "text") {
        // A "size" in the data replaces the computed one entirely, including its limits.
        const double size = picture.value("size", labelSize(label, w, h) * 1.2);
        shapes.push_back(text(w / 2, h / 2, label, size, color, shade(color, -0.65, where)));
        labelled = true;
    } else if (kind == "line") {
        const double thick = picture.value("thickness", std::max(2.0, h / 3));
        // The radius of half the thickness rounds the ends. With h = 9 the thickness is 3 and y is
        // 3, which leaves equal space above and below.
        shapes.push_back({{"type", "rect"},
                          {"x", 0},
                          {"y", (h - thick) / 2},
                          {"width", w},
                          {"height", thick},
                          {"radius", thick / 2},
                          {"fill", color}});
    } else if (kind == "portrait") {
        const std::string fill = picture.value("fill", std::string("#5B6B8C"));
        shapes.push_back({{"type", "rect"},
                          {"x", 0},
                          {"y", 0},
                          {"width", w},
                          {"height", h},
                          {"radius", w / 8},
                          {"fill", fill},
                          {"stroke", shade(fill, -0.5, where)},
                          {"lineWidth", 2}});
        shapes.push_back(
            {{"type", "circle"}, {"cx", w / 2}, {"cy", h * 0.4}, {"r", w * 0.2}, {"fill", "#E8EDF5"}});
        // The shoulders reach from 65% to 125% of the height, so the picture's lower edge cuts
        // them off.
        shapes.push_back({{"type", "ellipse"},
                          {"cx", w / 2},
                          {"cy", h * 0.95},
                          {"rx", w * 0.36},
                          {"ry", h * 0.3},
                          {"fill", "#E8EDF5"}});
    } else if (kind == "badge") {
        const double r = std::min(w, h) / 2;
        shapes.push_back({{"type", "circle"},
                          {"cx", w / 2},
                          {"cy", h / 2},
                          {"r", r - 1},
                          {"fill", color},
                          {"stroke", "#FFFFFF"},
                          {"lineWidth", std::max(1.5, r / 10)}});
        // The arrow scales with width and height separately while the disc follows the smaller
        // side, so the two fit together best in a square picture.
        shapes.push_back({{"type", "polygon"},
                          {"points",
                           {{w * 0.42, h * 0.22},
                            {w * 0.58, h * 0.22},
                            {w * 0.58, h * 0.5},
                            {w * 0.72, h * 0.5},
                            {w / 2, h * 0.76},
                            {w * 0.28, h * 0.5},
                            {w * 0.42, h * 0.5}}},
                          {"fill", "#FFFFFF"}});
    } else if (kind == "cup") {
        // The outline runs clockwise from the upper left: bowl, stem, foot, then back up the other
        // side. Left and right points mirror each other about w / 2.
        shapes.push_back({{"type", "polygon"},
                          {"points",
                           {{w * 0.2, h * 0.08},
                            {w * 0.8, h * 0.08},
                            {w * 0.7, h * 0.55},
                            {w * 0.55, h * 0.65},
                            {w * 0.55, h * 0.8},
                            {w * 0.72, h * 0.92},
                            {w * 0.28, h * 0.92},
                            {w * 0.45, h * 0.8},
                            {w * 0.45, h * 0.65},
                            {w * 0.3, h * 0.55}}},
                          {"fill", gradient(0, h, shade(color, 0.5, where), shade(color, -0.3, where))},
                          {"stroke", shade(color, -0.55, where)},
                          {"lineWidth", 2}});
        // The handles are outlines without a fill and come after the body, so their inner arcs lie
        // over the bowl's sides.
        shapes.push_back({{"type", "ellipse"},
                          {"cx", w * 0.16},
                          {"cy", h * 0.25},
                          {"rx", w * 0.1},
                          {"ry", h * 0.12},
                          {"stroke", shade(color, -0.2, where)},
                          {"lineWidth", 3}});
        shapes.push_back({{"type", "ellipse"},
                          {"cx", w * 0.84},
                          {"cy", h * 0.25},
                          {"rx", w * 0.1},
                          {"ry", h * 0.12},
                          {"stroke", shade(color, -0.2, where)},
                          {"lineWidth", 3}});
    } else {
        throw std::runtime_error(where + ": unknown picture kind \"" + kind + "\"");
    }
    // The fallback label is a fifth smaller than a button's would be, and its black outline keeps
    // white text readable on light colours.
    if (!labelled && !label.empty()) {
        shapes.push_back(text(w / 2, h / 2, label, labelSize(label, w, h) * 0.8, "#FFFFFF", "#000000"));
    }
    // The caller's shapes go last and therefore cover both the kind's own shapes and the label.
    for (const Json& extra : picture.value("shapes", Json::array())) shapes.push_back(extra);
    Json out = picture;
    out["shapes"] = shapes;
    return out;
}

}  // namespace velloran::content
