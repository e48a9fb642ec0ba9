/*
 * Stores the details of one failed attempt, moving the type text into place.
 */
#include "network/NetworkError.h"

#include <utility>

namespace velloran {

NetworkError::NetworkError(bool timeout, std::string errorType, int id, int status)
    : timeout_(timeout), errorType_(std::move(errorType)), id_(id), status_(status) {}

}  // namespace velloran
