/*
 * Drives HttpClient against a development server on the loopback interface and checks both what
 * reaches the server and what the callbacks report. Callbacks run from poll, not from send, so the
 * tests pump the client until a condition holds or time runs out. recordInto turns the callbacks
 * of one request into an ordered list of events in an Outcome, which the checks then compare. The
 * suite shares one server that is reset before each test, while each test has its own client.
 * Server rules have to be in place before the request that needs them is sent.
 */
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/BytePattern.h"
#include "platform/core/CallbackGuard.h"
#include "platform/net/HttpClient.h"
#include "tests/support/DevServer.h"

namespace pf::net {
namespace {

using namespace std::chrono_literals;
using velloran::test::DevServer;

// Everything one request reported, in order: "progress", "status 500", "complete", "error".
struct Outcome {
    // The list keeps the order of arrival. response is filled only by a completion and error only
    // by a failure, so the unused one keeps its defaults.
    std::vector<std::string> events;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    HttpResponse response;
    HttpError error;

    // Only the last event counts: progress or a status alone leaves the request unfinished.
    bool finished() const {
        return !events.empty() && (events.back() == "complete" || events.back() == "error");
    }
    // How many progress reports arrive depends on how the body is split on the way, so exact
    // comparisons leave them out and keep the order of the rest.
    std::vector<std::string> withoutProgress() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e != "progress") {
                out.push_back(e);
            }
        }
        return out;
    }
    // Throws when the body is not JSON, so callers check the events first to get a clearer
    // failure.
    nlohmann::json json() const { return nlohmann::json::parse(response.body); }
};

// The callbacks keep a reference to the outcome, so it has to stay in place until the request has
// finished or been cancelled.
HttpCallbacks recordInto(Outcome& outcome) {
    return {
        .onComplete =
            [&outcome](const HttpResponse& r) {
                outcome.events.push_back("complete");
                // Copied, because the checks read it after the callback has returned.
                outcome.response = r;
            },
        .onError =
            [&outcome](const HttpError& e) {
                outcome.events.push_back("error");
                outcome.error = e;
            },
        .onProgress =
            [&outcome](uint64_t loaded, uint64_t total) {
                outcome.events.push_back("progress");
                outcome.progress.emplace_back(loaded, total);
            },
        .onStatus = [&outcome](int status) { outcome.events.push_back("status " + std::to_string(status)); },
    };
}

