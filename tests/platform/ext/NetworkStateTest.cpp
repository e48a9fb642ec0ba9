/*
 * Checks the replaceable process-wide NetworkState: the desktop default reports wifi, a fake given
 * to setInstance takes its place, and null brings the default back, which TearDown uses to keep a
 * fake out of later tests.
 */
#include "platform/ext/NetworkState.h"

#include <memory>

#include <gtest/gtest.h>

namespace pf::ext {
namespace {

class NetworkStateTest : public ::testing::Test {
protected:
    void TearDown() override { NetworkState::setInstance(nullptr); }
};

TEST_F(NetworkStateTest, DesktopReportsWifiUntilReplaced) {
    EXPECT_TRUE(NetworkState::instance().isConnectedWithWifi());

    auto fake = std::make_shared<FakeNetworkState>(false);
    NetworkState::setInstance(fake);
    EXPECT_FALSE(NetworkState::instance().isConnectedWithWifi());

    NetworkState::setInstance(nullptr);
    EXPECT_TRUE(NetworkState::instance().isConnectedWithWifi());
}

TEST_F(NetworkStateTest, FakeAnnouncesEverySwitchAfterTheValueChanged) {
    auto fake = std::make_shared<FakeNetworkState>(true);
    NetworkState::setInstance(fake);
    std::vector<bool> seen;
    // Reads through instance(), so an announcement made before the change would record true,
    // false, false.
    fake->networkChange.add([&] { seen.push_back(NetworkState::instance().isConnectedWithWifi()); });

    fake->setWifi(false);
    // Repeating a value is announced too.
    fake->setWifi(false);
    fake->setWifi(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace pf::ext
