#pragma once

#include <memory>

#include "ui/ThemedButton.h"

namespace pf::display {
class DisplayObject;
}

namespace velloran {

class ThemedLabel;

// One of the fifteen diamonds of the pick: a toggle button in style "DIAMOND" of 94 x 65 UI units
// at its place in a grid of five columns and three rows, numbered row by row from 0.
class DiamondButton : public ThemedToggleButton {
public:
    static constexpr double WIDTH = 94;
    static constexpr double HEIGHT = 65;
    static constexpr double GAP = 8;

    DiamondButton(int column, int row, double scale);

    int number() const { return row_ * 5 + column_; }
    void addScratch(const std::shared_ptr<pf::display::DisplayObject>& picture);
    // Shows the value with "," grouping.
    void addValueLabel(double value);
    const std::shared_ptr<ThemedLabel>& valueLabel() const { return valueLabel_; }

private:
    int column_;
    int row_;
    double scale_;
    std::shared_ptr<ThemedLabel> valueLabel_;
};

}  // namespace velloran
