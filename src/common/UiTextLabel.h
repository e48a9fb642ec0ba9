#pragma once

#include <memory>
#include <string>

#include "common/ITextLabel.h"

namespace pf::ui {
class Label;
}

namespace velloran {

// A UI-kit label as the counters see it. The label stays where its owner put it; dispose()
// disposes it (it is no longer drawn) and lets it go.
class UiTextLabel : public ITextLabel {
public:
    explicit UiTextLabel(std::shared_ptr<pf::ui::Label> label);

    void setText(const std::string& text) override;
    void dispose() override;

    // Null after dispose().
    const std::shared_ptr<pf::ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<pf::ui::Label> label_;
};

}  // namespace velloran
