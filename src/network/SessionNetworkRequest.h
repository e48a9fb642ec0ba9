#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "network/NetworkRequest.h"
#include "platform/core/Random.h"

namespace velloran {

// A session call: a POST to ClientConfig::serverUrl + "/" + path whose parameters travel as one
// enciphered JSON text. Every attempt draws a fresh message key k (eight decimal digits); the
// content is DES-ECB (PKCS#5) under the ASCII digits of k, in base64, and k travels masked with
// the player's session number S as msg_id = masked(k + S). The body holds only player_id, msg_id
// and content.
//
// The plain content carries the call's fields, the common parameters, requestId (a masked
// server time), playerId and noCache (the local time). None of the key material, the session
// number or the masked fields reaches the debug log.
class SessionNetworkRequest : public NetworkRequest {
public:
    static constexpr int32_t MIN_MESSAGE_KEY = 10000000;
    static constexpr int32_t MAX_MESSAGE_KEY = 99999999;

    SessionNetworkRequest(std::string path, pf::json::Value fields = pf::json::Value::object(),
                          int64_t timeout = DEFAULT_TIMEOUT, int retryTimes = DEFAULT_RETRY_TIMES);

    // The three form fields of one attempt.
    pf::json::Value createRequestData() override;

    const std::string& path() const { return path_; }
    // The plain content of the last attempt (tests).
    const pf::json::Value& lastContent() const { return lastContent_; }

    // Where message keys come from: a non-deterministic source unless replaced (tests only).
    static void setKeySource(std::shared_ptr<pf::core::Random> source);

protected:
    pf::json::Value loggedVariables() const override;
    // The reply without its masked-number texts (balances and check values).
    std::string loggedReply(const std::string& body, const pf::json::Value& reply) const override;

private:
    std::string path_;
    pf::json::Value lastContent_;
};

}  // namespace velloran
