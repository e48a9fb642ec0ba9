#pragma once

#include <memory>
#include <string>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiTypes.h"

namespace velloran {

class ThemedLabel;

// One themed label inside a box of its own, aligned both ways by a horizontal layout (middle and
// centre unless told otherwise): titles, and the digits of the balance display.
class AlignableLabel : public pf::ui::LayoutGroup {
public:
    explicit AlignableLabel(const std::string& style);
    static std::shared_ptr<AlignableLabel> create(const std::string& style) {
        return std::make_shared<AlignableLabel>(style);
    }

    // Replaces every style name of the inner label by this one.
    void setStyle(const std::string& style);
    void verticalAlign(pf::ui::VerticalAlign align);
    void horizontalAlign(pf::ui::HorizontalAlign align);

    const std::string& text() const;
    // Sets the text, then validates the inner label and the group at once.
    void text(const std::string& value);

    // The inner label (for filters, word wrap and sizes).
    const std::shared_ptr<ThemedLabel>& label() const { return label_; }

    void dispose() override;

private:
    std::shared_ptr<ThemedLabel> label_;
};

}  // namespace velloran
