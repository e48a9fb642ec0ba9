#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/JsonValue.h"
#include "network/NetworkError.h"
#include "platform/core/Signal.h"

namespace velloran {

// POST /v2/mergeAccounts: asks the server to move a guest's coins to a social-network account. A
// plain call, not fatal, error id 2012; the answer object is dispatched on `completed` (merged
// when its "status" is "OK"). On failure the call's error report comes first, then the error
// callback.
//
// Made with std::make_shared; it keeps itself alive while its call is on its way, so the caller
// need not hold it.
class MergeAccountsRequest : public std::enable_shared_from_this<MergeAccountsRequest> {
public:
    using ErrorCallback = std::function<void(const NetworkError& error)>;

    // serverUrl: the server base URL, without a trailing "/".
    explicit MergeAccountsRequest(std::string serverUrl);

    void load(const std::string& facebookId, const std::string& guestId, const std::string& tokenForBusiness,
              ErrorCallback errorCallback);

    // True when the answer says the accounts were merged.
    static bool isMerged(const pf::json::Value& answer);

    pf::core::Signal<const pf::json::Value&> completed;

private:
    std::string serverUrl_;
};

}  // namespace velloran
