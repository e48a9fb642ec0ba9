/*
 * Rewrites a particle document in memory: parse, replace the source variance if one is given,
 * multiply the listed attributes, write it out again. The first bad value ends the work with an
 * error, so a caller never receives a half-scaled document.
 */
#include "components/bigwin/BigWinParticleConfig.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

namespace velloran {

namespace {

using R = pf::core::Result<std::string>;

// Multiplies one attribute in place; false when it is there and not a number.
bool multiply(pugi::xml_attribute attribute, double scale) {
    // pugixml returns an empty handle for a missing element or attribute, so a document without it
    // passes unchanged.
    if (!attribute) return true;
    const char* text = attribute.value();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text must be a finite number: "12px" stops at the p, an empty value consumes
    // nothing, and "inf" or "nan" is refused. A value of 64 at scale 0.5 becomes 32.
    if (end == text || *end != '\0' || !std::isfinite(value)) return false;
    attribute.set_value(value * scale);
    return true;
}

}  // namespace

R BigWinParticleConfig::scaled(std::string_view xml, double scale,
                               std::optional<Point> sourcePositionVariance) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return R::failure(std::string("particle configuration: ") + parsed.description());
    }
    pugi::xml_node root = document.document_element();
    if (sourcePositionVariance) {
        pugi::xml_node variance = root.child("sourcePositionVariance");
        // A document without the element, or without its x or y, gets them here, so the override
        // does not depend on what the document held.
        if (!variance) variance = root.append_child("sourcePositionVariance");
        for (const char* name : {"x", "y"}) {
            if (!variance.attribute(name)) variance.append_attribute(name);
        }
        variance.attribute("x").set_value(sourcePositionVariance->x);
        variance.attribute("y").set_value(sourcePositionVariance->y);
    }
    for (const char* name : SCALED_VALUES) {
        if (!multiply(root.child(name).attribute("value"), scale)) {
            return R::failure(std::string("particle configuration: ") + name + " is not a number");
        }
    }
    if (!multiply(root.child("gravity").attribute("y"), scale)) {
        return R::failure("particle configuration: gravity y is not a number");
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace velloran
