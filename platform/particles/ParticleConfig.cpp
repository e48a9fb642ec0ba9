/*
 * Turns particle XML into a ParticleConfig. parse loads the text and hands the document to
 * fromXml, which finds the root element and pulls each parameter through a Reader. The Reader
 * writes over defaults already in the config and remembers the first malformed number, so fromXml
 * checks for an error once, after all reads. Only then is the particle count clamped and the
 * config returned.
 */
#include "platform/particles/ParticleConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace pf::particles {

namespace {

// Reads the parameters of one root element, remembering the first malformed one.
class Reader {
public:
    explicit Reader(const pugi::xml_node& root) : root_(root) {}

    // The first element found under any of the names (the designer's files differ in the case of
    // a few of them).
    pugi::xml_node find(std::initializer_list<const char*> names) const {
        // The order of the names decides, not the order in the file: when both spellings are
        // present, the first listed is used and the other is ignored.
        for (const char* name : names) {
            if (auto child = root_.child(name)) return child;
        }
        return {};
    }

    void value(std::initializer_list<const char*> names, double& out) {
        attribute(find(names), "value", out);
    }
    void value(std::initializer_list<const char*> names, int& out) {
        // Starting from the current value lets a missing element or a malformed number leave out
        // unchanged, since an int survives the trip through double exactly.
        double v = out;
        attribute(find(names), "value", v);
        // Converting a double outside the range of int is undefined, so it is clamped first. The
        // fraction is dropped towards zero: 2.7 gives 2 and -2.7 gives -2.
        out = static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
    }
    void xy(const char* name, double& x, double& y) {
        const auto node = root_.child(name);
        attribute(node, "x", x);
        attribute(node, "y", y);
    }
    void color(const char* name, ParticleColor& out) {
        const auto node = root_.child(name);
        attribute(node, "red", out.red);
        attribute(node, "green", out.green);
        attribute(node, "blue", out.blue);
        attribute(node, "alpha", out.alpha);
    }

    const std::optional<std::string>& error() const { return error_; }

private:
    // Writes out only when the text is wholly a finite number. A missing node or attribute is no
    // error and leaves the default in place.
    void attribute(const pugi::xml_node& node, const char* attr, double& out) {
        if (!node) return;
        const auto a = node.attribute(attr);
        if (!a) return;
        // from_chars accepts neither leading spaces nor a plus sign, so these are trimmed first: "
        // +1.5 " is read as 1.5.
        std::string_view text = a.value();
        while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        double v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Checking end rejects trailing text such as "12px", where from_chars stops after 12 and
        // reports success. isfinite is needed because from_chars also accepts "inf" and "nan".
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
            // Later errors are dropped, so the message names the first bad attribute in the order
            // fromXml reads them.
            if (!error_) {
                error_ = std::string("particle configuration: ") + node.name() + " has " + attr + "=\"" +
                         a.value() + "\", which is not a number";
            }
            return;
        }
        out = v;
    }

    pugi::xml_node root_;
    std::optional<std::string> error_;
};

}  // namespace

// A negative count becomes 0 without a warning. Calling this again adds no second warning, because
// the count is then already within the limit.
void ParticleConfig::clampCapacity() {
    if (maxParticles < 0) maxParticles = 0;
    if (maxParticles > kMaxParticles) {
        // The message is built before the assignment below so that it shows the count asked for.
        warnings.push_back("particle configuration: maxParticles " + std::to_string(maxParticles) +
                           " is above the limit of " + std::to_string(kMaxParticles) + "; " +
                           std::to_string(kMaxParticles) + " are used");
        maxParticles = kMaxParticles;
    }
}

double ParticleConfig::emissionRate() const {
    // Guards the division and keeps the rate from being negative. With 500 particles and a
    // lifespan of 2 the rate is 250 per second.
    if (maxParticles <= 0 || lifespan <= 0) return 0;
    return maxParticles / lifespan;
}

