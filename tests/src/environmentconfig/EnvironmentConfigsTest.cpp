/*
 * Checks how a name is turned into an EnvironmentConfig and which values that config then reports.
 * The fixture parses a small JSON text and installs the result as the current DeploymentSettings
 * before a test body runs, so the expected URLs, app ids and token can be traced back to that
 * text. Log levels and log tags do not appear in it, so they have to follow from the name alone.
 * The loopback test stands outside the fixture and installs default-constructed settings itself.
 */
#include "environmentconfig/EnvironmentConfigs.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "environmentconfig/EnvironmentConfigRequest.h"
#include "tests/support/ProcessState.h"

namespace velloran {
namespace {

class EnvironmentConfigsTest : public test::ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        auto settings = DeploymentSettings::fromJson(R"({
            "serverUrls": {"prod": "http://127.0.0.1:7001", "prodb": "http://127.0.0.1:7002",
                           "dev": "http://127.0.0.1:7003", "local": "http://127.0.0.1:3000",
                           "review": "http://127.0.0.1:7005"},
            "attributionAppToken": "abcdef123456",
            "socialAppIds": {"production": "1001", "development": "1002", "review": "1003"}})",
                                                     "test");
        // A failed assertion returns from SetUp here, so value() is read only after a successful
        // parse, and GoogleTest then skips the test body.
        ASSERT_TRUE(settings) << settings.error();
        DeploymentSettings::setCurrent(settings.value());
    }
};

TEST_F(EnvironmentConfigsTest, NamesSelectTheirSettingsIgnoringCase) {
    struct Case {
        const char* name;
        std::string serverName;
        std::string environment;
        std::string url;
        std::string appId;
        std::string logLevel;
        std::string logTag;
        std::string adjustEnvironment;
        std::string adjustLogLevel;
    };
    // Several names share settings: "TEST" yields the same row as "Dev", with port 7003 and app id
    // 1002. "local" has its own server name and URL but still reports environment "Dev" and takes
    // the development app id 1002.
    const Case cases[] = {
        {"prod", "prod", "Prod", "http://127.0.0.1:7001", "1001", "warn", "MobileProd", "production", "warn"},
        {"PRODB", "prod", "Prod", "http://127.0.0.1:7002", "1001", "warn", "MobileProd", "production",
         "warn"},
        {"Dev", "dev", "Dev", "http://127.0.0.1:7003", "1002", "debug", "MobileTest", "sandbox", "verbose"},
        {"TEST", "dev", "Dev", "http://127.0.0.1:7003", "1002", "debug", "MobileTest", "sandbox", "verbose"},
        {"", "dev", "Dev", "http://127.0.0.1:7003", "1002", "debug", "MobileTest", "sandbox", "verbose"},
        {"local", "local", "Dev", "http://127.0.0.1:3000", "1002", "debug", "MobileTest", "sandbox",
         "verbose"},
        {"Review", "review", "Test", "http://127.0.0.1:7005", "1003", "debug", "MobileTest", "sandbox",
         "verbose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<EnvironmentConfig> config = EnvironmentConfigRequest::configFor(c.name);
        // Has to be fatal because the lines below dereference the pointer; a null config ends the
        // whole test, not just this row.
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->getServerName(), c.serverName);
        EXPECT_EQ(config->getEnvironment(), c.environment);
        EXPECT_EQ(config->getServerUrl(), c.url);
        EXPECT_EQ(config->getAppId(), c.appId);
        EXPECT_EQ(config->getLogLevel(), c.logLevel);
        EXPECT_EQ(config->getLogglyEnvironment(), c.logTag);
        EXPECT_EQ(config->getAdjustAppToken(), "abcdef123456");
        EXPECT_EQ(config->getAdjustEnvironment(), c.adjustEnvironment);
        EXPECT_EQ(config->getAdjustLogLevel(), c.adjustLogLevel);
        EXPECT_FALSE(config->getShowConsole());
        EXPECT_FALSE(config->getShowFPS());
    }
}

TEST_F(EnvironmentConfigsTest, OtherNamesSelectNothing) {
    // Matching ignores case but is otherwise exact: "prod " shows that names are not trimmed,
    // "local2" that a known prefix is not enough, and "production" that a socialAppIds key is not
    // a config name.
    for (const char* name : {"staging", "production", "prod ", "local2"}) {
        EXPECT_EQ(EnvironmentConfigRequest::configFor(name), nullptr) << name;
    }
}

TEST(LocalConfig, ResolvesToLoopbackWithTheBuiltInSettings) {
    DeploymentSettings::setCurrent(DeploymentSettings());
    // Searching backwards from position 0 can match only at the start, so the result is 0 for a
    // URL with this prefix and npos for any other. The port is left open.
    EXPECT_EQ(LocalConfig().getServerUrl().rfind("http://127.0.0.1:", 0), 0u) << LocalConfig().getServerUrl();
}

}  // namespace
}  // namespace velloran
