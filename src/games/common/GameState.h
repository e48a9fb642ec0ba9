#pragma once

namespace velloran {

// Whether a spin is running and whether auto-spin is on: one record for the whole run, shared by
// every game. The slot machine writes it; the shell, the screen and the action log read it.
class GameState {
public:
    static GameState& getInstance();
    // Test-only: both flags back to false.
    static void resetForTests();

    bool isAutoSpinning = false;
    bool isSpinning = false;
};

}  // namespace velloran
