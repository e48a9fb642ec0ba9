/*
 * Runs HTTP requests side by side on one curl multi handle, driven by repeated calls to poll. send
 * prepares a Transfer and either adds it to the multi handle or queues it as refused; curl's
 * callbacks then only store headers, body and byte counts in it. poll lets curl work, takes
 * finished transfers off the handle and afterwards runs the user callbacks, so these are free to
 * send or cancel. A transfer's cancelled and done flags decide whether anything more is delivered.
 * No lock guards the lists, so send, poll and cancel belong on one thread.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <string_view>

#include "platform/core/CallbackGuard.h"
#include "platform/net/TransportError.h"

namespace pf::net {

// One request on its way: what curl writes into it and what the caller asked for. Owned by the
// client while in flight, by poll() while its outcome is delivered; handles hold it weakly.
struct Transfer {
    HttpClient* owner = nullptr;  // cleared when the client goes away
    CURL* easy = nullptr;         // null once the transfer is off the multi handle
    curl_slist* headerList = nullptr;
    HttpCallbacks callbacks;
    std::string url;
    HttpResponse response;
    // curl writes here for as long as the easy handle lives, so the buffer sits in the Transfer;
    // it starts zeroed, and an empty text means curl left no message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    uint64_t loaded = 0;  // as last seen by curl's progress callback
    uint64_t total = 0;
    // The pair last handed to onProgress, kept so that a poll without news reports nothing.
    uint64_t reportedLoaded = 0;
    uint64_t reportedTotal = 0;
    int refusedCode = CURLE_OK;  // set when the request never reached curl
    uint64_t maxBodyBytes = 0;
    bool followRedirects = false;
    int headerStatus = 0;   // of the response whose headers are arriving
    bool tooLarge = false;  // the body passed maxBodyBytes: the transfer was stopped
    std::string refusedText;
    // Set by cancel() or by the client's destructor; no callback starts once it is true.
    bool cancelled = false;
    // Set just before the final callback, so that inside it the handle is already inactive and
    // cancel() does nothing.
    bool done = false;

    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        // curl keeps only a pointer to this list, so it is freed after the easy handle.
        curl_slist_free_all(headerList);
    }
};

namespace {

CURLM* asMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Made on first use; the slot shares ownership of the client it holds.
std::shared_ptr<HttpClient>& instanceSlot() {
    static std::shared_ptr<HttpClient> slot;
    return slot;
}

// Only "http://" and "https://" (any case) are accepted; the check runs before curl sees the url
// so that no other protocol handler is ever touched.
bool isHttpUrl(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string scheme;
    for (const char c : url.substr(0, colon)) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme == "http" || scheme == "https";
}

// Goes through HttpResponse::header so that request headers are matched by the same rule as reply
// headers.
bool hasHeader(const HttpFields& headers, std::string_view name) {
    HttpResponse probe;
    probe.headers = headers;
    return probe.header(name).has_value();
}

std::string trim(std::string_view text) {
    // The casts matter: isspace is undefined for negative char values, which bytes above 127 can
    // be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Returning anything but the length given makes curl stop the transfer with CURLE_WRITE_ERROR;
// deliverFinished reports it as the limit it is.
size_t stopTooLarge(Transfer& transfer) {
    transfer.tooLarge = true;
    // Swapping with an empty string gives the memory back at once, where clear() would usually
    // keep the capacity until the transfer is destroyed.
    std::string().swap(transfer.response.body);
    return 0;
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap, while adding the two
    // lengths might. With a limit of 10 and 8 bytes held, a chunk of 2 fits exactly and a chunk of
    // 3 stops the transfer.
    if (length > transfer->maxBodyBytes - transfer->response.body.size()) {
        return stopTooLarge(*transfer);
    }
    transfer->response.body.append(data, length);
    return length;
}

int statusOfLine(std::string_view line) {
    // "HTTP/1.1 200 OK", "HTTP/2 404"
    const auto space = line.find(' ');
    int status = 0;
    // For "HTTP/2 404" the space is at 6, so the digits are read from 7 and build 4, 40, 404.
    // Without a space the start is the line's end and the status stays 0, which announcedTooLarge
    // treats as not final.
    const std::size_t from = space == std::string_view::npos ? line.size() : space + 1;
    for (std::size_t i = from;
         i < line.size() && i < from + 3 && std::isdigit(static_cast<unsigned char>(line[i])) != 0; ++i) {
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

// At the end of a final response's headers: an announced length past the limit stops the
// transfer before any of the body is taken. A compressed body is announced at its packed length,
// which says nothing sure of the inflated one: that is checked as it arrives.
bool announcedTooLarge(const Transfer& transfer) {
    const int status = transfer.headerStatus;
    // Interim responses and redirects about to be followed are passed over: their length says
    // nothing about the body the caller will receive.
    if (status < 200 || (transfer.followRedirects && status >= 300 && status < 400)) {
        return false;
    }
    const auto encoding = transfer.response.header("Content-Encoding");
    if (encoding && !encoding->empty() && *encoding != "identity") {
        return false;
    }
    const auto length = transfer.response.header("Content-Length");
    if (!length) {
        return false;
    }
    uint64_t announced = 0;
    const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), announced);
    if (error == std::errc::result_out_of_range) {
        // A length too big for 64 bits is above any limit that maxBodyBytes can hold.
        return true;
    }
    if (error != std::errc() || end != length->data() + length->size()) {
        return false;  // curl refuses a malformed length itself
    }
    return announced > transfer.maxBodyBytes;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new response starts (after an interim 1xx or a followed redirect).
        transfer->response.headers.clear();
        transfer->headerStatus = statusOfLine(line);
    } else if (line == "\r\n" || line == "\n") {
        if (announcedTooLarge(*transfer)) {
            return stopTooLarge(*transfer);
        }
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon only, so "Date: 10:20" gives "Date" and "10:20"; trim also
        // drops the line ending. Repeated headers stay separate entries, in order of arrival.
        transfer->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    // Lines that fit no case are still reported as taken, since any other count would end the
    // transfer.
    return size * count;
}

// Only notes the numbers, because this runs inside curl_multi_perform, where a user callback that
// cancels would remove a handle curl is working on. Negative values become 0, and returning 0 lets
// the transfer go on.
int recordProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->loaded = downloadNow > 0 ? static_cast<uint64_t>(downloadNow) : 0;
    transfer->total = downloadTotal > 0 ? static_cast<uint64_t>(downloadTotal) : 0;
    return 0;
}

void deliverProgress(Transfer& transfer) {
    // Silent until the first byte, then once per change: 500 of 1000 is reported once however
    // often poll runs, and again when it becomes 800 of 1000.
    if (transfer.cancelled || transfer.loaded == 0 ||
        (transfer.loaded == transfer.reportedLoaded && transfer.total == transfer.reportedTotal)) {
        return;
    }
    transfer.reportedLoaded = transfer.loaded;
    transfer.reportedTotal = transfer.total;
    if (transfer.callbacks.onProgress) {
        pf::core::guarded([&] { transfer.callbacks.onProgress(transfer.loaded, transfer.total); });
    }
}

void deliverError(Transfer& transfer, const HttpError& error) {
    if (transfer.cancelled) {
        return;
    }
    // Set whether or not there is an onError, so the handle turns inactive either way.
    transfer.done = true;
    if (transfer.callbacks.onError) {
        pf::core::guarded([&] { transfer.callbacks.onError(error); });
    }
}

HttpError tooLargeError(uint64_t limit) {
    HttpError error;
    error.kind = HttpErrorKind::IoError;
    error.errorId = CURLE_FILESIZE_EXCEEDED;
    error.text = "the answer is longer than the limit of " + std::to_string(limit) + " bytes";
    return error;
}

HttpError transportError(int code, std::string text) {
    HttpError error;
    error.kind = transportErrorKind(code);
    error.errorId = code;
    // curl does not fill the error buffer for every failure; its general text for the code stands
    // in then.
    error.text = text.empty() ? curl_easy_strerror(static_cast<CURLcode>(code)) : std::move(text);
    return error;
}

}  // namespace

RequestHandle::RequestHandle(std::weak_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}

void RequestHandle::cancel() {
    // The local shared pointer keeps the Transfer alive while abort erases it from the client's
    // lists, which may hold the last other reference.
    const auto transfer = transfer_.lock();
    if (!transfer || transfer->cancelled || transfer->done) {
        return;
    }
    transfer->cancelled = true;
    // With the client gone there is nothing left to stop, and its destructor has already freed the
    // curl handle.
    if (transfer->owner != nullptr) {
        transfer->owner->abort(*transfer);
    }
}

bool RequestHandle::active() const {
    const auto transfer = transfer_.lock();
    return transfer && !transfer->cancelled && !transfer->done;
}

HttpClient::HttpClient() {
    // Global set-up has to precede every other curl call, and call_once keeps a second client from
    // repeating it.
    initialiseCurlOnce();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto* list : {&transfers_, &refused_}) {
        for (const auto& transfer : *list) {
            transfer->cancelled = true;
            // Handles may outlive the client; without this, a later cancel() would call into a
            // destroyed object.
            transfer->owner = nullptr;
            if (transfer->easy != nullptr) {
                curl_multi_remove_handle(asMulti(multi_), transfer->easy);
                curl_easy_cleanup(transfer->easy);
                // Nulled so that ~Transfer does not clean the same handle up again.
                transfer->easy = nullptr;
            }
        }
    }
    // Comes last, after each easy handle has been taken off.
    if (multi_ != nullptr) {
        curl_multi_cleanup(asMulti(multi_));
    }
}

HttpClient& HttpClient::instance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_shared<HttpClient>();
    }
    // The reference is good only while the slot, or another shared pointer, holds this client;
    // setInstance may end it.
    return *slot;
}

void HttpClient::setInstance(std::shared_ptr<HttpClient> client) {
    instanceSlot() = std::move(client);
}

// Callbacks are not run from here, even when the request is refused at once: the refusal waits in
// refused_ for poll, so the caller has its handle before onError can arrive.
RequestHandle HttpClient::send(HttpRequest request, HttpCallbacks callbacks) {
    auto transfer = std::make_shared<Transfer>();
    transfer->owner = this;
    transfer->callbacks = std::move(callbacks);
    transfer->url = appendQuery(request.url, request.query);
    transfer->maxBodyBytes = request.maxBodyBytes;
    transfer->followRedirects = request.followRedirects;
    RequestHandle handle(transfer);

    const auto refuse = [&](int code, std::string text) {
        transfer->refusedCode = code;
        transfer->refusedText = std::move(text);
        refused_.push_back(transfer);
        return handle;
    };
    if (!isHttpUrl(transfer->url)) {
        return refuse(CURLE_UNSUPPORTED_PROTOCOL, "Only http and https addresses are supported");
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr || multi_ == nullptr) {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        return refuse(CURLE_FAILED_INIT, {});
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets do not pass through isHttpUrl, so the same limit is set for them here.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // When redirects are not followed, a 3xx answer ends the transfer and reaches onError as an
    // HTTP status. When they are, more than 10 in a row is a transport error.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    // curl holds raw pointers to the Transfer; the reference in transfers_ keeps it alive until
    // the easy handle is off the multi handle.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Progress is off in curl by default, and recordProgress would not be called without this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, recordProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // Zero or less leaves curl's default, which sets no limit on the whole transfer.
    if (request.timeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    }

    const auto addHeader = [&](const std::string& line) {
        transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
    };
    if (request.method == HttpMethod::Post) {
        // An explicit body wins over form, even when that body is empty.
        const std::string data = request.body ? *request.body : encodeVariables(request.form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size has to be set before COPYPOSTFIELDS, which then copies exactly that many bytes,
        // NUL bytes included. The copy is needed because data ends with this block.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, data.c_str());
        // The caller's own Content-Type header takes precedence, so that the header is not sent
        // twice. For a form, request.contentType is not used and curl's default for posted fields
        // applies.
        if (request.body && !request.contentType.empty() && !hasHeader(request.headers, "Content-Type")) {
            addHeader("Content-Type: " + request.contentType);
        }
        // The whole body goes at once; waiting for "100 Continue" only adds a round trip.
        addHeader("Expect:");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : request.headers) {
        // curl sends "Name;" as a header with an empty value ("Name:" would remove it).
        addHeader(value.empty() ? name + ";" : name + ": " + value);
    }
    if (transfer->headerList != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    }

    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        // Nulled before the refusal is queued, so that neither abort nor ~Transfer touches the
        // freed handle.
        transfer->easy = nullptr;
        return refuse(CURLE_FAILED_INIT, {});
    }
    transfers_.push_back(transfer);
    return handle;
}

// Does not wait for the network, and transfers move on only while it is called. Callbacks come in
// a fixed order: progress of running transfers, then refusals, then the outcomes of finished ones.
void HttpClient::poll() {
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);

    // Take every finished transfer off the multi handle before any callback runs, so that the
    // callbacks may send and cancel freely.
    std::vector<std::pair<std::shared_ptr<Transfer>, int>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                     [&](const auto& t) { return t->easy == message->easy_handle; });
        if (it == transfers_.end()) {
            continue;
        }
        // The result code is copied now because the message is no longer valid once its easy
        // handle is removed. The removal therefore waits for the second loop.
        finished.emplace_back(*it, static_cast<int>(message->data.result));
    }
    for (auto& [transfer, code] : finished) {
        CURL* easy = transfer->easy;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->response.status = static_cast<int>(status);
        char* effectiveUrl = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
        // effectiveUrl points into the easy handle's memory, so it has to be copied before the
        // clean-up below.
        transfer->response.url = effectiveUrl != nullptr ? effectiveUrl : transfer->url;
        curl_off_t loaded = 0;
        curl_off_t total = -1;
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &loaded);
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        transfer->loaded = loaded > 0 ? static_cast<uint64_t>(loaded) : 0;
        // curl gives -1 for an unknown length, which the callbacks see as a total of 0.
        transfer->total = total > 0 ? static_cast<uint64_t>(total) : 0;
        curl_multi_remove_handle(asMulti(multi_), easy);
        curl_easy_cleanup(easy);
        transfer->easy = nullptr;
        // From here finished holds the transfer. A cancel() from an earlier callback finds nothing
        // to abort, but its flag still stops the delivery.
        std::erase(transfers_, transfer);
    }

    // Iterates over a copy, since an onProgress that sends or cancels changes transfers_; a
    // transfer cancelled by an earlier callback is skipped in deliverProgress.
    const auto inProgress = transfers_;
    for (const auto& transfer : inProgress) {
        deliverProgress(*transfer);
    }
    // Emptied before any onError runs, so a request refused during these callbacks waits for the
    // next poll instead of growing the list being walked.
    const auto refused = std::move(refused_);
    refused_.clear();
    for (const auto& transfer : refused) {
        deliverError(*transfer, transportError(transfer->refusedCode, transfer->refusedText));
    }
    for (const auto& [transfer, code] : finished) {
        deliverFinished(transfer, code);
    }
}

void HttpClient::deliverFinished(const std::shared_ptr<Transfer>& transfer, int curlCode) {
    Transfer& t = *transfer;
    // A short answer may start and finish within a single poll; this is then its only progress
    // report.
    deliverProgress(t);
    if (t.tooLarge) {
        deliverError(t, tooLargeError(t.maxBodyBytes));
        return;
    }
    if (curlCode != CURLE_OK) {
        deliverError(t, transportError(curlCode, t.errorBuffer));
        return;
    }
    const int status = t.response.status;
    if (!t.cancelled && t.callbacks.onStatus) {
        pf::core::guarded([&] { t.callbacks.onStatus(status); });
    }
    // onProgress or onStatus may have cancelled the request, and then neither onComplete nor
    // onError may follow.
    if (t.cancelled) {
        return;
    }
    if (status >= 200 && status < 300) {
        t.done = true;
        if (t.callbacks.onComplete) {
            pf::core::guarded([&] { t.callbacks.onComplete(t.response); });
        }
        return;
    }
    HttpError error;
    error.kind = HttpErrorKind::HttpStatus;
    error.status = status;
    error.text = "HTTP status " + std::to_string(status);
    // The server's answer goes along with the error, so the caller can read what it said about the
    // failure.
    error.body = t.response.body;
    error.headers = t.response.headers;
    deliverError(t, error);
}

// Refused requests count until poll takes them up. Finished ones leave transfers_ before their
// callbacks run, so they are not counted there.
std::size_t HttpClient::inFlight() const {
    const auto pending = [](const auto& t) { return !t->cancelled && !t->done; };
    return static_cast<std::size_t>(std::count_if(transfers_.begin(), transfers_.end(), pending) +
                                    std::count_if(refused_.begin(), refused_.end(), pending));
}

// Called by RequestHandle::cancel after the cancelled flag is set. It runs no callback, and the
// handle is taken off the multi handle before it is freed, as curl requires.
void HttpClient::abort(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        curl_multi_remove_handle(asMulti(multi_), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    const auto same = [&](const auto& t) { return t.get() == &transfer; };
    std::erase_if(transfers_, same);
    std::erase_if(refused_, same);
}

}  // namespace pf::net