std::string hex(const std::string& bytes) {
    std::string out;
    // Two digits and the terminating zero.
    char pair[3];
    for (const char c : bytes) {
        // Without the cast a signed char such as 0x80 would widen to ffffff80, and the three-byte
        // buffer would cut that to "ff".
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

// A loopback port that nothing listens on: bound once by us and closed again.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the system to pick a free one.
    // getsockname then tells which port it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // getsockname reads the buffer size from this variable and writes the used length back, so it
    // cannot be a constant.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order.
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests share a single server process or
    // thread set-up instead of starting one each.
    static void SetUpTestSuite() { server_ = new DevServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // The server outlives the single test, so instructions given by the previous one are cleared
    // here.
    void SetUp() override { server_->reset(); }
    // Runs even after a failed ASSERT has left the test body. A handler set by a test refers to
    // that test's locals and must not stay installed after them.
    void TearDown() override { pf::core::setUncaughtHandler(nullptr); }

    static DevServer& server() { return *server_; }
    static std::string url(const std::string& path) { return server_->baseUrl() + path; }

    // Polls the client as the frame loop would until `done` holds; false when the time runs out.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s) {
        // The steady clock is not moved by changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The condition is tested before the deadline and before polling, so one that already
        // holds succeeds at once.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            client_.poll();
            // Gives up the processor between polls instead of spinning.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void pumpFor(std::chrono::milliseconds duration) {
        // A condition that never holds turns the time-out into a plain duration, so the false
        // result is expected and ignored.
        pumpUntil([] { return false; }, duration);
    }
    Outcome run(HttpRequest request) {
        Outcome outcome;
        client_.send(std::move(request), recordInto(outcome));
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(pumpUntil([&] { return outcome.finished(); })) << "no outcome in time";
        return outcome;
    }

    // Belongs to the fixture, so each test starts with no requests in flight.
    HttpClient client_;

private:
    // Static because gtest sets up the suite before any fixture object exists.
    static DevServer* server_;
};

DevServer* HttpClientTest::server_ = nullptr;

TEST_F(HttpClientTest, GetQueryArrivesEncodedAfterTheUrlsOwnQuery) {
    const auto outcome =
        run({.url = url("/_control/echo?pre=1"),
             .query = {{"a", "1"}, {"b c", "x&y=z"}, {"name", "\xC3\xA9t\xC3\xA9"}, {"empty", ""}}});
    ASSERT_EQ(outcome.withoutProgress(), (std::vector<std::string>{"status 200", "complete"}));
    const auto echo = outcome.json();
    EXPECT_EQ(echo["method"], "GET");
    // The url already has a '?', so the pairs are joined on with '&'. A space becomes %20 and not
    // '+', each UTF-8 byte is escaped on its own, and an empty value keeps its '='.
    EXPECT_EQ(echo["target"], "/_control/echo?pre=1&a=1&b%20c=x%26y%3Dz&name=%C3%A9t%C3%A9&empty=");
    // Given pairs that each begin with a string, nlohmann builds an object here, not an array of
    // arrays.
    EXPECT_EQ(echo["query"],
              (nlohmann::json{
                  {"pre", "1"}, {"a", "1"}, {"b c", "x&y=z"}, {"name", "\xC3\xA9t\xC3\xA9"}, {"empty", ""}}));
    EXPECT_EQ(echo["bodyLength"], 0);
}

TEST_F(HttpClientTest, PostFormArrivesAsAnEncodedFormBody) {
    const auto outcome = run({.method = HttpMethod::Post,
                              .url = url("/_control/echo"),
                              .form = {{"player_id", "42"}, {"content", "a+b/c=="}, {"msg_id", "123 456"}}});
    ASSERT_EQ(outcome.withoutProgress(), (std::vector<std::string>{"status 200", "complete"}));
    const auto echo = outcome.json();
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["headers"]["content-type"], "application/x-www-form-urlencoded");
    // The '+' has to be escaped, since a form decoder would read a bare one as a space.
    EXPECT_EQ(echo["body"], "player_id=42&content=a%2Bb%2Fc%3D%3D&msg_id=123%20456");
    EXPECT_EQ(echo["form"],
              (nlohmann::json{{"player_id", "42"}, {"content", "a+b/c=="}, {"msg_id", "123 456"}}));
    // The form goes into the body alone; nothing of it leaks into the url.
    EXPECT_EQ(echo["query"], nlohmann::json::object());
}

TEST_F(HttpClientTest, RawBodiesArriveByteForByteWithTheirTypeAndHeaders) {
    struct Case {
        HttpRequest request;
        std::string body;
        std::string contentType;
    };
    const std::string json = R"({"action":"spin","data":{"wager":100}})";
    // The length is given because the text starts with a zero byte: built from the pointer alone,
    // the string would be empty.
    const std::string binary("\x00\xFF\x01zip\x00", 7);
    HttpRequest raw{.method = HttpMethod::Post,
                    .url = url("/_control/echo"),
                    .body = binary,
                    .contentType = "application/octet-stream"};
    const Case cases[] = {
        {HttpRequest::postJson(url("/_control/echo"), json), json, "application/json"},
        {raw, binary, "application/octet-stream"},
        // A body without a type of its own goes with the form type, as the remote event log sends it.
        {{.method = HttpMethod::Post, .url = url("/_control/echo"), .body = json},
         json,
         "application/x-www-form-urlencoded"},
    };
    for (const auto& c : cases) {
        // The table is const, so the headers are added to a copy.
        HttpRequest request = c.request;
        request.headers = {{"X-Velloran-Test", "yes"}, {"Accept", "application/json"}};
        const auto outcome = run(request);
        ASSERT_TRUE(outcome.finished());
        ASSERT_EQ(outcome.events.back(), "complete") << c.contentType;
        const auto echo = outcome.json();
        EXPECT_EQ(echo["bodyLength"], c.body.size()) << c.contentType;
        // Compared as hex, because a JSON string cannot carry arbitrary bytes such as 0xFF.
        EXPECT_EQ(echo["bodyHex"], hex(c.body)) << c.contentType;
        EXPECT_EQ(echo["headers"]["content-type"], c.contentType);
        EXPECT_EQ(echo["headers"]["x-velloran-test"], "yes");
        EXPECT_EQ(echo["headers"]["accept"], "application/json");
        EXPECT_FALSE(echo["headers"].contains("expect")) << "no 100-continue round trip";
    }
}

