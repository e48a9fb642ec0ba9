/*
 * Checks how request variables become query text, how response headers are looked up and how
 * libcurl result codes are sorted into error kinds. The tests call the functions directly on
 * literal values, so no connection is opened. Where rows are looped over, the input is streamed
 * into the failure message so that the failing row can be told apart.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "platform/net/HttpTypes.h"
#include "platform/net/TransportError.h"

namespace pf::net {
namespace {

TEST(HttpVariables, EncodesEveryReservedByteAndKeepsOrder) {
    // The repeated b shows that pairs are neither sorted nor merged.
    EXPECT_EQ(encodeVariables({{"b", "2"}, {"a", "1"}, {"b", "3"}}), "b=2&a=1&b=3");
    EXPECT_EQ(encodeVariables({{"a b", "x&y=z+%"}}), "a%20b=x%26y%3Dz%2B%25");
    // The two UTF-8 bytes of one letter are escaped separately, and an empty value still leaves
    // its name and equals sign.
    EXPECT_EQ(encodeVariables({{"k", "\xC3\xA9"}, {"e", ""}}), "k=%C3%A9&e=");
    EXPECT_EQ(percentEncode("AZaz09-._~/?#"), "AZaz09-._~%2F%3F%23");
    // The explicit length keeps the NUL inside the string; from the literal alone it would end
    // after "a".
    EXPECT_EQ(percentEncode(std::string("a\0b", 3)), "a%00b");
}

TEST(HttpVariables, QueryIsAppendedToWhatTheUrlHasBeforeItsFragment) {
    struct Case {
        std::string url;
        std::string expected;
    };
    // A separator is added only where none is waiting: a trailing ? or & is used as it stands, and
    // the fragment stays last.
    const Case cases[] = {
        {"http://h/p", "http://h/p?a=1"},         {"http://h/p?x=9", "http://h/p?x=9&a=1"},
        {"http://h/p?", "http://h/p?a=1"},        {"http://h/p?x=9&", "http://h/p?x=9&a=1"},
        {"http://h/p#top", "http://h/p?a=1#top"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(appendQuery(c.url, {{"a", "1"}}), c.expected) << c.url;
    }
    // Without variables the URL comes back unchanged, with no dangling &.
    EXPECT_EQ(appendQuery("http://h/p?x", {}), "http://h/p?x");
}

TEST(HttpResponse, HeaderLookupIgnoresCaseAndTakesTheFirst) {
    HttpResponse response;
    response.headers = {{"Content-Type", "text/plain"}, {"set-cookie", "a"}, {"Set-Cookie", "b"}};
    EXPECT_EQ(response.header("content-type"), "text/plain");
    EXPECT_EQ(response.header("SET-COOKIE"), "a");
    EXPECT_FALSE(response.header("Content-Length").has_value());
}

TEST(TransportError, TlsFailuresAreSecurityErrorsEverythingElseIoErrors) {
    for (const int code : {CURLE_SSL_CONNECT_ERROR, CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CERTPROBLEM,
                           CURLE_SSL_CACERT_BADFILE, CURLE_SSL_PINNEDPUBKEYNOTMATCH}) {
        EXPECT_EQ(transportErrorKind(code), HttpErrorKind::SecurityError) << code;
    }
    for (const int code :
         {CURLE_COULDNT_CONNECT, CURLE_PARTIAL_FILE, CURLE_OPERATION_TIMEDOUT, CURLE_GOT_NOTHING,
          CURLE_RECV_ERROR, CURLE_UNSUPPORTED_PROTOCOL, CURLE_COULDNT_RESOLVE_HOST}) {
        EXPECT_EQ(transportErrorKind(code), HttpErrorKind::IoError) << code;
    }
}

}  // namespace
}  // namespace pf::net
