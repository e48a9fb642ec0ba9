#pragma once

#include <memory>

#include "main/Main.h"
#include "platform/ext/SocialNetwork.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {

// The real main controller against the stand-in server, on the desktop's device utils (whose id
// is made at the first start and kept in the test's storage) and a social network nobody is
// logged in to. The server's catalogue holds one game, "noble_hues", which a test registers a
// title for; the fixture takes the title out again at the end.
class RealMainTest : public ServerCallTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What a process starts with: no main controller, no player, no configuration, no boot signal
    // dispatched, no listener on the app's hubs, fresh device utils. SetUp calls it; a test calls
    // it again to start the app a second time over the same storage and server.
    void freshProcessState();

    std::shared_ptr<pf::ext::FakeSocialNetwork> social;
    std::shared_ptr<Main> main;
};

}  // namespace velloran::test
