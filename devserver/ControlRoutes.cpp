/*
 * Registers the /_control/ endpoints through which a test inspects and steers the server: echoing
 * requests, serving patterned bytes, managing fault rules, resetting and reporting status. The
 * echo and byte handlers work from the request alone, while the others reach the server's shared
 * state through a captured reference, so the server must outlive its handlers. Rule definitions
 * are parsed and validated before they are added, and failures are answered as JSON with an
 * "error" member.
 */
#include "devserver/ControlRoutes.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "devserver/BytePattern.h"
#include "devserver/FormFields.h"
#include "devserver/Server.h"
#include "platform/json/Json.h"

namespace velloran::devserver {
namespace {

// 64 MiB, or 67108864 bytes, the number spelled out in the error text of patternBytes(); change
// both together. It limits the size before compression.
constexpr std::size_t maxPatternBytes = 64u << 20;

// "a=1&b=x%20y" as an object; the first value of a repeated name wins.
nlohmann::json decodeFields(std::string_view text) {
    httplib::Params fields;
    addFormFields(text, fields);
    nlohmann::json decoded = nlohmann::json::object();
    for (const auto& [name, value] : fields) {
        if (!decoded.contains(name)) decoded[name] = value;
    }
    return decoded;
}

std::string lowerCase(std::string text) {
    for (auto& c : text) {
        // tolower() is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Two lower-case digits per byte, high half first: "A\n" becomes "410a". The echo carries this
// beside the plain body so that a client can compare bytes that are hard to read as text.
std::string hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[(static_cast<unsigned char>(c) >> 4) & 0x0F];
        out += digits[static_cast<unsigned char>(c) & 0x0F];
    }
    return out;
}

// Describes the request as the server received it. The query is cut from the raw target, so for
// "/_control/echo?a=1&a=2" the "query" object holds only a = "1" while "target" still shows both.
nlohmann::json echo(const httplib::Request& request) {
    const auto mark = request.target.find('?');
    // The test for npos matters: npos + 1 wraps to 0, and the whole target would be decoded as a
    // query.
    const std::string_view query =
        mark == std::string::npos ? std::string_view() : std::string_view(request.target).substr(mark + 1);
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
        const auto key = lowerCase(name);
        // The HTTP library files the connection's addresses among the headers; the client sent none.
        if (key == "local_addr" || key == "local_port" || key == "remote_addr" || key == "remote_port") {
            continue;
        }
        // Names are lower-cased before this test, so repeated headers meet under one key whatever
        // their case: "X-Tag: a" and "x-tag: b" become "a, b".
        if (headers.contains(key)) {
            headers[key] = headers[key].get<std::string>() + ", " + value;
        } else {
            headers[key] = value;
        }
    }
    // A prefix test, so that a value with parameters such as "; charset=UTF-8" still counts as a
    // form.
    const bool isForm =
        request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
    return {{"method", request.method},
            {"path", request.path},
            {"target", request.target},
            {"query", decodeFields(query)},
            {"form", isForm ? decodeFields(request.body) : nlohmann::json::object()},
            {"headers", headers},
            {"body", request.body},
            {"bodyHex", hex(request.body)},
            {"bodyLength", request.body.size()}};
}

std::optional<std::string> gzip(const std::string& bytes) {
    z_stream stream{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own format.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // deflateBound() gives an upper limit for the compressed size, so a single deflate() call with
    // Z_FINISH has room to complete. The string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Runs before the result is checked, so that zlib's state is released on failure too.
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

void patternBytes(const httplib::Request& request, httplib::Response& response) {
    const std::string sizeText = request.get_param_value("size");
    std::size_t size = 0;
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // Comparing end with the end of the text refuses trailing characters such as "12x". An absent
    // or empty size, a minus sign and a number too large for size_t already fail in from_chars().
    if (ec != std::errc() || end != sizeText.data() + sizeText.size() || size > maxPatternBytes) {
        sendJson(response, {{"error", "size must be a whole number up to 67108864"}}, 400);
        return;
    }
    std::string bytes = bytePattern(size);
    if (request.get_param_value("gzip") == "1") {
        auto packed = gzip(bytes);
        if (!packed) {
            sendJson(response, {{"error", "compression failed"}}, 500);
            return;
        }
        // Set only once compression has succeeded, so the 500 above does not announce a gzip body.
        response.set_header("Content-Encoding", "gzip");
        bytes = std::move(*packed);
    }
    if (request.get_param_value("chunked") == "1") {
        // No length announced: the client learns the size only as the chunks arrive.
        auto body = std::make_shared<std::string>(std::move(bytes));
        // The library calls the provider after this handler has returned, so the lambda shares
        // ownership of the bytes. Offset counts what has been written so far: 100000 bytes go out
        // as 65536, then 34464, and the next call, at offset 100000, ends the body. With gzip=1 it
        // is the compressed bytes that are split.
        response.set_chunked_content_provider(
            "application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
                constexpr std::size_t chunk = 64u << 10;
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body->data() + offset, std::min(chunk, body->size() - offset));
            });
        return;
    }
    response.set_content(std::move(bytes), "application/octet-stream");
}

}  // namespace

void addControlRoutes(Server& server) {
    const auto echoHandler = [](const httplib::Request& request, httplib::Response& response) {
        sendJson(response, echo(request));
    };
    for (const auto method : {Method::Get, Method::Post, Method::Put, Method::Delete}) {
        server.addHandler(method, "/_control/echo", echoHandler);
    }
    server.addHandler(Method::Get, "/_control/bytes", patternBytes);

    server.addHandler(Method::Post, "/_control/rules",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          const auto definition = pf::json::parseOrDiscarded(request.body);
                          if (definition.is_discarded()) {
                              sendJson(response, {{"error", "the rule is not JSON"}}, 400);
                              return;
                          }
                          // JSON that parses can still be no valid rule; the reason from
                          // fromJson() goes to the client, and nothing is added.
                          auto rule = FaultRule::fromJson(definition);
                          if (!rule) {
                              sendJson(response, {{"error", rule.error()}}, 400);
                              return;
                          }
                          // Answers with the value that add() returns for the new rule.
                          sendJson(response, {{"id", server.faults().add(std::move(*rule))}});
                      });
    server.addHandler(Method::Get, "/_control/rules",
                      [&server](const httplib::Request&, httplib::Response& response) {
                          nlohmann::json rules = nlohmann::json::array();
                          for (const auto& rule : server.faults().list()) {
                              rules.push_back(rule.toJson());
                          }
                          sendJson(response, {{"rules", rules}});
                      });
    server.addHandler(Method::Post, "/_control/clear",
                      [&server](const httplib::Request&, httplib::Response& response) {
                          sendJson(response, {{"cleared", server.faults().clear()}});
                      });
    server.addHandler(Method::Post, "/_control/reset",
                      [&server](const httplib::Request&, httplib::Response& response) {
                          server.reset();
                          sendJson(response, nlohmann::json::object());
                      });
    server.addHandler(
        Method::Get, "/_control/status", [&server](const httplib::Request&, httplib::Response& response) {
            auto rows = server.database().query("SELECT value FROM server_info WHERE key = 'starts'");
            // The count is stored as text and converted here. A failed query or an absent row is
            // reported as 0 starts, not as an error.
            const int64_t starts =
                rows.ok() && !rows->empty() ? std::stoll(rows->front()["value"].get<std::string>()) : 0;
            sendJson(response, {{"schemaVersion", server.database().schemaVersion()},
                                {"starts", starts},
                                {"rules", server.faults().list().size()},
                                {"bodyBytesInFlight", server.bodies().inUse()}});
        });
}

}  // namespace velloran::devserver
