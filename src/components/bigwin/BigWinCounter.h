#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asset/EmbeddedAsset.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace pf::anim {
class Tween;
}
namespace pf::skel {
class Armature;
class Factory;
}  // namespace pf::skel

namespace velloran {

class AssetBundleLoader;

// The win amount of a celebration, counted up in large digit pictures centred on one x. Each
// character of the grouped text ("1,234,567") is an armature of the embedded digits bundle: a
// comma, or a digit with ten slots of which one shows. Displays are only ever added at the front
// as the text grows, so each keeps its place counted from the right; a changing digit switches
// slots instead of being rebuilt.
//
// The bundle loads from construction on, on the frame clock. A count asked for before it is parsed
// looks again every second and then starts with its full duration. The count is a linear tween of
// the property "amount"; reset() stops it at once and takes the digits away a second later.
// Owned by its BigWinWidget; destruction cancels the count, the retries and the pending reset.
class BigWinCounter : public pf::display::Sprite {
public:
    static constexpr const char* DIGITS_ASSET_NAME = "DIGITS_ASSET_NAME";
    inline static const EmbeddedAsset DigitsAsset{"bundles/digits.vlb"};
    static constexpr const char* DIGITS_ARMATURE = "export/digits/digits";
    static constexpr const char* COMMA_ARMATURE = "export/digits/comma";
    // Advances in reference units (times the scale factor).
    static constexpr double DIGIT_ADVANCE = 60;
    static constexpr double COMMA_ADVANCE = 25;

    static const std::vector<std::string>& slots();

    BigWinCounter(double centerX, double scaleFactor);
    ~BigWinCounter() override;

    // Counts from 0 to winAmount in `duration` seconds (once the bundle is parsed).
    void animateBigWin(double winAmount, double duration);
    // Stops the count; the digits vanish, without fading, one second later.
    void reset();

    double amount() const { return currentValue_; }
    void amount(double value);

    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

    bool parsed() const { return digitFactory_ != nullptr; }
    double centerX() const { return centerX_; }
    double targetValue() const { return targetValue_; }
    // The character displays, left to right.
    const std::vector<std::shared_ptr<pf::skel::Armature>>& digits() const { return digits_; }
    // The laid-out width of the displays, before the counter's own scale.
    double advance() const;
    const std::shared_ptr<pf::anim::Tween>& tween() const { return tween_; }

private:
    void onParsed();
    std::shared_ptr<pf::skel::Armature> makeDisplay(char character) const;
    void setCharacter(pf::skel::Armature& display, char character) const;
    void placeDisplays();
    void clearDigits();
    void stopCount();

    double centerX_;
    double scaleFactor_;
    std::shared_ptr<pf::skel::Factory> digitFactory_;
    double currentValue_ = 0;
    double targetValue_ = 0;
    std::vector<std::shared_ptr<pf::skel::Armature>> digits_;
    std::vector<char> characters_;  // what each display stands for, ',' or a digit
    std::shared_ptr<pf::anim::Tween> tween_;

    pf::core::Signal<> parsedSignal_;
    std::shared_ptr<AssetBundleLoader> loader_;
    pf::anim::DelayedCall retry_;
    pf::anim::DelayedCall pendingReset_;
};

}  // namespace velloran
