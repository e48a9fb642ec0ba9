/*
 * Draws a picture described in JSON with cairo and returns it as RGBA bytes whose colours are not
 * multiplied by alpha. The constructor checks the size and that there is a shape list; each shape
 * is checked when render() reaches it. For a shape, render() builds a path with shapePath() or
 * drawText(), fills and strokes it with paints from setSource(), and lays the result on the
 * surface. Shapes are drawn in list order, so later ones cover earlier ones. Faults are thrown by
 * fail() with their place in front.
 */
#include "Picture.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace velloran::content {
namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// The NAN default marks a key as required: if it is missing and no fallback was given, this fails.
// A value of the wrong type fails even when there is a fallback.
double num(const Json& obj, const char* key, const std::string& where, double fallback = NAN) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (std::isnan(fallback)) fail(where, std::string("missing \"") + key + "\"");
        return fallback;
    }
    if (!it->is_number()) fail(where, std::string("\"") + key + "\" is not a number");
    return it->get<double>();
}

void setSource(cairo_t* cr, const Json& paint, const std::string& where) {
    if (paint.is_string()) {
        const Rgba c = parseColor(paint.get<std::string>(), where);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        return;
    }
    if (!paint.is_object()) fail(where, "a paint is a colour or a gradient");
    cairo_pattern_t* pattern = nullptr;
    if (paint.contains("linear")) {
        const Json& l = paint["linear"];
        if (!l.is_array() || l.size() != 4) fail(where, "\"linear\" is [x0, y0, x1, y1]");
        // Gradient coordinates are picture units like those of the shapes, because cairo reads
        // them in the user space in force when the source is set.
        pattern = cairo_pattern_create_linear(l[0].get<double>(), l[1].get<double>(), l[2].get<double>(),
                                              l[3].get<double>());
    } else if (paint.contains("radial")) {
        const Json& r = paint["radial"];
        if (!r.is_array() || r.size() != 3) fail(where, "\"radial\" is [cx, cy, r]");
        // The inner circle has radius 0 and the same centre, so offset 0 is the centre and offset
        // 1 the rim at r.
        pattern = cairo_pattern_create_radial(r[0].get<double>(), r[1].get<double>(), 0, r[0].get<double>(),
                                              r[1].get<double>(), r[2].get<double>());
    } else {
        fail(where, "a gradient needs \"linear\" or \"radial\"");
    }
    const auto stops = paint.find("stops");
    if (stops == paint.end() || !stops->is_array() || stops->size() < 2) {
        cairo_pattern_destroy(pattern);
        fail(where, "a gradient needs at least two \"stops\"");
    }
    for (const Json& s : *stops) {
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_string()) {
            cairo_pattern_destroy(pattern);
            fail(where, "a stop is [offset, \"#colour\"]");
        }
        const Rgba c = parseColor(s[1].get<std::string>(), where);
        cairo_pattern_add_color_stop_rgba(pattern, s[0].get<double>(), c.r, c.g, c.b, c.a);
    }
    cairo_set_source(cr, pattern);
    // cairo_set_source() holds its own reference, so the one from creation is released here.
    cairo_pattern_destroy(pattern);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that the corner arcs cannot overlap: a 40 by
    // 10 box with radius 8 gets min(8, 20, 5) = 5 and round ends. Zero or less gives a plain
    // rectangle.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double q = std::numbers::pi / 2;
    // Starts afresh so that no line is drawn from an earlier point. Each cairo_arc() then adds a
    // line from the end of the previous arc, which makes the straight sides. With y pointing down,
    // the corners run top right, bottom right, bottom left, top left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -q, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, q);
    cairo_arc(cr, x + r, y + h - r, r, q, 2 * q);
    cairo_arc(cr, x + r, y + r, r, 2 * q, 3 * q);
    cairo_close_path(cr);
}

