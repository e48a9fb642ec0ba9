#include "config/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "tests/support/DeepJson.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempDir.h"

namespace velloran {
namespace {

namespace fs = std::filesystem;

constexpr ServerEnvironment kAll[] = {ServerEnvironment::Prod, ServerEnvironment::ProdB,
                                      ServerEnvironment::Dev, ServerEnvironment::Local,
                                      ServerEnvironment::Review};

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Settings files in a temporary folder and a made-up process environment.
class DeploymentSettingsTest : public test::ProcessStateTest {
protected:
    fs::path file(const std::string& relative, const std::string& text) {
        fs::path p = dir.path() / relative;
        writeFile(p, text);
        return p;
    }
    DeploymentSettings::EnvLookup lookup() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
    }

    test::TempDir dir;
    std::map<std::string, std::string> env;
};

TEST_F(DeploymentSettingsTest, DefaultsPointEverythingAtLoopbackWithoutSecrets) {
    const DeploymentSettings s;
    EXPECT_EQ(s.origin(), "built-in defaults");
    EXPECT_EQ(s.environmentServerUrl(), "http://127.0.0.1:8640");
    EXPECT_EQ(s.logServiceUrl(), "http://127.0.0.1:8640");
    EXPECT_EQ(s.socialGraphUrl(), "http://127.0.0.1:8640");
    for (ServerEnvironment e : kAll) {
        EXPECT_EQ(s.serverUrl(e), "http://127.0.0.1:8640") << DeploymentSettings::environmentKey(e);
        EXPECT_EQ(s.socialAppId(e), "");
    }
    EXPECT_EQ(s.logCustomerToken(), "");
    EXPECT_EQ(s.attributionAppToken(), "");
    EXPECT_EQ(s.gameDefinitionKey(), "");
}

TEST_F(DeploymentSettingsTest, FileGivesEveryValueAndKeepsUnknownMembers) {
    const fs::path p = file("s.json", R"({
        "environmentServerUrl": "https://127.0.0.1:9000/",
        "serverUrls": {"prod": "https://127.0.0.1:9001", "prodb": "https://127.0.0.1:9002",
                       "dev": "https://127.0.0.1:9003", "local": "http://127.0.0.1:3000",
                       "review": "https://127.0.0.1:9005"},
        "logServiceUrl": "http://127.0.0.1:9100//",
        "socialGraphUrl": "http://127.0.0.1:9200/",
        "logCustomerToken": "11111111-2222-3333-4444-555555555555",
        "attributionAppToken": "abcdef123456",
        "socialAppIds": {"production": "111", "development": "222", "review": "333"},
        "gameDefinitionKey": "NTY0NTRjNGM0ZjUyNDE0ZQ==",
        "supportMail": "support@example.invalid"
    })");
    auto loaded = DeploymentSettings::fromFile(p);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const DeploymentSettings& s = *loaded;
    EXPECT_EQ(s.origin(), p.string());
    EXPECT_EQ(s.environmentServerUrl(), "https://127.0.0.1:9000");
    EXPECT_EQ(s.serverUrl(ServerEnvironment::Prod), "https://127.0.0.1:9001");
    EXPECT_EQ(s.serverUrl(ServerEnvironment::ProdB), "https://127.0.0.1:9002");
    EXPECT_EQ(s.serverUrl(ServerEnvironment::Dev), "https://127.0.0.1:9003");
    EXPECT_EQ(s.serverUrl(ServerEnvironment::Local), "http://127.0.0.1:3000");
    EXPECT_EQ(s.serverUrl(ServerEnvironment::Review), "https://127.0.0.1:9005");
    EXPECT_EQ(s.logServiceUrl(), "http://127.0.0.1:9100");
    EXPECT_EQ(s.socialGraphUrl(), "http://127.0.0.1:9200");
    EXPECT_EQ(s.logCustomerToken(), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(s.attributionAppToken(), "abcdef123456");
    EXPECT_EQ(s.socialAppId(ServerEnvironment::Prod), "111");
    EXPECT_EQ(s.socialAppId(ServerEnvironment::ProdB), "111");
    EXPECT_EQ(s.socialAppId(ServerEnvironment::Dev), "222");
    EXPECT_EQ(s.socialAppId(ServerEnvironment::Local), "222");
    EXPECT_EQ(s.socialAppId(ServerEnvironment::Review), "333");
    EXPECT_EQ(s.gameDefinitionKey(), "NTY0NTRjNGM0ZjUyNDE0ZQ==");
    EXPECT_EQ(s.raw().at("supportMail"), "support@example.invalid");
}

TEST_F(DeploymentSettingsTest, PartialFileKeepsDefaultsAndAsksTheFirstProductionCluster) {
    auto loaded =
        DeploymentSettings::fromJson(R"({"serverUrls": {"prod": "http://127.0.0.1:7000"}})", "partial");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->environmentServerUrl(), "http://127.0.0.1:7000");
    EXPECT_EQ(loaded->serverUrl(ServerEnvironment::Dev), "http://127.0.0.1:8640");
    EXPECT_EQ(loaded->logServiceUrl(), "http://127.0.0.1:8640");
    EXPECT_EQ(loaded->raw().at("serverUrls").size(), 5U);
}

TEST_F(DeploymentSettingsTest, LoadLooksForTheFileInOrder) {
    const fs::path cli = file("cli.json", R"({"logCustomerToken": "from-cli"})");
    const fs::path named = file("named.json", R"({"logCustomerToken": "from-env"})");
    file("xdg/velloran/settings.json", R"({"logCustomerToken": "from-xdg"})");
    file("home/.config/velloran/settings.json", R"({"logCustomerToken": "from-home"})");
    const std::string xdg = (dir.path() / "xdg").string();
    const std::string home = (dir.path() / "home").string();

    struct Case {
        const char* name;
        std::optional<fs::path> commandLine;
        std::map<std::string, std::string> env;
        const char* token;
    };
    const Case cases[] = {
        {"command line first",
         cli,
         {{"VELLORAN_CONFIG", named.string()}, {"XDG_CONFIG_HOME", xdg}},
         "from-cli"},
        {"then $VELLORAN_CONFIG",
         std::nullopt,
         {{"VELLORAN_CONFIG", named.string()}, {"XDG_CONFIG_HOME", xdg}},
         "from-env"},
        {"then the XDG folder", std::nullopt, {{"XDG_CONFIG_HOME", xdg}, {"HOME", home}}, "from-xdg"},
        {"empty $VELLORAN_CONFIG counts as unset",
         std::nullopt,
         {{"VELLORAN_CONFIG", ""}, {"XDG_CONFIG_HOME", xdg}},
         "from-xdg"},
        {"then ~/.config", std::nullopt, {{"HOME", home}}, "from-home"},
        {"a relative XDG folder is ignored",
         std::nullopt,
         {{"XDG_CONFIG_HOME", "relative"}, {"HOME", home}},
         "from-home"},
        {"no file anywhere gives the defaults",
         std::nullopt,
         {{"HOME", (dir.path() / "nobody").string()}},
         ""},
        {"no home at all gives the defaults", std::nullopt, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env = c.env;
        auto loaded = DeploymentSettings::load(c.commandLine, lookup());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        EXPECT_EQ(loaded->logCustomerToken(), c.token);
    }
}

TEST_F(DeploymentSettingsTest, BadFilesAreClearErrors) {
    struct Case {
        const char* name;
        const char* text;  // null: the file does not exist
        const char* expected;
    };
    const Case cases[] = {
        {"missing", nullptr, "does not exist"},
        {"not JSON", "{\"logServiceUrl\": ", "is not valid JSON (error at line 1"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"URL without scheme", R"({"logServiceUrl": "127.0.0.1:8640"})",
         "\"logServiceUrl\" must be an http or https URL"},
        {"URL of another scheme", R"({"serverUrls": {"dev": "ftp://127.0.0.1"}})", "\"serverUrls.dev\""},
        {"picture address without scheme", R"({"socialGraphUrl": "127.0.0.1/pictures"})",
         "\"socialGraphUrl\" must be an http or https URL"},
        {"unknown environment", R"({"serverUrls": {"staging": "http://127.0.0.1"}})",
         "unknown environment \"staging\""},
        {"token not a text", R"({"logCustomerToken": 42})", "\"logCustomerToken\" must be a text"},
        {"social ids not an object", R"({"socialAppIds": "1"})", "\"socialAppIds\" must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir.path() / (std::string(c.name) + ".json");
        if (c.text != nullptr) writeFile(p, c.text);
        auto loaded = DeploymentSettings::load(p, lookup());
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find(p.string()), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
    }

    env = {{"VELLORAN_CONFIG", (dir.path() / "gone.json").string()}};
    EXPECT_FALSE(DeploymentSettings::load(std::nullopt, lookup()).ok());
    EXPECT_FALSE(DeploymentSettings::fromFile(dir.path()).ok());
}

TEST_F(DeploymentSettingsTest, MembersNestedTooDeepAreAParseError) {
    // An unknown member is kept whole, so its depth is the file's to bound.
    EXPECT_TRUE(DeploymentSettings::fromJson(test::objectNested(pf::json::kMaxDepth), "edge.json").ok());
    for (int depth : {pf::json::kMaxDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        const fs::path p = file("deep.json", test::objectNested(depth));
        auto loaded = DeploymentSettings::load(p, lookup());
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find(p.string() + " is not valid JSON (nested deeper than 64 levels)"),
                  std::string::npos)
            << loaded.error();
    }
}

TEST_F(DeploymentSettingsTest, ErrorsNeverQuoteTheFile) {
    // A broken file must not put its secret into the message that is printed at start.
    for (const char* text :
         {R"({"gameDefinitionKey": "SECRETKEY)", R"({"logCustomerToken": "SECRETTOKEN" "x"})",
          R"({"attributionAppToken": ["SECRETTOKEN"]})",
          R"({"serverUrls": {"dev": "ftp://user:SECRET@127.0.0.1"}})",
          R"({"logServiceUrl": "127.0.0.1?token=SECRET"})"}) {
        auto loaded = DeploymentSettings::fromJson(text, "settings.json");
        ASSERT_FALSE(loaded.ok()) << text;
        EXPECT_EQ(loaded.error().find("SECRET"), std::string::npos) << loaded.error();
    }
}

TEST_F(DeploymentSettingsTest, RedactedCarriesNoTokenOrKey) {
    const fs::path devJson = fs::path(VELLORAN_SOURCE_DIR) / "config/dev.json";
    auto loaded = DeploymentSettings::fromFile(devJson);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    DeploymentSettings s = *loaded;
    ASSERT_FALSE(s.logCustomerToken().empty());
    ASSERT_FALSE(s.attributionAppToken().empty());
    ASSERT_FALSE(s.gameDefinitionKey().empty());

    const std::string text = s.redacted().dump();
    for (const std::string& secret : {s.logCustomerToken(), s.attributionAppToken(), s.gameDefinitionKey()}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(s.redacted().at("logCustomerToken"), "<redacted>");
    // What is not secret stays readable, so a log shows where the app talks to.
    EXPECT_EQ(s.redacted().at("logServiceUrl"), s.logServiceUrl());
    EXPECT_EQ(s.redacted().at("serverUrls").at("dev"), s.serverUrl(ServerEnvironment::Dev));

    // A password in a URL's user information is a secret too; the rest of the URL stays readable.
    auto userInfo = DeploymentSettings::fromJson(
        R"({"logServiceUrl": "http://user:PASSWORD@127.0.0.1:8640/logs",
            "serverUrls": {"dev": "https://PASSWORD@127.0.0.1/", "prod": "http://127.0.0.1/a@b"}})",
        "userinfo");
    ASSERT_TRUE(userInfo.ok()) << userInfo.error();
    EXPECT_EQ(userInfo->logServiceUrl(), "http://user:PASSWORD@127.0.0.1:8640/logs")
        << "the app still uses it";
    const pf::json::Value shown = userInfo->redacted();
    EXPECT_EQ(shown.dump().find("PASSWORD"), std::string::npos) << shown.dump();
    EXPECT_EQ(shown.at("logServiceUrl"), "http://<redacted>@127.0.0.1:8640/logs");
    EXPECT_EQ(shown.at("serverUrls").at("dev"), "https://<redacted>@127.0.0.1/");
    EXPECT_EQ(shown.at("serverUrls").at("prod"), "http://127.0.0.1/a@b") << "an @ in the path is no user";

    auto extra = DeploymentSettings::fromJson(R"({"newService": {"token": "SECRETTOKEN"}})", "extra");
    ASSERT_TRUE(extra.ok());
    EXPECT_EQ(extra->redacted().dump().find("SECRETTOKEN"), std::string::npos);
    EXPECT_EQ(DeploymentSettings().redacted().at("logCustomerToken"), "");
}

TEST_F(DeploymentSettingsTest, CurrentIsTheDefaultsUntilSet) {
    DeploymentSettings::setCurrent(DeploymentSettings());
    EXPECT_EQ(DeploymentSettings::current().logCustomerToken(), "");
    auto loaded = DeploymentSettings::fromJson(R"({"logCustomerToken": "t"})", "x");
    ASSERT_TRUE(loaded.ok());
    DeploymentSettings::setCurrent(*loaded);
    EXPECT_EQ(DeploymentSettings::current().logCustomerToken(), "t");
    DeploymentSettings::setCurrent(DeploymentSettings());
}

}  // namespace
}  // namespace velloran
