/*
 * Sends an account merge as a plain POST and dispatches the answer whatever its status, so
 * listeners use isMerged to tell a merge from a refusal.
 */
#include "network/requests/MergeAccountsRequest.h"

#include <utility>

#include "error/ErrorIds.h"
#include "network/RequestLoader.h"

namespace velloran {

MergeAccountsRequest::MergeAccountsRequest(std::string serverUrl) : serverUrl_(std::move(serverUrl)) {}

void MergeAccountsRequest::load(const std::string& facebookId, const std::string& guestId,
                                const std::string& tokenForBusiness, ErrorCallback errorCallback) {
    // Needs an object already owned by a shared_ptr; otherwise shared_from_this throws. Both
    // callbacks hold self, which keeps the signal alive until they are released.
    std::shared_ptr<MergeAccountsRequest> self = shared_from_this();
    RequestLoader::POST(
        serverUrl_ + "/v2/mergeAccounts",
        [self](const pf::json::Value& answer) { self->completed.dispatch(answer); }, false,
        ErrorIds::NR_MERGE_ACCOUNTS,
        pf::json::Value{
            {"facebookId", facebookId}, {"guestId", guestId}, {"token_for_business", tokenForBusiness}},
        [self, errorCallback](const NetworkError& error) {
            // The caller may pass an empty callback, and calling an empty std::function would
            // throw.
            if (errorCallback) errorCallback(error);
        });
}

// Only the exact text "OK" counts: a missing status, another type or "ok" gives false.
bool MergeAccountsRequest::isMerged(const pf::json::Value& answer) {
    if (!answer.is_object()) return false;
    const auto status = answer.find("status");
    return status != answer.end() && status->is_string() && status->get<std::string>() == "OK";
}

}  // namespace velloran
