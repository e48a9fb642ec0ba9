/*
 * Turns lists of Bezier segments into easing functions that tweens look up by name. A definition's
 * JSON becomes segments, create wraps them in a curve held both by a static map and by the
 * function given to Transitions, and ease evaluates that curve for a progress ratio. The map comes
 * into being on the first create and goes in destroy, so byName finds nothing before the one or
 * after the other.
 */
#include "games/common/reels/ReelEase.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/anim/Transitions.h"

namespace velloran {

namespace {

std::unique_ptr<std::map<std::string, std::shared_ptr<ReelEase>>>& registry() {
    static std::unique_ptr<std::map<std::string, std::shared_ptr<ReelEase>>> curves;
    return curves;
}

}  // namespace

ReelEase::ReelEase(std::string name, double durationMs, std::vector<Segment> segments)
    : name_(std::move(name)), durationMs_(durationMs), segments_(std::move(segments)) {}

void ReelEase::create(const std::string& name, double durationMs, const std::vector<Segment>& segments) {
    auto& curves = registry();
    if (!curves) {
        curves = std::make_unique<std::map<std::string, std::shared_ptr<ReelEase>>>();
    }
    // A name Transitions already knows gets no entry in the map either, so byName can return null
    // after create. An empty list is refused because ease would have no segment to index.
    if (pf::anim::Transitions::hasTransition(name) || segments.empty()) {
        return;
    }
    auto curve = std::make_shared<ReelEase>(name, durationMs, segments);
    (*curves)[name] = curve;
    // The easing keeps its own curve, so a tween that resolved it runs on after destroy.
    pf::anim::Transitions::registerTransition(name, [curve](double ratio) { return curve->ease(ratio); });
}

std::shared_ptr<ReelEase> ReelEase::byName(const std::string& name) {
    const auto& curves = registry();
    if (!curves) {
        return nullptr;
    }
    const auto found = curves->find(name);
    return found == curves->end() ? nullptr : found->second;
}

void ReelEase::destroy() {
    auto& curves = registry();
    if (!curves) {
        return;
    }
    for (const auto& [name, curve] : *curves) {
        pf::anim::Transitions::unregisterTransition(name);
    }
    curves.reset();
}

double ReelEase::ease(double ratio) const {
    const auto n = static_cast<double>(segments_.size());
    double whole = std::floor(n * ratio);
    // At ratio 1 the floor gives n, one past the last segment, so the clamp picks n - 1. Ratios
    // outside 0..1 extend the first or last segment's curve.
    whole = std::min(std::max(whole, 0.0), n - 1);
    const Segment& segment = segments_[static_cast<std::size_t>(whole)];
    // Local time within the segment: with four segments and ratio 0.6, whole is 2 and t is (0.6 -
    // 0.5) * 4 = 0.4.
    const double t = (ratio - whole / n) * n;
    // The quadratic Bezier form rearranged around s, so t = 0 gives s and t = 1 gives e. With s =
    // 0, cp = 1, e = 1 and t = 0.5 the result is 0.75.
    return segment.s + t * (2 * (1 - t) * (segment.cp - segment.s) + t * (segment.e - segment.s));
}

std::vector<ReelEase::Segment> ReelEase::segmentsFromJson(const pf::json::Value& curve) {
    // A curve of more segments than this is no easing any definition means.
    constexpr std::size_t kMaxSegments = 256;
    std::vector<Segment> segments;
    if (!curve.is_array() || curve.size() > kMaxSegments) {
        return segments;
    }
    for (const pf::json::Value& record : curve) {
        // One bad record discards the whole list; skipping it would change the time share of the
        // others.
        if (!record.is_object()) {
            return {};
        }
        const auto number = [&record](const char* key) {
            const auto it = record.find(key);
            return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
        };
        segments.push_back({.s = number("s"), .cp = number("cp"), .e = number("e")});
    }
    return segments;
}

}  // namespace velloran
