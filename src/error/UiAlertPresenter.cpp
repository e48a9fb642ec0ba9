#include "error/UiAlertPresenter.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "common/DebugConsole.h"
#include "common/SizeConfig.h"
#include "platform/display/Quad.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PopUpManager.h"

namespace velloran {

namespace {

std::shared_ptr<pf::display::DisplayObject> blackStageCover() {
    return pf::display::Quad::create(SizeConfig::STAGE_WIDTH, SizeConfig::STAGE_HEIGHT, 0x000000);
}

}  // namespace

UiAlert::UiAlert(const std::shared_ptr<pf::ui::Alert>& alert) : alert_(alert) {}

void UiAlert::close() {
    if (std::shared_ptr<pf::ui::Alert> alert = alert_.lock()) {
        alert->close();
    }
}

bool UiAlert::isOpen() const {
    const std::shared_ptr<pf::ui::Alert> alert = alert_.lock();
    return alert && pf::ui::PopUpManager::getInstance().isPopUp(alert.get());
}

std::shared_ptr<IAlert> UiAlertPresenter::show(const AlertSpec& spec) {
    // The kit runs a button's own callback before it closes the alert; the actions here must find
    // it closed, so they run from onClose, after an explicit close.
    std::vector<pf::ui::AlertButton> buttons;
    std::vector<std::function<void()>> actions;
    for (const AlertButton& button : spec.buttons) {
        buttons.push_back(pf::ui::AlertButton{button.label, {}});
        actions.push_back(button.action);
    }
    std::shared_ptr<pf::ui::Alert> alert =
        pf::ui::Alert::show(spec.text, spec.title, std::move(buttons), true, true,
                            spec.opaque ? pf::ui::PopUpManager::OverlayFactory(&blackStageCover)
                                        : pf::ui::PopUpManager::OverlayFactory());
    if (pf::ui::PopUpManager::getInstance().isPopUp(alert.get())) {
        DebugConsole::getInstance().info("alert up: " + spec.title + ": " + spec.text);
    } else {
        DebugConsole::getInstance().warn("alert not shown, no stage for pop-ups: " + spec.title);
    }

    alert->setName(spec.title);
    std::weak_ptr<pf::ui::Alert> weak = alert;
    alert->onClose.add([weak, title = spec.title, actions = std::move(actions)](int index) {
        if (std::shared_ptr<pf::ui::Alert> closing = weak.lock()) {
            closing->close();
        }
        DebugConsole::getInstance().info("alert closed: " + title);
        if (index < 0 || static_cast<std::size_t>(index) >= actions.size()) {
            return;
        }
        // A copy: the action may take down whatever holds this listener.
        const std::function<void()> action = actions[static_cast<std::size_t>(index)];
        if (action) {
            action();
        }
    });

    // The buttons exist once the alert has validated; they are found by their labels.
    alert->validate();
    if (const auto& group = alert->buttonGroup()) {
        const auto& made = group->buttons();
        for (std::size_t i = 0; i < made.size() && i < spec.buttons.size(); ++i) {
            made[i]->setName(spec.buttons[i].label);
        }
    }
    return std::make_shared<UiAlert>(alert);
}

}  // namespace velloran
