/*
 * Builds the three-field body of a session call and the masked views of it that go to the log. For
 * each attempt createRequestData extends the base class's data, turns it into JSON text, enciphers
 * that text under a newly drawn key and sends the key hidden in a sum with the session number. The
 * key source is one object shared by all session requests, while the last plain content is kept
 * per request. The two log methods work on masked copies, so logging does not alter what is sent.
 */
#include "network/SessionNetworkRequest.h"

#include <utility>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/LogRedactor.h"
#include "common/ProtectedNumber.h"
#include "network/SessionPlayer.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Des.h"
#include "platform/core/Clock.h"

namespace velloran {

namespace {

// Returns a reference to the function's static, so setKeySource can replace the source for every
// request at once.
std::shared_ptr<pf::core::Random>& keySource() {
    static std::shared_ptr<pf::core::Random> source = pf::core::Random::nonDeterministic();
    return source;
}

// Masked-number texts among the fields are balances, amounts and check values that combine an
// amount with the session number: none of them is written to the log.
pf::json::Value maskNumberTexts(const pf::json::Value& value) {
    // The type test has to come first, since get_ref needs a value that really is a text.
    if (value.is_string() && ProtectedNumber::looksLikeTextForm(value.get_ref<const std::string&>())) {
        return std::string(LogRedactor::MASK);
    }
    if (value.is_array() || value.is_object()) {
        // Works on a copy, so the caller's value keeps its real numbers. Only the values of an
        // object are masked; its keys stay readable.
        pf::json::Value out = value;
        for (auto it = out.begin(); it != out.end(); ++it) {
            *it = maskNumberTexts(*it);
        }
        return out;
    }
    return value;
}

}  // namespace

// The base class is initialised before path_, so the URL is joined from path before path is moved
// away.
SessionNetworkRequest::SessionNetworkRequest(std::string path, pf::json::Value fields, int64_t timeout,
                                             int retryTimes)
    : NetworkRequest(true, ClientConfig::serverUrl + "/" + path, std::move(fields), timeout, retryTimes),
      path_(std::move(path)) {}

// A null source brings back the non-deterministic one, so keySource() does not hold null after
// this call.
void SessionNetworkRequest::setKeySource(std::shared_ptr<pf::core::Random> source) {
    keySource() = source ? std::move(source) : pf::core::Random::nonDeterministic();
}

pf::json::Value SessionNetworkRequest::loggedVariables() const {
    return LogRedactor::redact(maskNumberTexts(urlVariables()));
}

std::string SessionNetworkRequest::loggedReply(const std::string& /*body*/,
                                               const pf::json::Value& reply) const {
    return pf::json::stringify(maskNumberTexts(reply));
}

pf::json::Value SessionNetworkRequest::createRequestData() {
    pf::json::Value content = NetworkRequest::createRequestData();
    const pf::core::Clock& clock = pf::core::Clock::runtime();
    const auto localMs = static_cast<double>(clock.wallMs());
    // serverTimeDiff is local minus server time: a local time of 5000 with a difference of 200
    // gives 4800.
    content["requestId"] = ProtectedNumber(localMs - ClientConfig::serverTimeDiff).get();
    // Read once, so the id inside the enciphered content and the open player_id agree.
    const std::string playerId = SessionPlayer::id();
    content["playerId"] = playerId;
    content["noCache"] = clock.wallMs();
    lastContent_ = content;
    const std::string plain = pf::json::stringify(content);

    const double sessionNumber = SessionPlayer::sessionNumber();
    // The bounds keep the key at exactly eight digits, the eight bytes of a DES key. With key
    // 12345678 and session number 1000, msg_id masks 12346678.
    const int32_t messageKey = keySource()->intInclusive(MIN_MESSAGE_KEY, MAX_MESSAGE_KEY);
    const std::string key = std::to_string(messageKey);
    pf::core::Result<std::string> cipher = pf::codec::Des::encryptEcb(key, plain);
    if (!cipher) {
        DebugConsole::getInstance().error("SessionNetworkRequest: enciphering failed: " + cipher.error());
    }
    return pf::json::Value{
        {"player_id", playerId},
        {"msg_id", ProtectedNumber(static_cast<double>(messageKey) + sessionNumber).get()},
        {"content", cipher ? pf::codec::Base64::encode(cipher.value()) : std::string()},
    };
}

}  // namespace velloran
