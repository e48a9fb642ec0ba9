#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

// One named ease curve of reel motion: equal shares of the tween's time, each a quadratic Bezier
// curve from s to e with control value cp. The static registry lives for one reels view: create
// enters a curve and registers it with the frame clock's easings under its name (the first curve of
// a name stays), destroy unregisters every name it entered.
class ReelEase {
public:
    struct Segment {
        double s = 0;   // value at the segment's start
        double cp = 0;  // control value
        double e = 0;   // value at its end
    };

    ReelEase(std::string name, double durationMs, std::vector<Segment> segments);

    // Does nothing when an easing of that name is registered already.
    static void create(const std::string& name, double durationMs, const std::vector<Segment>& segments);
    // Null when the registry holds no curve of that name.
    static std::shared_ptr<ReelEase> byName(const std::string& name);
    static void destroy();
    // The segments of one curve as a definition writes them: a list of records with "s", "cp" and
    // "e". Anything else gives no segments (a linear reel).
    static std::vector<Segment> segmentsFromJson(const pf::json::Value& curve);

    // The tween's fraction of the way for its progress ratio 0..1 (may overshoot).
    double ease(double ratio) const;
    const std::string& name() const { return name_; }
    double durationMs() const { return durationMs_; }
    const std::vector<Segment>& segments() const { return segments_; }

private:
    std::string name_;
    double durationMs_;
    std::vector<Segment> segments_;
};

}  // namespace velloran