pf::core::Result<ParticleConfig> ParticleConfig::fromXml(const pugi::xml_node& node) {
    pugi::xml_node root = node;
    // For a document, the search starts at its first child and skips comments, declarations and
    // other nodes that are not elements. A null node ends in the failure below.
    if (node.type() == pugi::node_document) root = node.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) return pf::core::Result<ParticleConfig>::failure("particle configuration: no root element");

    ParticleConfig c;
    Reader r(root);
    int emitterType = 0;
    r.value({"emitterType"}, emitterType);
    // Only 1 selects Radial; a missing element leaves 0, and every other number also falls back to
    // Gravity.
    c.emitterType = emitterType == 1 ? EmitterType::Radial : EmitterType::Gravity;
    r.value({"maxParticles"}, c.maxParticles);
    r.value({"duration"}, c.duration);
    r.xy("sourcePosition", c.sourcePositionX, c.sourcePositionY);
    r.xy("sourcePositionVariance", c.sourcePositionVarianceX, c.sourcePositionVarianceY);
    r.value({"particleLifeSpan", "particleLifespan"}, c.lifespan);
    r.value({"particleLifespanVariance", "particleLifeSpanVariance"}, c.lifespanVariance);
    r.value({"startParticleSize"}, c.startSize);
    r.value({"startParticleSizeVariance"}, c.startSizeVariance);
    r.value({"finishParticleSize"}, c.endSize);
    r.value({"FinishParticleSizeVariance", "finishParticleSizeVariance"}, c.endSizeVariance);
    r.value({"angle"}, c.emitAngle);
    r.value({"angleVariance"}, c.emitAngleVariance);
    r.value({"rotationStart"}, c.startRotation);
    r.value({"rotationStartVariance"}, c.startRotationVariance);
    r.value({"rotationEnd"}, c.endRotation);
    r.value({"rotationEndVariance"}, c.endRotationVariance);
    r.value({"speed"}, c.speed);
    r.value({"speedVariance"}, c.speedVariance);
    r.xy("gravity", c.gravityX, c.gravityY);
    r.value({"radialAcceleration"}, c.radialAcceleration);
    r.value({"radialAccelVariance"}, c.radialAccelerationVariance);
    r.value({"tangentialAcceleration"}, c.tangentialAcceleration);
    r.value({"tangentialAccelVariance"}, c.tangentialAccelerationVariance);
    r.value({"maxRadius"}, c.maxRadius);
    r.value({"maxRadiusVariance"}, c.maxRadiusVariance);
    r.value({"minRadius"}, c.minRadius);
    r.value({"minRadiusVariance"}, c.minRadiusVariance);
    r.value({"rotatePerSecond"}, c.rotatePerSecond);
    r.value({"rotatePerSecondVariance"}, c.rotatePerSecondVariance);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVariance);
    r.color("finishColor", c.endColor);
    r.color("finishColorVariance", c.endColorVariance);
    r.value({"blendFuncSource"}, c.blendFuncSource);
    r.value({"blendFuncDestination"}, c.blendFuncDestination);

    // One bad number rejects the whole configuration, even though the other values were read.
    if (r.error()) return pf::core::Result<ParticleConfig>::failure(*r.error());
    // Clamping here means emissionRate works from the reduced count: 25000 particles over 2
    // seconds emit 5000 per second, not 12500.
    c.clampCapacity();
    return c;
}

pf::core::Result<ParticleConfig> ParticleConfig::parse(std::string_view xml) {
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return pf::core::Result<ParticleConfig>::failure(std::string("particle configuration: ") +
                                                         parsed.description() + " at offset " +
                                                         std::to_string(parsed.offset));
    }
    // doc has to outlive this call, since the Reader's nodes point into it. The result holds only
    // numbers and its own strings, so doc can be destroyed on return.
    return fromXml(doc);
}

}  // namespace pf::particles
