/*
 * Keeps one process-wide social network and supplies two local implementations that answer by
 * themselves. The desktop one has a login to offer only when it was given an account. Its login()
 * fills the profile that accessToken() and graphRequest() depend on, so it must come first, and
 * logout() takes that away again. The fake records what it is asked and replays the results a test
 * has put in its fields. Callbacks run inside the call that received them, before it returns,
 * except for a held init, which waits for answerInit().
 */
#include "platform/ext/SocialNetwork.h"

#include <utility>

#include "platform/codec/Hmac.h"

namespace pf::ext {

namespace {

// The static inside the function is built on first use, so the slot is ready however early it is
// asked for. Returning a reference lets instance() and setInstance() work on the same pointer.
std::shared_ptr<SocialNetwork>& installed() {
    static std::shared_ptr<SocialNetwork> network;
    return network;
}

}  // namespace

SocialNetwork& SocialNetwork::instance() {
    std::shared_ptr<SocialNetwork>& network = installed();
    // Filled on demand: after setInstance(nullptr) the next call makes a new desktop network with
    // no account and nobody logged in. The slot owns the object, so a reference kept by a caller
    // does not keep it alive across setInstance().
    if (!network) {
        network = std::make_shared<DesktopSocialNetwork>();
    }
    return *network;
}

void SocialNetwork::setInstance(std::shared_ptr<SocialNetwork> network) {
    installed() = std::move(network);
}

void DesktopSocialNetwork::init(const std::string&, ReadyFunction ready, const std::string&) {
    if (ready) ready();
}

std::string DesktopSocialNetwork::businessToken(const std::string& tokenKey, const std::string& userId) {
    // For user "42" the signed text is "token_for_business:42", and the result is "dev1." followed
    // by 64 hex digits.
    return "dev1." + pf::codec::Hmac::sha256Hex(tokenKey, "token_for_business:" + userId);
}

std::optional<SocialNetwork::AccessToken> DesktopSocialNetwork::accessToken() const {
    if (!loggedIn_) return std::nullopt;
    // Both lists are set, the declined one to an empty list, because an unset list means something
    // different to the reader of the token.
    return AccessToken{.grantedPermissions = std::vector<std::string>{"email"},
                       .declinedPermissions = std::vector<std::string>{}};
}

void DesktopSocialNetwork::login(const std::vector<std::string>&, LoginFunction answer) {
    if (!account_) {
        if (answer) answer({.success = false, .userCancelled = false, .error = NOT_AVAILABLE});
        return;
    }
    // Set before the answer runs, so that a callback can already ask for the profile, the token or
    // the graph.
    loggedIn_ = Profile{.userId = account_->userId};
    if (answer) answer({.success = true, .userCancelled = false, .error = ""});
}

void DesktopSocialNetwork::fetchDeferredAppLink(LinkFunction answer) {
    if (answer) answer(std::nullopt);
}

void DesktopSocialNetwork::graphRequest(const std::string& path,
                                        const std::map<std::string, std::string>& parameters,
                                        GraphFunction answer, GraphErrorFunction failed) {
    const auto fields = parameters.find("fields");
    // Only one request is answered: "/me" with exactly the field "token_for_business", after a
    // login. A longer field list that merely contains that name fails too.
    if (!account_ || !loggedIn_ || path != "/me" || fields == parameters.end() ||
        fields->second != "token_for_business") {
        if (failed) failed(NOT_AVAILABLE);
        return;
    }
    // The answer is written by hand: an id of anything but letters, digits, "-" and "_" (which
    // the app's command line never gives) is refused rather than escaped.
    if (loggedIn_->userId.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos) {
        if (failed) failed("the stand-in account's id holds characters it does not answer with");
        return;
    }
    if (answer) {
        answer("{\"id\":\"" + loggedIn_->userId + "\",\"token_for_business\":\"" +
               businessToken(account_->tokenKey, loggedIn_->userId) + "\"}");
    }
}

void FakeSocialNetwork::init(const std::string& id, ReadyFunction ready, const std::string& url) {
    ++initCalls;
    appId = id;
    serverUrl = url;
    if (holdInit) {
        pendingReady_ = std::move(ready);
        return;
    }
    if (ready) ready();
}

void FakeSocialNetwork::answerInit() {
    // The slot is emptied before the callback runs, so a second answerInit() does nothing, and a
    // callback that starts another held init does not have its new callback wiped.
    ReadyFunction ready = std::exchange(pendingReady_, nullptr);
    if (ready) ready();
}

void FakeSocialNetwork::login(const std::vector<std::string>& readPermissions, LoginFunction answer) {
    loginRequests.push_back(readPermissions);
    // A failed login leaves the earlier profile and token as they were.
    if (loginResult.success) {
        currentProfile = loginProfile;
        currentToken = loginToken;
    }
    if (answer) answer(loginResult);
}

void FakeSocialNetwork::logout() {
    ++logoutCalls;
    currentProfile.reset();
    currentToken.reset();
}

void FakeSocialNetwork::graphRequest(const std::string& path,
                                     const std::map<std::string, std::string>& parameters,
                                     GraphFunction answer, GraphErrorFunction failed) {
    // Recorded before the outcome is chosen, so failed requests appear in the list as well.
    graphRequests.emplace_back(path, parameters);
    if (graphError) {
        if (failed) failed(*graphError);
        return;
    }
    if (answer) answer(graphBody);
}

}  // namespace pf::ext
