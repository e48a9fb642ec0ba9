#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ButtonGroup.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/TextRenderer.h"

namespace pf::ui {

// One button of an alert: its label and what a tap on it does before the alert closes.
struct AlertButton {
    std::string label;
    std::function<void()> triggered;
};

// A message in a panel with a title and a row of buttons (kind "Alert"), shown as a pop-up. The
// buttons stand in the order given; a tap runs that button's callback, then onClose (with the
// button's index), then the alert removes itself from the pop-ups and is disposed. Code may remove
// it earlier through the pop-up manager; closing twice does nothing.
//
// Parts carry the kit's own style names: the header (kind "Header"), the message (kind
// "TextRenderer") and the button group (kind "ButtonGroup"), whose buttons come from the group's
// factory; an alert's buttonGroupFactory (which the theme may set through the alert factory) makes
// that group.
class Alert : public Panel {
public:
    static inline const std::string kDefaultChildStyleNameHeader = "pf-alert-header";
    static inline const std::string kDefaultChildStyleNameMessage = "pf-alert-message";
    static inline const std::string kDefaultChildStyleNameButtonGroup = "pf-alert-button-group";

    Alert();
    static std::shared_ptr<Alert> create() { return std::make_shared<Alert>(); }
    std::string_view styleKind() const override { return "Alert"; }

    // Makes an alert through the alert factory and adds it as a pop-up.
    static std::shared_ptr<Alert> show(const std::string& message, const std::string& title = {},
                                       std::vector<AlertButton> buttons = {}, bool isModal = true,
                                       bool isCentered = true,
                                       PopUpManager::OverlayFactory customOverlayFactory = {});
    // Makes every alert that show() shows (Alert::create by default); null restores the default.
    static void setAlertFactory(std::function<std::shared_ptr<Alert>()> factory);

    const std::string& message() const { return messageRenderer_->text(); }
    void setMessage(std::string message);
    TextRenderer& messageRenderer() { return *messageRenderer_; }
    void setButtons(std::vector<AlertButton> buttons);
    const std::vector<AlertButton>& buttonsData() const { return buttons_; }

    std::function<std::shared_ptr<ButtonGroup>()> buttonGroupFactory;
    // Null until the alert first validates.
    const std::shared_ptr<ButtonGroup>& buttonGroup() const { return group_; }

    // Removes it from the pop-ups (or its parent) and disposes it; does nothing the second time.
    void close();
    pf::core::Signal<int> onClose;

protected:
    void draw() override;
    const std::string& headerStyleName() const override { return kDefaultChildStyleNameHeader; }

private:
    void syncGroup();

    std::shared_ptr<TextRenderer> messageRenderer_;
    std::shared_ptr<ButtonGroup> group_;
    std::vector<AlertButton> buttons_;
    bool closed_ = false;
};

}  // namespace pf::ui
