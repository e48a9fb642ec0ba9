#include "platform/ext/SocialNetwork.h"

#include <utility>

namespace pf::ext {

namespace {

std::shared_ptr<SocialNetwork>& installed() {
    static std::shared_ptr<SocialNetwork> network;
    return network;
}

}  // namespace

SocialNetwork& SocialNetwork::instance() {
    std::shared_ptr<SocialNetwork>& network = installed();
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

void DesktopSocialNetwork::login(const std::vector<std::string>&, LoginFunction answer) {
    if (answer) answer({.success = false, .userCancelled = false, .error = NOT_AVAILABLE});
}

void DesktopSocialNetwork::fetchDeferredAppLink(LinkFunction answer) {
    if (answer) answer(std::nullopt);
}

void DesktopSocialNetwork::graphRequest(const std::string&, const std::map<std::string, std::string>&,
                                        GraphFunction, GraphErrorFunction failed) {
    if (failed) failed(NOT_AVAILABLE);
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
    ReadyFunction ready = std::exchange(pendingReady_, nullptr);
    if (ready) ready();
}

void FakeSocialNetwork::login(const std::vector<std::string>& readPermissions, LoginFunction answer) {
    loginRequests.push_back(readPermissions);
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
    graphRequests.emplace_back(path, parameters);
    if (graphError) {
        if (failed) failed(*graphError);
        return;
    }
    if (answer) answer(graphBody);
}

}  // namespace pf::ext