TEST_F(HttpClientTest, StatusComesFirstThenCompletionFor2xxOrAnErrorWithTheBody) {
    struct Case {
        int status;
        bool completes;
    };
    // Only the 2xx codes complete. The 302 is handed to the caller as an error, just like the 404.
    const Case cases[] = {{200, true},  {201, true},  {204, true}, {302, false},
                          {404, false}, {500, false}, {503, false}};
    for (const auto& c : cases) {
        // A 204 answer has no body in HTTP. The others carry their own status, so an answer from
        // an earlier round would be noticed.
        const std::string body = c.status == 204 ? "" : R"({"answer":)" + std::to_string(c.status) + "}";
        server().respond("/status", c.status, body, 1);
        const auto outcome = run({.url = url("/status")});
        const std::string status = "status " + std::to_string(c.status);
        if (c.completes) {
            EXPECT_EQ(outcome.withoutProgress(), (std::vector<std::string>{status, "complete"}));
            EXPECT_EQ(outcome.response.status, c.status);
            EXPECT_EQ(outcome.response.body, body);
            EXPECT_EQ(outcome.response.header("content-type"), "application/json");
        } else {
            // The status is still reported before the error, which sets a refused request apart
            // from a connection that failed.
            EXPECT_EQ(outcome.withoutProgress(), (std::vector<std::string>{status, "error"}));
            EXPECT_EQ(outcome.error.kind, HttpErrorKind::HttpStatus);
            EXPECT_EQ(outcome.error.status, c.status);
            // -1 marks the number that does not apply: errorId here, status for transport
            // failures.
            EXPECT_EQ(outcome.error.errorId, -1);
            EXPECT_EQ(outcome.error.body, body);
        }
    }
}

