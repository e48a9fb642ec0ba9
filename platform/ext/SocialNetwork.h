#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf::ext {

// The social network's SDK as the app uses it at login: initialisation, the logged-in profile and
// its access token, login with read permissions, logout, graph requests and the deferred app link
// of an install that came from a link; and the purchase event after each payment.
//
// One process-wide instance (a DesktopSocialNetwork unless replaced); tests install a
// FakeSocialNetwork. Answers arrive through the callbacks, on the app's one thread.
class SocialNetwork {
public:
    struct Profile {
        std::string userId;
    };
    struct AccessToken {
        // Absent lists are told apart from empty ones: the app only trusts a token that has both.
        std::optional<std::vector<std::string>> grantedPermissions;
        std::optional<std::vector<std::string>> declinedPermissions;
    };
    struct LoginResult {
        bool success = false;
        bool userCancelled = false;
        std::string error;
    };
    // The purchase event logged after each payment answer, in the order the SDK takes its values.
    struct Purchase {
        double price = 0;  // NaN when the answer carried no readable price
        std::string kind;  // what was bought: "Coins"
        std::string productId;
        double coins = 0;  // what the purchase added to the balance
        std::string currency;
    };
    using ReadyFunction = std::function<void()>;
    using LoginFunction = std::function<void(const LoginResult& result)>;
    using LinkFunction = std::function<void(const std::optional<std::string>& url)>;
    // The body of the graph's answer (JSON text), or the transport's error text.
    using GraphFunction = std::function<void(const std::string& body)>;
    using GraphErrorFunction = std::function<void(const std::string& error)>;

    virtual ~SocialNetwork() = default;

    virtual void setLogging(bool on) = 0;
    // `ready` runs once the SDK can be asked for a profile.
    virtual void init(const std::string& appId, ReadyFunction ready, const std::string& serverUrl) = 0;
    virtual std::optional<Profile> profile() const = 0;
    virtual std::optional<AccessToken> accessToken() const = 0;
    virtual void login(const std::vector<std::string>& readPermissions, LoginFunction answer) = 0;
    virtual void logout() = 0;
    virtual void fetchDeferredAppLink(LinkFunction answer) = 0;
    virtual void graphRequest(const std::string& path, const std::map<std::string, std::string>& parameters,
                              GraphFunction answer, GraphErrorFunction failed) = 0;
    virtual void logPurchase(const Purchase& purchase) = 0;

    static SocialNetwork& instance();
    // Null brings back the desktop implementation.
    static void setInstance(std::shared_ptr<SocialNetwork> network);
};

// The desktop build has no social network: init answers at once with nobody logged in, there is
// no deferred link, and a login or a graph request fails.
//
// A development build may give it a stand-in account instead (the app's --social-login): a login
// then succeeds as that user, granting "email", and the graph's "/me" answers the user id and a
// business token signed under the deployment's development key (businessToken()), which the
// stand-in server checks before it merges a guest into that account.
class DesktopSocialNetwork : public SocialNetwork {
public:
    static constexpr const char* NOT_AVAILABLE = "the social network is not available on the desktop";

    struct StandInAccount {
        std::string userId;
        std::string tokenKey;
    };

    DesktopSocialNetwork() = default;
    explicit DesktopSocialNetwork(StandInAccount account) : account_(std::move(account)) {}

    // The business token the stand-in issues for a user: "dev1." and the HMAC-SHA256 (hex) of
    // "token_for_business:" + userId under the key.
    static std::string businessToken(const std::string& tokenKey, const std::string& userId);

    void setLogging(bool) override {}
    void init(const std::string& appId, ReadyFunction ready, const std::string& serverUrl) override;
    std::optional<Profile> profile() const override { return loggedIn_; }
    std::optional<AccessToken> accessToken() const override;
    void login(const std::vector<std::string>& readPermissions, LoginFunction answer) override;
    void logout() override { loggedIn_.reset(); }
    void fetchDeferredAppLink(LinkFunction answer) override;
    void graphRequest(const std::string& path, const std::map<std::string, std::string>& parameters,
                      GraphFunction answer, GraphErrorFunction failed) override;
    // No network is told on the desktop.
    void logPurchase(const Purchase&) override {}

private:
    std::optional<StandInAccount> account_;
    std::optional<Profile> loggedIn_;
};

// Scriptable stand-in for tests. init answers at once unless holdInit is set (then
// answerInit() answers); login answers with loginResult and, on success, logs in
// loginProfile; graph requests answer with graphBody. Every call is counted.
class FakeSocialNetwork : public SocialNetwork {
public:
    void setLogging(bool on) override { logging = on; }
    void init(const std::string& appId, ReadyFunction ready, const std::string& serverUrl) override;
    std::optional<Profile> profile() const override { return currentProfile; }
    std::optional<AccessToken> accessToken() const override { return currentToken; }
    void login(const std::vector<std::string>& readPermissions, LoginFunction answer) override;
    void logout() override;
    void fetchDeferredAppLink(LinkFunction answer) override { answer(deferredLink); }
    void graphRequest(const std::string& path, const std::map<std::string, std::string>& parameters,
                      GraphFunction answer, GraphErrorFunction failed) override;
    void logPurchase(const Purchase& purchase) override { purchases.push_back(purchase); }

    void answerInit();

    bool logging = false;
    bool holdInit = false;
    std::optional<Profile> currentProfile;
    std::optional<AccessToken> currentToken;
    std::optional<std::string> deferredLink;
    LoginResult loginResult;
    std::optional<Profile> loginProfile;
    std::optional<AccessToken> loginToken;
    std::string graphBody;
    std::optional<std::string> graphError;  // set: graph requests fail with it

    std::vector<Purchase> purchases;
    int initCalls = 0;
    int logoutCalls = 0;
    std::vector<std::vector<std::string>> loginRequests;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> graphRequests;
    std::string appId;
    std::string serverUrl;

private:
    ReadyFunction pendingReady_;
};

}  // namespace pf::ext
