#pragma once

#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/display/Sprite.h"

namespace pf::ui {
class Label;
class LayoutGroup;
}  // namespace pf::ui

namespace velloran {

// A modal text pop-up for progress messages ("Processing purchase..."). Each show() adds its text
// on a line of its own while the pop-up stays open; close() (also on Signals::closeMessagePopup)
// empties the text and takes the pop-up down. Adding and removing wait for the app to be in the
// foreground. Held by std::shared_ptr; pending work is dropped when it goes.
class MessagePopup : public pf::display::Sprite {
public:
    MessagePopup();
    ~MessagePopup() override;

    void show(const std::string& text);
    void close();

    bool isShown() const;
    // Null until the first show has run.
    const std::shared_ptr<pf::ui::Label>& label() const { return label_; }

private:
    void build();

    std::shared_ptr<pf::ui::LayoutGroup> group_;
    std::shared_ptr<pf::ui::Label> label_;
    pf::core::ScopedConnection closeListener_;
    pf::core::ConnectionSet pending_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
