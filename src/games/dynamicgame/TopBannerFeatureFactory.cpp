/*
 * Builds top-banner features from JSON in one pass over the entries. createFeatures() hands each
 * entry to a Builder, which picks the feature by "type", checks the sizes of its lists and returns
 * null for an entry to leave out. A dropped entry does not stop the ones after it. Messages go
 * through Builder::fault(), to the caller's sink if there is one and otherwise to the debug
 * console.
 */
#include "games/dynamicgame/TopBannerFeatureFactory.h"

#include <optional>

#include "common/DebugConsole.h"
#include "games/common/topbanner/features/BrightnessAnimator.h"
#include "games/common/topbanner/features/DisplayObjectPositionAnimator.h"
#include "games/common/topbanner/features/DisplayObjectRandomAnimator.h"
#include "platform/json/Fields.h"

namespace velloran {

namespace js = pf::json;
using pf::json::Value;

namespace {

// A list member, or null when absent or not a list.
const Value* list(const Value& entry, const char* key) {
    // A value of the wrong type reads the same as a missing one, so it raises no fault and the
    // feature is built as if the list were not there.
    const Value* value = js::find(entry, key);
    return value && value->is_array() ? value : nullptr;
}

// No "positions" object gives nullopt, which is not the same as an area of zeros: {"x": 5, "y": 6}
// gives an area at 5, 6 with width and height 0.
std::optional<FeatureArea> area(const Value& entry) {
    const Value* positions = js::find(entry, "positions");
    if (!positions || !positions->is_object()) {
        return std::nullopt;
    }
    return FeatureArea{.x = js::getNumber(*positions, "x", 0),
                       .y = js::getNumber(*positions, "y", 0),
                       .width = js::getNumber(*positions, "width", 0),
                       .height = js::getNumber(*positions, "height", 0)};
}

// An absent list gives nullopt and an empty one an empty vector, so the features can tell them
// apart. Labels that are not strings are skipped: ["a", 3] gives just "a".
std::optional<std::vector<std::string>> actions(const Value& entry) {
    const Value* value = list(entry, "actions");
    if (!value) {
        return std::nullopt;
    }
    std::vector<std::string> labels;
    for (const Value& label : *value) {
        if (label.is_string()) {
            labels.push_back(label.get<std::string>());
        }
    }
    return labels;
}

// The message of a count past its bound, or empty.
std::string tooMany(const Value* items, std::size_t bound, const std::string& what) {
    // The bound itself is still allowed: with a bound of 100, 100 entries pass and 101 give a
    // message. A null list passes.
    if (items && items->size() > bound) {
        return what + " lists " + std::to_string(items->size()) + " entries, more than " +
               std::to_string(bound);
    }
    return {};
}

// Makes one feature per build() call. build() sets `where_` first, because the private methods put
// it at the front of their messages.
class Builder {
public:
    explicit Builder(const TopBannerFeatureFactory::FaultSink& faults) : faults_(faults) {}

    std::shared_ptr<ITopBannerFeature> build(const Value& entry, std::size_t index) {
        where_ = "top-banner feature " + std::to_string(index);
        const std::string type = js::getString(entry, "type");
        if (type == "BrightnessAnimator") {
            return brightness(entry);
        }
        if (type == "DisplayObjectRandomAnimator") {
            return random(entry);
        }
        if (type == "DisplayObjectPositionAnimator") {
            return position(entry);
        }
        return nullptr;
    }

    void fault(const std::string& message) const {
        if (faults_) {
            faults_(message);
        } else {
            DebugConsole::getInstance().error("TopBannerFeatureFactory: " + message);
        }
    }

private:
    // Takes a message from tooMany(), where empty means within bounds. Otherwise it reports the
    // message and returns true, on which the caller returns null.
    bool refused(const std::string& message) const {
        if (message.empty()) {
            return false;
        }
        fault(message + "; it is left out");
        return true;
    }

    std::shared_ptr<ITopBannerFeature> brightness(const Value& entry) {
        const Value* animations = list(entry, "animations");
        if (refused(tooMany(animations, TopBannerFeatureFactory::MAX_LABELS, where_ + " \"animations\""))) {
            return nullptr;
        }
        std::vector<BrightnessAnimator::Entry> values;
        // The conditional yields a temporary copy of the list, which the loop keeps alive; the
        // size check above therefore also limits what is copied.
        for (const Value& animation : animations ? *animations : Value::array()) {
            const Value* steps = list(animation, "values");
            // One label with too many steps drops the whole feature, including the labels already
            // read.
            if (refused(tooMany(steps, TopBannerFeatureFactory::MAX_STEPS, where_ + " \"values\""))) {
                return nullptr;
            }
            // A missing or zero count becomes 1 round; a negative count is passed on as it is.
            const int32_t rounds = js::getInt32(animation, "rounds", 0);
            BrightnessAnimator::Entry value{.label = js::getString(animation, "action"),
                                            .rounds = rounds != 0 ? rounds : 1};
            for (const Value& step : steps ? *steps : Value::array()) {
                // A step is a pair of duration and alpha. Shorter ones are skipped and further
                // elements ignored, so [0.5, 1, 9] gives duration 0.5 and alpha 1.
                if (step.is_array() && step.size() >= 2) {
                    value.steps.push_back(
                        {.duration = js::asNumber(step[0], 0), .alpha = js::asNumber(step[1], 0)});
                }
            }
            values.push_back(std::move(value));
        }
        return std::make_shared<BrightnessAnimator>(std::move(values), area(entry));
    }

