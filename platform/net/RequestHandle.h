#pragma once

#include <memory>

namespace pf::net {

struct Transfer;

// The caller's hold on one request sent through HttpClient. Copyable; a default-constructed handle
// refers to nothing. cancel() stops the transfer and guarantees that none of its callbacks runs
// afterwards; it is safe at any time, also from inside one of the request's own callbacks, after
// the request finished, and after the client is gone.
class RequestHandle {
public:
    RequestHandle() = default;
    explicit RequestHandle(std::weak_ptr<Transfer> transfer);

    void cancel();
    // True until the request has delivered its outcome or was cancelled.
    bool active() const;

private:
    std::weak_ptr<Transfer> transfer_;
};

}  // namespace pf::net
