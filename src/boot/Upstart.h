#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/UpstartStep.h"
#include "platform/core/Connection.h"

namespace velloran {

class ConnectWithFacebookController;
class IMain;
class PlayerEvent;

// The three start parameters that launch arguments, deferred links, the deep-link service and push
// notifications leave for start-up, each optional.
struct StartParameters {
    std::optional<std::string> reward;
    std::optional<std::string> game;
    std::optional<std::string> promoCode;
};

// The boot graph: the 18 named steps of start-up wired over the boot signals (UpstartSignals). Each
// step runs as soon as every signal it requires has been dispatched, whatever order the
// asynchronous work behind them completes in; a step's action runs inside the dispatch that
// completed it, so one dispatch may run several steps in a row. Listener order on a shared signal
// is the step order. After "done" the graph stays wired for the run; reset() rewinds the part of
// it that a reload runs again (login, player load, game load, initAll, the start-up dialogs) while
// the once-only steps stay done.
//
// The graph has no time-outs. Every step that runs writes "Execute <name>" to the debug log, and
// when the app is asked to exit, the steps that never ran are logged with the signals they still
// wait for, so that a start that stalls is never silent.
//
// Built once by the main controller, which supplies the step actions (IMain) and owns the graph
// for the whole run.
class Upstart {
public:
    // Start parameters; see setStartParameters(). startGame and startPromoCode are never cleared;
    // startReward is cleared by the step that requests the gift.
    inline static std::optional<std::string> startGame;
    inline static std::optional<std::string> startReward;
    inline static std::optional<std::string> startPromoCode;

    // Wires the steps, listens to SlotSignals::setStartEvent and last dispatches
    // UpstartSignals::init (the load screen and the bundle loaders start before it returns).
    explicit Upstart(IMain& main);
    ~Upstart();
    Upstart(const Upstart&) = delete;
    Upstart& operator=(const Upstart&) = delete;

    // Before a reload: clears the boot signals that a reload produces anew and re-arms the player
    // load on the next configLoaded.
    void reset();

    // Stores each parameter present and dispatches its request at once, in the order reward
    // (SlotSignals::getReward), game (switchGame), promotion code (updatePromoCode): a running app
    // acts on the request, a starting app on the stored parameter when start-up reaches it.
    static void setStartParameters(const StartParameters& parameters);

    const std::shared_ptr<PlayerEvent>& getStartEvent() const { return startEvent_; }
    ConnectWithFacebookController& getConnectWithFacebookController() {
        return *connectWithFacebookController_;
    }

    // The steps in wiring order (tests, and the log of stalled steps).
    const std::vector<std::unique_ptr<UpstartStep>>& steps() const { return steps_; }
    // One line per step that never ran, with the signals it still waits for; empty when none.
    std::vector<std::string> stalledSteps() const;

    // Tests only: clears the three start parameters.
    static void resetForTests();

private:
    UpstartStep& addStep(const std::string& name);
    void wire();
    void startControllers();
    void showWelcomeScreen();
    void showSplash();
    void logStalledSteps() const;

    IMain& main_;
    std::unique_ptr<ConnectWithFacebookController> connectWithFacebookController_;
    std::vector<std::unique_ptr<UpstartStep>> steps_;
    UpstartStep* loadPlayer_ = nullptr;
    std::shared_ptr<PlayerEvent> startEvent_;
    // initAll runs once per load: set when it runs, cleared by reset().
    bool initAllDone_ = false;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
