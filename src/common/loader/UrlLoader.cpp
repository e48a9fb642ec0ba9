/*
 * Runs one transfer at a time and turns its callbacks into the loader's signals. Each load() or
 * refuse() first goes through close(), which raises generation_; callbacks keep the number they
 * started with and do nothing once it differs. Their shared pointer to the loader keeps it alive
 * meanwhile.
 */
#include "common/loader/UrlLoader.h"

#include <utility>

#include "platform/core/Clock.h"
#include "platform/net/HttpClient.h"

namespace velloran {

UrlLoader::~UrlLoader() {
    transfer_.cancel();
}

void UrlLoader::load(pf::net::HttpRequest request) {
    close();
    // A first load captures 1; a second raises the counter to 2, so a late answer to the first is
    // dropped.
    const uint64_t generation = generation_;
    requestedUrl_ = pf::net::appendQuery(request.url, request.query);
    data_.clear();
    loading_ = true;
    // Throws std::bad_weak_ptr when no shared_ptr owns the loader.
    std::shared_ptr<UrlLoader> self = shared_from_this();
    pf::net::HttpCallbacks callbacks{
        .onComplete =
            [self, generation](const pf::net::HttpResponse& response) {
                if (self->generation_ != generation) {
                    return;
                }
                // State is settled before the dispatch, so a handler sees a finished loader and
                // may start another load from within it.
                self->loading_ = false;
                self->data_ = response.body;
                self->complete.dispatch(*self);
            },
        .onError =
            [self, generation](const pf::net::HttpError& failure) {
                if (self->generation_ != generation) {
                    return;
                }
                switch (failure.kind) {
                    case pf::net::HttpErrorKind::IoError:
                        self->deliverError({"ioError", failure.errorId, -1, failure.text}, false);
                        break;
                    case pf::net::HttpErrorKind::SecurityError:
                        self->deliverError({"securityError", failure.errorId, -1, failure.text}, true);
                        break;
                    case pf::net::HttpErrorKind::HttpStatus:
                        // An error page is not content.
                        self->deliverError(
                            {"ioError", -1, failure.status, "HTTP status " + std::to_string(failure.status)},
                            false);
                        break;
                }
            },
        .onProgress =
            [self, generation](uint64_t loaded, uint64_t total) {
                if (self->generation_ == generation) {
                    self->progress.dispatch(*self, loaded, total);
                }
            },
        .onStatus =
            [self, generation](int status) {
                if (self->generation_ == generation) {
                    self->httpStatus.dispatch(*self, status);
                }
            },
    };
    // The query is already part of requestedUrl_; leaving it in the request as well would give it
    // twice.
    request.query.clear();
    request.url = requestedUrl_;
    if (limits_) {
        request.maxBodyBytes = limits_->maxBodyBytes;
        request.timeoutMs = limits_->timeoutMs;
    }
    transfer_ = pf::net::HttpClient::instance().send(std::move(request), std::move(callbacks));
}

void UrlLoader::refuse(std::string requestedUrl, std::string text) {
    close();
    const uint64_t generation = generation_;
    requestedUrl_ = std::move(requestedUrl);
    data_.clear();
    loading_ = true;
    std::shared_ptr<UrlLoader> self = shared_from_this();
    // Deferred so that the caller has the loader in hand before its error handler runs. A close()
    // or new load before then silences the report.
    pf::core::Clock::runtime().schedule(0, [self, generation, text = std::move(text)] {
        if (self->generation_ == generation) {
            self->deliverError({"ioError", -1, -1, text}, false);
        }
    });
}

void UrlLoader::close() {
    // Raised before cancelling, so a callback that still arrives is already stale.
    ++generation_;
    transfer_.cancel();
    transfer_ = pf::net::RequestHandle();
    loading_ = false;
}

// Clears the flag and the bytes first, so error handlers find data() empty and loading() false.
void UrlLoader::deliverError(const LoaderError& error, bool security) {
    loading_ = false;
    data_.clear();
    if (security) {
        securityError.dispatch(*this, error);
    } else {
        ioError.dispatch(*this, error);
    }
}

}  // namespace velloran
