#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf::net {

// Ordered name/value pairs: query and form variables, request and response headers. Order is kept
// and a name may repeat.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

// One HTTP call, filled with designated initialisers:
//   HttpRequest{.method = HttpMethod::Post, .url = base + "/payment", .form = {{"id", "7"}}}
// The query is URL-encoded and appended to the url (after any query the url already has). A POST
// sends `body` when it is set (with `contentType`, or the form type when that is empty), otherwise
// the URL-encoded `form`.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url{};
    HttpFields query{};
    HttpFields form{};
    std::optional<std::string> body{};  // raw bytes; takes precedence over form
    std::string contentType{};          // of body; ignored when body is unset
    HttpFields headers{};               // sent as given; a header named here replaces the default one
    int64_t timeoutMs = 0;              // whole transfer, in ms; 0 = no time-out of its own
    bool followRedirects = false;
    // The most bytes the body of the answer may have (after any inflating). A longer body, or an
    // announced length past it, stops the transfer as an IoError naming the limit, before more of
    // it is held in memory. Every request has one; callers set the bound of what they fetch.
    uint64_t maxBodyBytes = kDefaultMaxBodyBytes;

    static constexpr uint64_t kDefaultMaxBodyBytes = 16u << 20;

    // A POST of JSON text with the Content-Type "application/json".
    static HttpRequest postJson(std::string url, std::string jsonText);
};

struct HttpResponse {
    int status = 0;
    HttpFields headers{};  // of the final response, names as the server wrote them
    std::string body{};    // raw bytes (binary safe), already inflated when the server compressed them
    std::string url{};     // the address that was finally requested (query included)

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

enum class HttpErrorKind {
    IoError,        // the transfer failed: refused, reset, dropped, timed out, unsupported address,
                    // or an answer longer than the request's maxBodyBytes
    SecurityError,  // the TLS handshake or the peer's certificate failed
    HttpStatus,     // a complete response whose status is not 2xx
};

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::IoError;
    int errorId = -1;    // the transport's error number (a CURLcode) for IoError/SecurityError, else -1
    int status = -1;     // the HTTP status for HttpStatus, else -1
    std::string text{};  // readable description; never holds the url (it may carry tokens)
    std::string body{};  // the response body for HttpStatus
    HttpFields headers{};
};

// What a request reports, each optional. For a response: onStatus(status) first, then onComplete
// for 2xx or onError(kind HttpStatus) otherwise. A transport failure gives onError only. Exactly
// one of onComplete/onError runs per request, unless it is cancelled first. onProgress runs while
// the body arrives: bytes so far and the announced total (0 when unknown).
struct HttpCallbacks {
    std::function<void(const HttpResponse&)> onComplete{};
    std::function<void(const HttpError&)> onError{};
    std::function<void(uint64_t bytesLoaded, uint64_t bytesTotal)> onProgress{};
    std::function<void(int status)> onStatus{};
};

// "a=1&b=x%20y": each name and value percent-encoded (everything but A-Z a-z 0-9 - . _ ~).
std::string encodeVariables(const HttpFields& variables);
std::string percentEncode(std::string_view text);

// The url with the encoded query appended ('?' or '&'), before any "#fragment".
std::string appendQuery(const std::string& url, const HttpFields& query);

}  // namespace pf::net
