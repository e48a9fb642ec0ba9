#pragma once

#include <gtest/gtest.h>

namespace velloran::test {

// Puts every app-wide singleton, installed seam and hub of the app back to what a fresh process
// starts with, so that no test case sees what an earlier one left behind (the cases of a test
// binary may run in one process, in any order). Every fixture calls it in SetUp and again at the
// end of TearDown, after it has dropped the objects of its own.
//
// The order matters and is the one the fixtures have always used, from the outside in:
// - first the HTTP client, whose cancelled calls still report to the services below;
// - then the seams and controllers that hold app objects (which listen on the hubs or reach the
//   native extensions): the keep-alive before the social network it asks, the device utils before
//   the extensions they wrap, the boot graph before the boot signals it listens on;
// - then the game and player state, the factories and caches of the screen;
// - then the core services (error funnel, remote log, preferences, debug console, instance
//   registry, hub listeners, the player record), which the objects above report to while they go;
// - last the runtime, the storage and the clock, which everything above may still touch.
void resetAll();

// A fixture that starts and ends on a fresh process state; fixtures of their own derive from it
// (or from a fixture that does) and call its SetUp and TearDown.
class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
};

}  // namespace velloran::test
