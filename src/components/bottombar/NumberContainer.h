#pragma once

#include <memory>
#include <string>

#include "common/ISettableNumber.h"
#include "platform/display/Sprite.h"

namespace pf::ui {
class HorizontalLayout;
class Label;
class LayoutGroup;
}  // namespace pf::ui

namespace velloran {

class AssetBundleLoader;
class NumberCounter;
class Scale9Asset;
class ThemedLabel;

// The framed digital number field of the bottom bar (WIN and BET): a caption at the left, the
// unlit background digits, and the lit value above them, which can count up. 40 s high on wide
// screens, 48 s on others; the frame is the UI bundle's "export/number_field".
//
// Owned by the bottom bar; destroy() stops its count (the counter reports to the field).
class NumberContainer : public pf::display::Sprite, public ISettableNumber {
public:
    // The loader is not used (the frame comes from the UI asset factory). An empty caption makes a
    // field without one, whose digits are centred.
    NumberContainer(std::shared_ptr<AssetBundleLoader> bundleLoader, double width, double fixedScale,
                    const std::string& caption, const std::string& backgroundText);
    ~NumberContainer() override;

    // Puts a button into the field's right end; the digits then end 12 s left of it.
    void addButton(const std::shared_ptr<pf::display::DisplayObject>& sprite);

    // Passed to the counter; duration in seconds, minShowTime in ms.
    void updateValue(double value, bool count, double duration, double minShowTime = 0);
    void increaseValue(double delta, bool count, double duration, double minShowTime = 0);
    void reset();
    double getValue() const;

    void setValueCallback(double value) override;
    void resetCallback() override;

    void destroy();

    // The frame's size (scaled), whatever the digits need.
    double width() const override { return width_ * scaleX(); }
    double height() const override { return height_ * scaleY(); }
    double frameWidth() const { return width_; }
    double frameHeight() const { return height_; }
    const std::shared_ptr<ThemedLabel>& valueLabel() const { return valueLabel_; }
    const std::shared_ptr<pf::ui::Label>& backgroundLabel() const { return backgroundLabel_; }
    const std::shared_ptr<pf::ui::LayoutGroup>& valueGroup() const { return valueGroup_; }

private:
    double fixedScale_;
    double width_;
    double height_;
    std::shared_ptr<Scale9Asset> frame_;
    std::shared_ptr<pf::ui::HorizontalLayout> layout_;
    std::shared_ptr<pf::ui::LayoutGroup> backgroundGroup_;
    std::shared_ptr<pf::ui::LayoutGroup> valueGroup_;
    std::shared_ptr<pf::ui::Label> backgroundLabel_;
    std::shared_ptr<ThemedLabel> valueLabel_;
    std::unique_ptr<NumberCounter> counter_;
};

}  // namespace velloran