TEST_F(HttpClientTest, TransportFailuresAreIoErrorsWithCurlsNumberAndNoStatus) {
    struct Case {
        std::string name;
        // A function, so the server rule or the closed port is set up right before its request and
        // not while the table is built.
        std::function<HttpRequest()> prepare;
        int errorId;
    };
    const Case cases[] = {
        {"dropped connection",
         [] {
             server().drop("/gone", 1);
             return HttpRequest{.url = url("/gone")};
         },
         CURLE_PARTIAL_FILE},
        {"nothing listening",
         [] { return HttpRequest{.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x"}; },
         CURLE_COULDNT_CONNECT},
        {"the request's own time-out",
         [] {
             // The request's 200 ms run out well before the delayed answer is due.
             server().delay("/slow", 3000, 1);
             return HttpRequest{.url = url("/slow"), .timeoutMs = 200};
         },
         CURLE_OPERATION_TIMEDOUT},
    };
    for (const auto& c : cases) {
        const auto outcome = run(c.prepare());
        // No status is reported, since no complete answer ever arrived.
        EXPECT_EQ(outcome.withoutProgress(), (std::vector<std::string>{"error"})) << c.name;
        EXPECT_EQ(outcome.error.kind, HttpErrorKind::IoError) << c.name;
        EXPECT_EQ(outcome.error.errorId, c.errorId) << c.name;
        EXPECT_EQ(outcome.error.status, -1) << c.name;
        EXPECT_FALSE(outcome.error.text.empty()) << c.name;
        EXPECT_EQ(outcome.error.text.find("/gone"), std::string::npos) << "the text never carries the url";
    }
}

TEST_F(HttpClientTest, AddressesOtherThanHttpAreRefusedWithoutBeingOpened) {
    // The server really listens on this port, so a refusal cannot be mistaken for a failed
    // connection.
    const std::string port = std::to_string(server().port());
    // The last two have no scheme at all, and none is assumed for them.
    const std::string refused[] = {
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + port + "/",
        "gopher://127.0.0.1:" + port + "/",
        "dict://127.0.0.1:" + port + "/",
        "127.0.0.1:" + port + "/_control/echo",
        "",
    };
    for (const auto& address : refused) {
        Outcome outcome;
        client_.send({.url = address}, recordInto(outcome));
        // Even an address refused at once is reported from a later poll, so a caller never gets a
        // callback before send has returned.
        EXPECT_TRUE(outcome.events.empty()) << "nothing is delivered from inside send";
        ASSERT_TRUE(pumpUntil([&] { return outcome.finished(); })) << address;
        EXPECT_EQ(outcome.events, (std::vector<std::string>{"error"})) << address;
        EXPECT_EQ(outcome.error.kind, HttpErrorKind::IoError) << address;
        EXPECT_EQ(outcome.error.errorId, CURLE_UNSUPPORTED_PROTOCOL) << address;
        EXPECT_TRUE(outcome.response.body.empty());
    }
    // The scheme is case-blind: this one is plain http.
    const auto outcome = run({.url = "HTTP://127.0.0.1:" + port + "/_control/echo"});
    EXPECT_EQ(outcome.withoutProgress(), (std::vector<std::string>{"status 200", "complete"}));
}

TEST_F(HttpClientTest, ASlowReplyDoesNotHoldUpTheOthers) {
    server().control("rules",
                     {{"path", "/slow"}, {"action", "respond"}, {"delayMs", 1500}, {"body", "late"}});
    std::vector<std::string> order;
    // The name is captured by value because the callbacks outlive this call. Failures are noted as
    // well, so a failed request still counts toward the four awaited below.
    const auto note = [&order](std::string name) {
        return HttpCallbacks{
            .onComplete = [&order, name](const HttpResponse&) { order.push_back(name); },
            .onError = [&order, name](const HttpError&) { order.push_back(name + " failed"); }};
    };
    // Sent first, so a client that worked through its requests in turn would finish this one first
    // and not last.
    client_.send({.url = url("/slow")}, note("slow"));
    for (const auto* name : {"fast1", "fast2", "fast3"}) {
        client_.send({.url = url("/_control/echo")}, note(name));
    }
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order.back(), "slow");
    EXPECT_EQ(std::count(order.begin(), order.end(), "slow"), 1);
}

TEST_F(HttpClientTest, TwentyParallelRequestsEachCompleteOnce) {
    // Each answer takes 400 ms: one after another they would need 8 s.
    server().control("rules",
                     {{"path", "/parallel/*"}, {"action", "respond"}, {"delayMs", 400}, {"body", "ok"}});
    constexpr int count = 20;
    std::vector<int> completions(count, 0);
    int failures = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        // The index is captured by value; the loop has moved on by the time the callback runs.
        client_.send({.url = url("/parallel/" + std::to_string(i))},
                     {.onComplete =
                          [&completions, i](const HttpResponse& r) {
                              // The last part of the url is the index, so an answer handed to the
                              // wrong request shows here.
                              EXPECT_EQ(r.url.substr(r.url.rfind('/') + 1), std::to_string(i));
                              ++completions[static_cast<std::size_t>(i)];
                          },
                      .onError = [&failures](const HttpError&) { ++failures; }});
    }
    // Requests count as in flight from send on, before the first poll.
    EXPECT_EQ(client_.inFlight(), static_cast<std::size_t>(count));
    // Waiting for zero in flight also ends when requests fail, which the failure count then shows.
    ASSERT_TRUE(pumpUntil([&] { return client_.inFlight() == 0; }));
    // Five seconds leaves wide room above the 400 ms of a parallel run and stays clear of the 8 s
    // of a serial one.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(completions, std::vector<int>(count, 1));
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    server().control("rules", {{"path", "/slow"}, {"action", "respond"}, {"delayMs", 300}, {"body", "late"}});
    // One outcome for each moment of cancelling: before the first poll, while waiting for the
    // answer, and from inside the request's own callback.
    Outcome beforePoll;
    Outcome whileWaiting;
    Outcome fromStatus;
    auto first = client_.send({.url = url("/slow")}, recordInto(beforePoll));
    first.cancel();
    auto second = client_.send({.url = url("/slow")}, recordInto(whileWaiting));
    // Declared empty first so the callback can refer to it. The assignment from send is done
    // before the callback can run, because callbacks come only from poll.
    RequestHandle third;
    auto callbacks = recordInto(fromStatus);
    callbacks.onStatus = [&fromStatus, &third](int status) {
        fromStatus.events.push_back("status " + std::to_string(status));
        third.cancel();
    };
    third = client_.send({.url = url("/_control/echo")}, callbacks);
    // Shorter than the 300 ms delay, so the second request is still waiting while the third has
    // time to report its status.
    pumpFor(100ms);
    EXPECT_TRUE(second.active());
    second.cancel();
    EXPECT_FALSE(second.active());
    // Runs well past the delay, so a late answer to a cancelled request would have shown up by
    // now.
    pumpFor(800ms);

    EXPECT_TRUE(beforePoll.events.empty());
    EXPECT_TRUE(whileWaiting.events.empty());
    // The completion that normally follows the status is held back.
    EXPECT_EQ(fromStatus.withoutProgress(), (std::vector<std::string>{"status 200"}));
    EXPECT_EQ(client_.inFlight(), 0u);
    first.cancel();  // again, after the fact: harmless
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsAndReleasesItsRequests) {
    server().delay("/slow", 2000);
    // The use count shows whether callbacks are still alive, since each copy of them holds one
    // share.
    auto token = std::make_shared<int>(0);
    RequestHandle handle;
    {
        // The block ends the client's life while the handle lives on.
        HttpClient client;
        handle = client.send({.url = url("/slow")}, {.onComplete = [token](const HttpResponse&) { ++*token; },
                                                     .onError = [token](const HttpError&) { ++*token; }});
        // One poll lets the request get under way, so the client is destroyed with work in
        // progress.
        client.poll();
        // Only a lower bound, because the exact number depends on how often the callbacks were
        // copied.
        EXPECT_GT(token.use_count(), 1);
    }
    EXPECT_EQ(token.use_count(), 1) << "the callbacks are released with the client";
    // The handle outlives its client, and both of its calls still have to work.
    EXPECT_FALSE(handle.active());
    handle.cancel();
    // Destruction drops the request silently and does not report it as an error.
    EXPECT_EQ(*token, 0);
}