    std::shared_ptr<ITopBannerFeature> random(const Value& entry) {
        DisplayObjectRandomAnimator::Definition d{
            .assetName = js::getString(entry, "resourceName"),
            .minAmountObjects = js::getInt32(entry, "minAmountObjects", 0),
            .maxAmountObjects = js::getInt32(entry, "maxAmountObjects", 0),
            .switchPositionsDuration = js::getNumber(entry, "switchPositionsDuration", 0),
            .switchScalesDuration = js::getNumber(entry, "switchScalesDuration", 0),
            .actions = actions(entry),
            .positions = area(entry)};
        const Value* scales = list(entry, "scales");
        if (refused(tooMany(scales, TopBannerFeatureFactory::MAX_SCALES, where_ + " \"scales\""))) {
            return nullptr;
        }
        // Together the tests ensure 0 <= min <= max <= MAX_OBJECTS. A negative maximum needs no
        // test of its own, since it is below any minimum that passes: 2 to 5 can pass, 5 to 2
        // cannot.
        if (d.maxAmountObjects > DisplayObjectRandomAnimator::MAX_OBJECTS || d.minAmountObjects < 0 ||
            d.minAmountObjects > d.maxAmountObjects) {
            // Called for its report only; the message is never empty, so the result is known.
            refused(where_ + " asks for " + std::to_string(d.minAmountObjects) + " to " +
                    std::to_string(d.maxAmountObjects) + " copies, outside 0 to " +
                    std::to_string(DisplayObjectRandomAnimator::MAX_OBJECTS));
            return nullptr;
        }
        for (const Value& scale : scales ? *scales : Value::array()) {
            d.scales.push_back(js::asNumber(scale, 1));
        }
        return std::make_shared<DisplayObjectRandomAnimator>(std::move(d));
    }

    // Unlike in brightness(), a round count of 0 reaches the feature unchanged.
    std::shared_ptr<ITopBannerFeature> position(const Value& entry) {
        const Value* properties = list(entry, "properties");
        if (refused(tooMany(properties, TopBannerFeatureFactory::MAX_PROPERTY_SETS,
                            where_ + " \"properties\""))) {
            return nullptr;
        }
        DisplayObjectPositionAnimator::Definition d{
            .assetName = js::getString(entry, "resourceName"),
            .switchDuration = js::getNumber(entry, "switchDuration", 0),
            .hideDuration = js::getNumber(entry, "hideDuration", 0),
            .actions = actions(entry),
            .rounds = js::getInt32(entry, "rounds", 0),
            .startDelay = js::getNumber(entry, "startDelay", 0),
            .delay = js::getNumber(entry, "delay", 0)};
        // The property sets are copied as raw JSON and their content is not checked here; without
        // a list the feature gets none.
        if (properties) {
            d.properties.assign(properties->begin(), properties->end());
        }
        return std::make_shared<DisplayObjectPositionAnimator>(std::move(d));
    }

    // A reference to the caller's sink, so a Builder must not outlive the createFeatures() call
    // that made it.
    const TopBannerFeatureFactory::FaultSink& faults_;
    std::string where_;
};

}  // namespace

TopBannerFeatureFactory::Features TopBannerFeatureFactory::createFeatures(const Value* entries,
                                                                          const FaultSink& faults) {
    Features features;
    if (!entries || !entries->is_array()) {
        return features;
    }
    Builder builder(faults);
    // Checked before anything is built: 64 entries are read, while 65 give one fault and an empty
    // result.
    if (entries->size() > MAX_FEATURES) {
        builder.fault("\"topBannerFeatures\" lists " + std::to_string(entries->size()) +
                      " entries, more than " + std::to_string(MAX_FEATURES) + "; none is made");
        return features;
    }
    // The index is the place in the definition, not in the result, so a fault still names the
    // right entry after earlier ones were dropped.
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const Value& entry = (*entries)[i];
        auto feature = builder.build(entry, i);
        if (!feature) {
            continue;
        }
        // Without a parent name the setter is not called and the feature keeps the parent it was
        // built with.
        if (const std::string parent = js::getString(entry, "parent"); !parent.empty()) {
            feature->setParentName(parent);
        }
        features.push_back(std::move(feature));
    }
    return features;
}

}  // namespace velloran
