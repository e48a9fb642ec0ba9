#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velloran {

// One button of an in-app alert: its label and what it does once the alert has closed.
struct AlertButton {
    std::string label{};
    std::function<void()> action{};
};

// What an in-app alert shows. Alerts are modal and centred; an opaque one covers the stage with
// a black rectangle of the full stage size instead of the usual overlay. No buttons: it stays
// until the app ends.
struct AlertSpec {
    std::string title{};
    std::string text{};
    std::vector<AlertButton> buttons{};
    bool opaque = false;
};

// An alert that is up. The presenter closes it before it runs a tapped button's action.
class IAlert {
public:
    virtual ~IAlert() = default;
    // Takes it off the pop-up layer; does nothing when it is gone already.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

// Puts in-app alerts on the screen. The UI layer installs the real one; until then alerts are
// written to the debug log and count as shown.
class IAlertPresenter {
public:
    virtual ~IAlertPresenter() = default;
    virtual std::shared_ptr<IAlert> show(const AlertSpec& spec) = 0;
};

// The presenter in use, process-wide.
class AlertPresenter {
public:
    static IAlertPresenter& current();
    // Null restores the logging presenter.
    static void install(std::shared_ptr<IAlertPresenter> presenter);
};

}  // namespace velloran