TEST_F(HttpClientTest, ACallbackThatThrowsDoesNotStopTheOthers) {
    std::vector<std::string> uncaught;
    // Exceptions from callbacks end up in this handler and do not leave poll, so their messages
    // can be counted below.
    pf::core::setUncaughtHandler(
        [&uncaught](const pf::core::UncaughtError& error) { uncaught.push_back(error.message); });
    Outcome survivor;
    auto throwsOnStatus = recordInto(survivor);
    // Records the event before throwing, so the list shows that the listener did run.
    throwsOnStatus.onStatus = [&survivor](int) {
        survivor.events.push_back("status");
        throw std::runtime_error("status listener failed");
    };
    int completed = 0;
    for (int i = 0; i < 3; ++i) {
        client_.send({.url = url("/_control/echo")}, {.onComplete = [&completed](const HttpResponse&) {
                         ++completed;
                         throw std::runtime_error("complete listener failed");
                     }});
    }
    client_.send({.url = url("/_control/echo")}, throwsOnStatus);
    ASSERT_TRUE(pumpUntil([&] { return completed == 3 && survivor.finished(); }));
    // The failed status listener does not cost its own request the completion.
    EXPECT_EQ(survivor.withoutProgress(), (std::vector<std::string>{"status", "complete"}));
    EXPECT_EQ(std::count(uncaught.begin(), uncaught.end(), "complete listener failed"), 3);
    EXPECT_EQ(std::count(uncaught.begin(), uncaught.end(), "status listener failed"), 1);
}

TEST_F(HttpClientTest, LargeDownloadReportsGrowingProgressAndArrivesIntact) {
    // 8 MiB, enough for the body to arrive in several pieces.
    constexpr std::size_t size = 8u << 20;
    const auto outcome = run({.url = url("/_control/bytes?size=" + std::to_string(size))});
    ASSERT_EQ(outcome.events.back(), "complete");
    ASSERT_GE(outcome.progress.size(), 2u);
    for (std::size_t i = 0; i < outcome.progress.size(); ++i) {
        // The full size is known from the first report on, and the loaded count grows strictly, so
        // no report repeats the one before it.
        EXPECT_EQ(outcome.progress[i].second, size);
        if (i > 0) {
            EXPECT_GT(outcome.progress[i].first, outcome.progress[i - 1].first);
        }
    }
    EXPECT_EQ(outcome.progress.back().first, size);
    const auto statusAt = std::find(outcome.events.begin(), outcome.events.end(), "status 200");
    EXPECT_EQ(std::find(statusAt, outcome.events.end(), "progress"), outcome.events.end())
        << "all progress comes before the status and the completion";
    EXPECT_EQ(outcome.response.body.size(), size);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(outcome.response.body == velloran::devserver::bytePattern(size)) << "bytes differ";
}