// `close` is what separates a polygon from a line: it joins the last point back to the first.
void points(cairo_t* cr, const Json& list, bool close, const std::string& where) {
    if (!list.is_array() || list.size() < 2) fail(where, "\"points\" needs at least two [x, y] pairs");
    bool first = true;
    for (const Json& p : list) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            fail(where, "a point is [x, y]");
        if (first)
            cairo_move_to(cr, p[0].get<double>(), p[1].get<double>());
        else
            cairo_line_to(cr, p[0].get<double>(), p[1].get<double>());
        first = false;
    }
    if (close) cairo_close_path(cr);
}

// Builds the path of a shape (text draws itself and returns false).
bool shapePath(cairo_t* cr, const Json& s, const std::string& type, const std::string& where) {
    if (type == "rect") {
        roundedRect(cr, num(s, "x", where, 0), num(s, "y", where, 0), num(s, "width", where),
                    num(s, "height", where), num(s, "radius", where, 0));
    } else if (type == "circle") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, num(s, "cx", where), num(s, "cy", where), num(s, "r", where), 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
    } else if (type == "ellipse") {
        // Adds a unit circle under a stretched matrix. The matrix is restored before the stroke,
        // so the outline keeps an even width, while the path keeps its stretched shape.
        cairo_save(cr);
        cairo_translate(cr, num(s, "cx", where), num(s, "cy", where));
        cairo_scale(cr, num(s, "rx", where), num(s, "ry", where));
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_restore(cr);
    } else if (type == "polygon") {
        points(cr, s.value("points", Json()), true, where);
    } else if (type == "line") {
        points(cr, s.value("points", Json()), false, where);
    } else if (type == "star") {
        const double cx = num(s, "cx", where);
        const double cy = num(s, "cy", where);
        // For a star "points" is a number of tips, unlike the coordinate list of a polygon or
        // line.
        const int n = static_cast<int>(num(s, "points", where, 5));
        if (n < 2 || n > 64) fail(where, "a star has 2 to 64 points");
        const double outer = num(s, "outer", where);
        const double inner = num(s, "inner", where, outer * 0.45);
        // Angle 0 points right and y grows downwards, so taking off a quarter turn puts the first
        // tip at the top when "rotation" is 0.
        const double start = num(s, "rotation", where, 0) * std::numbers::pi / 180 - std::numbers::pi / 2;
        // Tips and notches alternate, giving 2n corners pi/n apart: 5 points make 10 corners at
        // steps of 36 degrees, the even ones on `outer`.
        for (int i = 0; i < 2 * n; ++i) {
            const double r = (i % 2 == 0) ? outer : inner;
            const double a = start + i * std::numbers::pi / n;
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    } else {
        fail(where, "unknown shape \"" + type + "\"");
    }
    return true;
}

// Adds the glyph outlines to the path instead of painting them, so that fill, stroke and alpha
// work for text as for shapes.
void drawText(cairo_t* cr, const Json& s, const std::string& where) {
    const std::string text = s.value("text", std::string());
    const std::string font = s.value("font", std::string("Roboto"));
    const bool bold = s.value("bold", true);
    cairo_select_font_face(cr, font.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, num(s, "size", where, 16));
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const std::string align = s.value("align", std::string("center"));
    double x = num(s, "x", where);
    // Moves the start of the text by its advance width: with an advance of 40 and x = 100, centre
    // starts at 80 and right at 60.
    if (align == "center")
        x -= ext.x_advance / 2;
    else if (align == "right")
        x -= ext.x_advance;
    else if (align != "left")
        fail(where, "\"align\" is left, center or right");
    // y is the middle of the label's ink.
    const double y = num(s, "y", where) - (ext.y_bearing + ext.height / 2);
    // cairo places text by its baseline, and y_bearing is negative for ink above it. With a
    // bearing of -12 and a height of 12 the baseline lands 6 below the given y, so the ink reaches
    // 6 to either side.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
}

}  // namespace

