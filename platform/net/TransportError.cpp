/*
 * Sorts libcurl result codes into the two transport failure kinds by a fixed list of TLS and
 * certificate codes, without keeping state.
 */
#include "platform/net/TransportError.h"

#include <curl/curl.h>

namespace pf::net {

HttpErrorKind transportErrorKind(int curlCode) {
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return HttpErrorKind::SecurityError;
        default:
            // Any code not listed above lands here, including ones a newer libcurl may add, so a
            // new TLS code must be added to the list to count as a SecurityError.
            return HttpErrorKind::IoError;
    }
}

}  // namespace pf::net