TEST_F(HttpClientTest, GzipEncodedBodiesAreInflated) {
    constexpr std::size_t size = 100000;
    const auto outcome = run({.url = url("/_control/bytes?gzip=1&size=" + std::to_string(size))});
    ASSERT_EQ(outcome.events.back(), "complete");
    // The header stays as sent although the body has already been inflated.
    EXPECT_EQ(outcome.response.header("Content-Encoding"), "gzip");
    EXPECT_EQ(outcome.response.body.size(), size);
    EXPECT_TRUE(outcome.response.body == velloran::devserver::bytePattern(size)) << "bytes differ";
}

TEST_F(HttpClientTest, ABodyPastItsLimitIsStoppedAsAnIoErrorNamingTheLimit) {
    constexpr uint64_t limit = 300000;
    struct Case {
        const char* name;
        std::string query;  // of /_control/bytes
        bool completes;
    };
    // The length becomes known in three ways: announced up front, only as chunks arrive, or only
    // after inflating. Each is tried at 300000 bytes, which is allowed, and at 300001, which is
    // not.
    const Case cases[] = {
        {.name = "announced length past the limit", .query = "size=300001", .completes = false},
        {.name = "announced length far past the limit", .query = "size=6000000", .completes = false},
        {.name = "chunked body past the limit", .query = "size=300001&chunked=1", .completes = false},
        {.name = "inflated body past the limit", .query = "size=300001&gzip=1", .completes = false},
        {.name = "announced length at the limit", .query = "size=300000", .completes = true},
        {.name = "chunked body at the limit", .query = "size=300000&chunked=1", .completes = true},
        {.name = "inflated body at the limit", .query = "size=300000&gzip=1", .completes = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = run({.url = url("/_control/bytes?" + c.query), .maxBodyBytes = limit});
        if (c.completes) {
            ASSERT_EQ(outcome.withoutProgress(), (std::vector<std::string>{"status 200", "complete"}));
            EXPECT_TRUE(outcome.response.body == velloran::devserver::bytePattern(limit)) << "bytes differ";
            continue;
        }
        // The status is reported only after the body is in, so a stopped request never gets that
        // far.
        ASSERT_EQ(outcome.withoutProgress(), std::vector<std::string>{"error"}) << "no status, no body";
        EXPECT_EQ(outcome.error.kind, HttpErrorKind::IoError);
        EXPECT_EQ(outcome.error.errorId, CURLE_FILESIZE_EXCEEDED);
        EXPECT_EQ(outcome.error.text, "the answer is longer than the limit of 300000 bytes");
        for (const auto& [loaded, total] : outcome.progress) {
            // The limit is noticed on arrival of a chunk, so a report may overshoot by up to 65536
            // bytes, to 365536 at most.
            EXPECT_LE(loaded, limit + (64u << 10)) << "stopped within a chunk of the limit";
        }
    }
}

TEST_F(HttpClientTest, EveryRequestHasABodyLimitUnlessItSetsItsOwn) {
    // One byte past the default. The first request sends it chunked, so no announced length gives
    // the size away.
    constexpr uint64_t past = HttpRequest::kDefaultMaxBodyBytes + 1;
    const auto refused = run({.url = url("/_control/bytes?chunked=1&size=" + std::to_string(past))});
    ASSERT_EQ(refused.events.back(), "error");
    EXPECT_EQ(refused.error.errorId, CURLE_FILESIZE_EXCEEDED);
    // The same size passes once the request raises its own limit, which shows that the default was
    // what refused it. A body exactly as long as the limit is accepted.
    const auto allowed =
        run({.url = url("/_control/bytes?size=" + std::to_string(past)), .maxBodyBytes = past});
    ASSERT_EQ(allowed.events.back(), "complete");
    EXPECT_EQ(allowed.response.body.size(), past);
}

}  // namespace
}  // namespace pf::net
