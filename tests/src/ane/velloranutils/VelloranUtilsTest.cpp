/*
 * Exercises the device utilities with and without a native side behind them. Tests install a
 * desktop native side under the extension id, and the shared utilities object then passes its
 * queries on to it. The device id is kept in storage, so dropping the shared object stands for a
 * new run of the app, while swapping the storage stands for a new install. Both the shared object
 * and the installed extensions are static, so they are cleared before and after each test.
 */
#include "ane/velloranutils/VelloranUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ane/velloranutils/VelloranUtilsLogEvent.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/io/Storage.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

class VelloranUtilsTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        VelloranUtils::resetInstance();
        pf::ext::ExtensionContext::uninstallAll();
    }
    void TearDown() override {
        VelloranUtils::resetInstance();
        pf::ext::ExtensionContext::uninstallAll();
        CoreServicesTest::TearDown();
    }
    // The desktop native side over the test's storage, optionally with an id chosen for the run.
    static void installDesktop(std::optional<std::string> chosen = std::nullopt) {
        // The id is captured by value, so the factory stays valid after this function has
        // returned.
        pf::ext::ExtensionContext::install(VelloranUtils::EXTENSION_ID, [chosen] {
            return std::make_shared<pf::ext::DesktopDeviceUtils>(pf::ext::DesktopDeviceUtils::Definition{
                .storage = nullptr, .deviceId = chosen, .device = "Desktop test"});
        });
    }
};

TEST_F(VelloranUtilsTest, WithoutANativeSideEveryQueryAnswersNothing) {
    EXPECT_FALSE(VelloranUtils::isSupported());
    // With nothing installed the call still gives a usable object, whose queries return nullopt or
    // false.
    std::shared_ptr<VelloranUtils> utils = VelloranUtils::getInstance();
    EXPECT_EQ(utils->getDevice(), std::nullopt);
    EXPECT_EQ(utils->getDeviceId(), std::nullopt);
    EXPECT_EQ(utils->getAdvertisingId(), std::nullopt);
    EXPECT_FALSE(utils->isAdvertisingEnabled());
    EXPECT_EQ(utils->getPlatformPrefix(), std::nullopt);
    // Not held: the next call tries to open the extension again.
    installDesktop();
    // The test still holds the first object, so a different pointer proves that a new one was
    // made; the line below shows that this one is kept.
    EXPECT_NE(VelloranUtils::getInstance(), utils);
    EXPECT_EQ(VelloranUtils::getInstance(), VelloranUtils::getInstance());
    EXPECT_THROW(VelloranUtils(), std::logic_error);
}

TEST_F(VelloranUtilsTest, DesktopGuestIdIsMadeOnceAndKeptAcrossRuns) {
    installDesktop();
    const std::string first = VelloranUtils::getInstance()->getGuestId();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(first.rfind("desktop_", 0), 0u) << first;
    // The prefix has 8 characters and a UUID in text form 36, which makes 44.
    EXPECT_EQ(first.size(), std::string("desktop_").size() + 36);
    EXPECT_EQ(VelloranUtils::getInstance()->getDevice(), "Desktop test");
    EXPECT_FALSE(VelloranUtils::getInstance()->isAdvertisingEnabled());
    EXPECT_EQ(VelloranUtils::getInstance()->getAdvertisingId(), std::nullopt);

    VelloranUtils::resetInstance();  // the next run of the app
    EXPECT_EQ(VelloranUtils::getInstance()->getGuestId(), first);

    // Another install (fresh storage) is another guest.
    TempDir otherInstall;
    pf::io::Storage::setInstance(std::make_shared<pf::io::Storage>(otherInstall.path()));
    // The new storage is set before the reset, so the next object starts from the empty directory.
    VelloranUtils::resetInstance();
    EXPECT_NE(VelloranUtils::getInstance()->getGuestId(), first);
}

TEST_F(VelloranUtilsTest, ChosenIdReplacesTheStoredOneAndAMalformedStoreIsRemade) {
    installDesktop("guest-2");
    EXPECT_EQ(VelloranUtils::getInstance()->getGuestId(), "desktop_guest-2");
    // A chosen id is used as given and is not written to storage.
    EXPECT_FALSE(pf::io::Storage::instance().exists(pf::ext::DesktopDeviceUtils::DEVICE_ID_FILE));

    // One value has the wrong form and the other is far too long; both must be replaced by a new
    // id.
    for (const std::string& stored : {std::string("not-a-uuid"), std::string(100000, 'a')}) {
        ASSERT_TRUE(
            pf::io::Storage::instance().writeAll(pf::ext::DesktopDeviceUtils::DEVICE_ID_FILE, stored));
        // On the first pass the factory with the chosen id is still installed and would hide the
        // stored value, so it is replaced by one without an id.
        pf::ext::ExtensionContext::uninstallAll();
        installDesktop();
        VelloranUtils::resetInstance();
        const std::optional<std::string> id = VelloranUtils::getInstance()->getDeviceId();
        ASSERT_TRUE(id);
        EXPECT_EQ(id->size(), 36u);
        // The new id is written back over the malformed one, so later runs will find it.
        EXPECT_EQ(pf::io::Storage::instance().readAll(pf::ext::DesktopDeviceUtils::DEVICE_ID_FILE).value(),
                  *id);
    }
}

// Lengths 1 and 64 are the accepted ends of the range, 0 and 65 the first refused. Spaces and path
// or query characters are refused at any length.
TEST_F(VelloranUtilsTest, DeviceIdFromTheCommandLineIsBounded) {
    using pf::ext::DesktopDeviceUtils;
    EXPECT_TRUE(DesktopDeviceUtils::isValidDeviceId("a"));
    EXPECT_TRUE(DesktopDeviceUtils::isValidDeviceId(std::string(64, 'x')));
    EXPECT_FALSE(DesktopDeviceUtils::isValidDeviceId(""));
    EXPECT_FALSE(DesktopDeviceUtils::isValidDeviceId(std::string(65, 'x')));
    EXPECT_FALSE(DesktopDeviceUtils::isValidDeviceId("a b"));
    EXPECT_FALSE(DesktopDeviceUtils::isValidDeviceId("../x&y=1"));
}

TEST_F(VelloranUtilsTest, NativeLogLinesAreForwardedOnlyWhileLoggingIsOn) {
    installDesktop();
    std::shared_ptr<VelloranUtils> utils = VelloranUtils::getInstance();
    std::vector<std::string> lines;
    utils->addEventListener(VelloranUtilsLogEvent::LOG, [&](pf::core::Event& event) {
        // The cast relies on the listener being registered for LOG events only.
        lines.push_back(static_cast<VelloranUtilsLogEvent&>(event).getMessage());
    });
    ASSERT_TRUE(pf::io::Storage::instance().writeAll(pf::ext::DesktopDeviceUtils::DEVICE_ID_FILE, "bad"));
    (void)utils->getDeviceId();  // the native side reports the malformed store: logging is off
    EXPECT_TRUE(lines.empty());
    utils->setLogEnabled(true);
    utils->log("hello");
    // The exact match shows that the line reported while logging was off is dropped, not held back
    // and delivered later.
    EXPECT_EQ(lines, std::vector<std::string>{"hello"});
}

}  // namespace
}  // namespace velloran::test
