#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace velloran {

// The five game-server environments a build can be told to use.
enum class ServerEnvironment { Prod, ProdB, Dev, Local, Review };

// The settings of one deployment that the code must not carry: the game-server base URLs of the five
// environments, the server asked which environment to use, the log collection service's base URL
// and customer token, the attribution app token, the social-network application ids and the key of
// enciphered game definitions.
//
// Read once at start from a JSON file (see load()); members missing from the file keep the built-in
// defaults, which point everything at the stand-in server on 127.0.0.1 and hold no secrets. The
// tokens and the key must never be logged: log redacted() instead.
class DeploymentSettings {
public:
    using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

    // The built-in defaults.
    DeploymentSettings();

    // Settings from JSON text; `origin` names the source in error messages.
    static pf::core::Result<DeploymentSettings> fromJson(std::string_view text, const std::string& origin);
    static pf::core::Result<DeploymentSettings> fromFile(const std::filesystem::path& file);

    // The settings file named on the command line, else the one named by $VELLORAN_CONFIG, else
    // $XDG_CONFIG_HOME/velloran/settings.json (~/.config/... when unset) if it exists, else the
    // defaults. A named file that is missing, and any file that cannot be read or is not valid
    // settings, is an error.
    static pf::core::Result<DeploymentSettings> load(
        const std::optional<std::filesystem::path>& commandLineFile,
        const EnvLookup& env = systemEnvironment);
    static std::optional<std::string> systemEnvironment(const std::string& name);

    // The settings of this run: the defaults until the app sets the loaded ones.
    static const DeploymentSettings& current();
    static void setCurrent(DeploymentSettings settings);

    // URLs are without a trailing "/".
    const std::string& environmentServerUrl() const { return environmentServerUrl_; }
    const std::string& serverUrl(ServerEnvironment environment) const;
    const std::string& logServiceUrl() const { return logServiceUrl_; }
    // The social network's graph interface, which serves players' profile pictures at
    // "/<id>/picture" (the leaderboard's pictures); the stand-in server by default.
    const std::string& socialGraphUrl() const { return socialGraphUrl_; }
    const std::string& logCustomerToken() const { return logCustomerToken_; }
    const std::string& attributionAppToken() const { return attributionAppToken_; }
    // One id serves both production clusters, one development and local, one review.
    const std::string& socialAppId(ServerEnvironment environment) const;
    const std::string& gameDefinitionKey() const { return gameDefinitionKey_; }
    // The key under which the desktop's social-network stand-in signs the business tokens it
    // issues (the stand-in server checks them with the same key); development builds only.
    const std::string& socialTokenKey() const { return socialTokenKey_; }
    // The deep-link service: its live and test keys, and the domain of its links.
    const std::string& deepLinkKey() const { return deepLinkKey_; }
    const std::string& deepLinkTestKey() const { return deepLinkTestKey_; }
    const std::string& deepLinkDomain() const { return deepLinkDomain_; }
    // The push service's sender id (the project number of the app's push configuration).
    const std::string& pushSenderId() const { return pushSenderId_; }
    // The attribution service's token of one event ("PURCHASE_STARTED", "PURCHASE",
    // "PURCHASE_CANCELLED", "PURCHASE_FAILED", "PURCHASE_FAILED_VL", "VL_SESSION"); empty when unset.
    std::string attributionEventToken(const std::string& event) const {
        const auto found = attributionEventTokens_.find(event);
        return found == attributionEventTokens_.end() ? std::string() : found->second;
    }
    // The coin store ("store"): the App Store receipt verification service (production and
    // sandbox), the desktop store's receipt signing key (a secret) and the support mail address.
    const std::string& receiptVerificationUrl() const { return receiptVerificationUrl_; }
    const std::string& receiptVerificationSandboxUrl() const { return receiptVerificationSandboxUrl_; }
    const std::string& storeSigningKey() const { return storeSigningKey_; }
    const std::string& supportMail() const { return supportMail_; }

    // The file the settings came from, or "built-in defaults".
    const std::string& origin() const { return origin_; }
    // Every member, the defaults with the file's members laid over them (unknown members included).
    const nlohmann::json& raw() const { return raw_; }
    // raw() with the secrets, every member this class does not know and the user information of
    // URLs replaced by "<redacted>" (an empty secret stays empty, so a log shows that it is unset).
    nlohmann::json redacted() const;

    // The key of an environment under "serverUrls": "prod", "prodb", "dev", "local", "review".
    static std::string_view environmentKey(ServerEnvironment environment);

private:
    pf::core::Status apply(const nlohmann::json& overlay);

    std::string origin_ = "built-in defaults";
    nlohmann::json raw_;
    std::string environmentServerUrl_;
    std::string serverUrls_[5];
    std::string logServiceUrl_;
    std::string socialGraphUrl_;
    std::string logCustomerToken_;
    std::string attributionAppToken_;
    std::string socialAppIds_[3];  // production, development, review
    std::string gameDefinitionKey_;
    std::string socialTokenKey_;
    std::string deepLinkKey_;
    std::string deepLinkTestKey_;
    std::string deepLinkDomain_;
    std::string pushSenderId_;
    std::map<std::string, std::string> attributionEventTokens_;
    std::string receiptVerificationUrl_;
    std::string receiptVerificationSandboxUrl_;
    std::string storeSigningKey_;
    std::string supportMail_;
};

}  // namespace velloran
