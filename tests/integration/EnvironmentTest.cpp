/*
 * Runs the environment request against the test server and checks which configuration its answer
 * selects. The fixture's helper starts a request and pumps the loop until a configuration arrives
 * or an alert is shown, so tests set the server's answer first and then read the result. Request
 * and result stay in the fixture, which lets a test go on with the same request after an alert.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "config/DeploymentSettings.h"
#include "environmentconfig/EnvironmentConfigRequest.h"
#include "environmentconfig/EnvironmentConfigs.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

using nlohmann::json;

class EnvironmentTest : public ServerCallTest {
protected:
    std::shared_ptr<EnvironmentConfig> ask() {
        // Clears the previous answer, or the wait below would end at once with a stale
        // configuration.
        chosen.reset();
        request =
            std::make_shared<EnvironmentConfigRequest>(DeploymentSettings::current().environmentServerUrl());
        request->completed.add(
            [this](std::shared_ptr<EnvironmentConfig> config) { chosen = std::move(config); });
        request->load();
        // An alert ends the wait too, so a null result means failure rather than a slow answer.
        pumpUntil([&] { return chosen != nullptr || !alerts->shown.empty(); });
        return chosen;
    }

    std::shared_ptr<EnvironmentConfigRequest> request;
    std::shared_ptr<EnvironmentConfig> chosen;
};

TEST_F(EnvironmentTest, TheServersAnswerChoosesTheEnvironment) {
    server->control("environment", {{"environment", "PRODB"}});
    std::shared_ptr<EnvironmentConfig> config = ask();
    ASSERT_NE(config, nullptr) << log->all();
    EXPECT_NE(dynamic_cast<ProdBConfig*>(config.get()), nullptr);
    EXPECT_EQ(config->getServerUrl(), server->baseUrl()) << "hosts come from the deployment settings";
    EXPECT_TRUE(log->has("DEBUG", "Environment set to: Prod")) << log->all();

    const json asked = server->control("environment")["lastQuery"];
    EXPECT_EQ(asked["version"], kBuild);
    EXPECT_EQ(asked["clientType"], "unknown");

    server->control("environment", {{"environment", "local"}});
    config = ask();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getServerName(), "local");
    // The port is left open: rfind with position 0 gives 0 only when the URL begins with this
    // prefix.
    EXPECT_EQ(config->getServerUrl().rfind("http://127.0.0.1:", 0), 0u);
}

TEST_F(EnvironmentTest, AnUnknownEnvironmentIsAFatalErrorWhoseOkAsksAgain) {
    for (const json& answer : {json("staging"), json(nullptr)}) {
        SCOPED_TRACE(answer.dump());
        // An alert left from the previous round would end the wait in ask() early and spoil the
        // count of one.
        alerts->shown.clear();
        server->control("environment", {{"environment", answer}});
        EXPECT_EQ(ask(), nullptr);
        ASSERT_EQ(alerts->shown.size(), 1u) << log->all();
        EXPECT_NE(alerts->shown[0]->spec.text.find("2002"), std::string::npos) << alerts->shown[0]->spec.text;

        server->control("environment", {{"environment", "dev"}});
        // No new ask() here: OK makes the existing request load again, and its listener fills
        // chosen.
        alerts->press(0, "OK");
        ASSERT_TRUE(pumpUntil([&] { return chosen != nullptr; }));
        EXPECT_EQ(chosen->getServerName(), "dev");
    }
}

}  // namespace
}  // namespace velloran::test
