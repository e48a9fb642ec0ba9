#pragma once

#include "platform/net/HttpTypes.h"

namespace pf::net {

// How a failed transfer is reported: TLS and certificate failures are SecurityError, every other
// transport failure (refused, reset, dropped, timed out, bad address) is IoError. `curlCode` is a
// CURLcode; 0 (success) is not a failure and must not be passed.
HttpErrorKind transportErrorKind(int curlCode);

}  // namespace pf::net
