#include <gtest/gtest.h>

#include <future>

#include "core/util/parse.h"
#include "engine/platform/errors.h"
#include "storage/byte_stream.h"
#include "storage/web/http_request.h"
#include "storage/web/http_response.h"
#include "storage/web/test_server.h"

namespace ember {
namespace {

class Http : public testing::Test {
protected:
    static std::shared_ptr<HttpResponse> Get(const std::string& address, const char* connection = "close") {
        HttpRequest request(address);
        request.Headers.Set("Connection", connection);
        request.Headers.Set("authorization", "secret");
        std::shared_ptr<HttpResponse> response = request.Send();
        response->Wait();
        return response;
    }

    test::TestServer _server{R"(
        absolute_redirect off;
        location /packed { gzip on; gzip_min_length 1; gzip_types *; return 200 "灯 relit"; }
        location /to/packed { return 302 ../packed; }
        location /who { return 200 "request $connection_requests, token '$http_authorization'"; }
        location /here { return 307 /who; }
        location /hang-up { keepalive_timeout 0; return 307 /who; }
        location /away { return 301 @other/who; }
        location /down { return 303 @http/who; }
        location /loop { return 302 "${uri}+"; }
    )"};
};

TEST_F(Http, ARedirectionLeadsToAChunkedGzipReply) {
    for (const std::string& origin : {_server.http, _server.https}) {
        const auto response = Get(origin + "/to/packed");
        EXPECT_EQ(response->Failure, std::nullopt);
        EXPECT_EQ(response->Headers.Find("Transfer-Encoding"), "chunked");
        EXPECT_EQ(response->Headers.Find("Content-Encoding"), "gzip");
        EXPECT_EQ(response->Text(), "灯 relit");
    }
    const auto loop = Get(_server.http + "/loop");
    EXPECT_EQ(loop->StatusCode, 302);
    EXPECT_EQ(loop->Headers.Find("Location"), "/loop+++++");
}

TEST_F(Http, TheConnectionAndTheTokenStayWithTheirOrigin) {
    EXPECT_EQ(Get(_server.http + "/here", "keep-alive")->Text(), "request 2, token 'secret'");
    EXPECT_EQ(Get(_server.http + "/here")->Text(), "request 1, token 'secret'");
    EXPECT_EQ(Get(_server.http + "/hang-up", "keep-alive")->Text(), "request 1, token 'secret'");
    EXPECT_EQ(Get(_server.http + "/away", "keep-alive")->Text(), "request 1, token ''");
}

TEST_F(Http, WhatIsUnsafeFails) {
    const auto failure = [](const std::string& address, const char* connection = "close") {
        return Get(address, connection)->Failure.value_or("no failure");
    };
    EXPECT_TRUE(failure(_server.untrusted).starts_with("bad certificate"));
    EXPECT_TRUE(failure(ReplaceAll(_server.https, "localhost", "127.0.0.1")).starts_with("bad certificate"));
    EXPECT_EQ(failure(_server.https + "/down"), "the server redirects from https to http");
    EXPECT_EQ(failure(_server.http + "/who", "close\r\nX-Admin: 1"), "the request has a line break in a header");
}

TEST_F(Http, ACallbackRunsWithoutAnybodyPolling) {
    const auto status = std::make_shared<std::promise<int>>();
    std::future<int> heard = status->get_future();
    HttpRequest(_server.http + "/who").Send([status](const HttpResponse& reply) {
        status->set_value(reply.StatusCode);
    });
    EXPECT_EQ(heard.get(), 200);
}

TEST(HttpReply, IsReadByLengthByChunksOrToTheEnd) {
    const std::pair<std::string_view, const char*> cases[] = {
        {"HTTP/1.1 200\r\nContent-Length: 0\r\n\r\nmore", ""},
        {"HTTP/1.0 200 All is well\n\nto the end", "to the end"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n5", "5"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\nA\r\n0123456789\r\n1\r\n!\r\n\r\n", "0123456789!"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n!\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;x\r\n!\r\n0\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\nshort", "refused"},
        {"HTTP/1.1 200 OK\r\nno colon\r\n\r\n", "refused"},
        {"HTTP/1.1\r\n\r\n", "refused"},
    };
    for (const auto& [text, expected] : cases) {
        MemoryStream source({text.begin(), text.end()});
        HttpReply reply;
        try {
            HttpReplyReader([&](std::span<std::uint8_t> buffer) { return source.Read(buffer.first(3)); }).Read(reply);
            EXPECT_EQ(reply.Text(), expected);
        } catch (const engine::DataError&) {
            EXPECT_STREQ(expected, "refused") << text;
        }
    }
}

TEST(Uri, LinksAreResolvedAndMadeSafe) {
    const engine::Uri base = *engine::Uri::Parse("HTTPS://Example.org:8443/a/b/c?q=/1#top");
    const std::pair<const char*, const char*> cases[] = {
        {"", "https://example.org:8443/a/b/c?q=/1"},
        {"?r", "https://example.org:8443/a/b/c?r"},
        {"d e\r\n", "https://example.org:8443/a/b/d%20e%0D%0A"},
        {"../../../x/.", "https://example.org:8443/x/"},
        {"//[::1]:443", "https://[::1]/"},
        {"http://host?x", "http://host/?x"},
        {"ftp://host/", "none"},
        {"http://user@host/", "none"},
        {"http://host:99999/", "none"},
    };
    for (const auto& [link, expected] : cases) {
        const std::optional<engine::Uri> target = base.Resolve(link);
        EXPECT_EQ(target ? target->ToString() : "none", expected);
    }
}

}  // namespace
}  // namespace ember
