/*
 * Keeps the process-wide alert presenter and a logging fallback for it, so callers of current()
 * get a presenter even before one is installed.
 */
#include "error/AlertPresenter.h"

#include <utility>

#include "common/DebugConsole.h"

namespace velloran {

namespace {

class LoggedAlert : public IAlert {
public:
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

private:
    bool open_ = true;
};

// Stands in while no UI can draw alerts: the alert is logged and waits for close().
class LoggingPresenter : public IAlertPresenter {
public:
    std::shared_ptr<IAlert> show(const AlertSpec& spec) override {
        DebugConsole::getInstance().warn("alert: " + spec.title + ": " + spec.text);
        return std::make_shared<LoggedAlert>();
    }
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::shared_ptr<IAlertPresenter>& installed() {
    static std::shared_ptr<IAlertPresenter> presenter = std::make_shared<LoggingPresenter>();
    return presenter;
}

}  // namespace

// The reference does not keep the presenter alive; do not hold it across install().
IAlertPresenter& AlertPresenter::current() {
    return *installed();
}

void AlertPresenter::install(std::shared_ptr<IAlertPresenter> presenter) {
    installed() = presenter ? std::move(presenter) : std::make_shared<LoggingPresenter>();
}

}  // namespace velloran
