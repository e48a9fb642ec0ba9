#pragma once

#include <memory>

#include "error/AlertPresenter.h"

namespace pf::ui {
class Alert;
}

namespace velloran {

// An in-app alert drawn by the UI kit: open while the kit's alert is on the pop-up layer.
class UiAlert : public IAlert {
public:
    explicit UiAlert(const std::shared_ptr<pf::ui::Alert>& alert);

    void close() override;
    bool isOpen() const override;

    // The kit's alert, or null once it has closed and gone.
    std::shared_ptr<pf::ui::Alert> alert() const { return alert_.lock(); }

private:
    // The pop-up manager holds the alert while it is up; closing disposes it.
    std::weak_ptr<pf::ui::Alert> alert_;
};

// Shows the error funnel's and the action log's alerts with the UI kit's alert, modal and centred,
// on the kit's pop-up manager (and so on the stage the manager serves). The alert is named after
// its title; the buttons stand in the order given and are named after their labels; a tap closes the alert
// first and then runs the button's action, so that an action may put up the next alert. An opaque alert sits
// on a black rectangle of the full stage size instead of the kit's translucent overlay. The look is the kit's
// default alert style, which the app's theme replaces.
//
// Installed with AlertPresenter::install(std::make_shared<UiAlertPresenter>()) once there is a stage.
class UiAlertPresenter : public IAlertPresenter {
public:
    std::shared_ptr<IAlert> show(const AlertSpec& spec) override;
};

}  // namespace velloran