Rgba parseColor(const std::string& text, const std::string& where) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        fail(where, "colour \"" + text + "\" is not #RRGGBB[AA]");
    // Reads the two digits at `i` as 0..1: "80" gives 8 * 16 + 0 = 128, then about 0.502. The
    // length check above guarantees that both digits exist.
    auto hex = [&](std::size_t i) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                fail(where, "colour \"" + text + "\" is not #RRGGBB[AA]");
        }
        return v / 255.0;
    };
    Rgba c{hex(1), hex(3), hex(5), 1};
    if (text.size() == 9) c.a = hex(7);
    return c;
}

Picture::Picture(const nlohmann::json& spec, std::string where) : spec_(spec), where_(std::move(where)) {
    if (!spec_.is_object()) fail(where_, "a picture is an object");
    width_ = num(spec_, "width", where_);
    height_ = num(spec_, "height", where_);
    // Written as !(x > 0) so that NaN would be refused too.
    if (!(width_ > 0) || !(height_ > 0) || width_ > 4096 || height_ > 4096)
        fail(where_, "size outside 0..4096");
    const auto shapes = spec_.find("shapes");
    if (shapes == spec_.end() || !shapes->is_array()) fail(where_, "\"shapes\" is a list");
}

// Rounds to the nearest pixel but never below 1, so a tiny scale still gives a surface that can be
// drawn on: 10 units at 0.26 give 3 pixels, at 0.01 they give 1.
int Picture::pixelWidth(double scale) const {
    return std::max(1, static_cast<int>(std::lround(width_ * scale)));
}

int Picture::pixelHeight(double scale) const {
    return std::max(1, static_cast<int>(std::lround(height_ * scale)));
}

Pixels Picture::render(double scale) const {
    const int w = pixelWidth(scale);
    const int h = pixelHeight(scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // Uses the rounded pixel size rather than `scale`, so the picture fills the surface exactly:
    // 10 units on 3 pixels scale by 0.3, not 0.26. The two axes may differ slightly.
    cairo_scale(cr, w / width_, h / height_);
    try {
        std::size_t index = 0;
        for (const Json& s : spec_["shapes"]) {
            const std::string where = where_ + " shape " + std::to_string(index++);
            if (!s.is_object() || !s.contains("type") || !s["type"].is_string())
                fail(where, "a shape needs a \"type\"");
            const std::string type = s["type"].get<std::string>();
            // The fill and stroke below preserve the path, so without this a shape would also
            // contain the outlines of those before it.
            cairo_new_path(cr);
            if (type == "text")
                drawText(cr, s, where);
            else
                shapePath(cr, s, type, where);
            const double alpha = num(s, "alpha", where, 1);
            // Fill and stroke are drawn opaque to each other in a group, and the alpha is applied
            // once to the result. Applied to each separately, it would let the fill show through
            // the inner half of the stroke.
            cairo_push_group(cr);
            if (s.contains("fill")) {
                setSource(cr, s["fill"], where);
                cairo_fill_preserve(cr);
            }
            if (s.contains("stroke")) {
                setSource(cr, s["stroke"], where);
                cairo_set_line_width(cr, num(s, "lineWidth", where, 2));
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke_preserve(cr);
            }
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    } catch (...) {
        // The cairo handles are plain C pointers with no destructor, so they are released here
        // before the error travels on.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_destroy(cr);
    // Pending drawing must be completed before the pixel memory is read directly.
    cairo_surface_flush(surface);

    Pixels out{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which cairo may make longer than w * 4 bytes; the output
        // has no such padding.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];  // premultiplied ARGB in native order
            const uint32_t a = p >> 24;
            uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. Alpha 0 holds no colour and would divide by zero, so it gives 0.
            auto un = [a](uint32_t c) {
                return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            o[0] = un((p >> 16) & 0xFF);
            o[1] = un((p >> 8) & 0xFF);
            o[2] = un(p & 0xFF);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace velloran::content
