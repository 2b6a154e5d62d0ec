/*
 * Exercises the HTTP client against a local nginx and against hand-written sockets, and feeds the
 * reply reader canned bytes from memory. With the nginx fixture, a request is sent, waited for,
 * and then read for its failure text, status, headers and body; the nginx locations write back
 * what they received, so the reply shows what the client sent. In the reader's tests a bad reply
 * shows as a thrown DataError instead of a failure text. The exchange deadline is state shared by
 * the whole process, which one test lowers and puts back.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "core/util/parse.h"
#include "engine/platform/errors.h"
#include "storage/byte_stream.h"
#include "storage/deflate.h"
#include "storage/web/http_request.h"
#include "storage/web/http_response.h"
#include "storage/web/test_server.h"

namespace ember {
namespace {

/// A server of the test's own on loopback, for answers that no real server gives. Each connection is handed to
/// `answer`, then closed.
class RawServer {
public:
    // Port 0 lets the kernel pick a free port, which getsockname reads back into `port`. The
    // thread starts last, when the socket already listens, so a client may connect as soon as the
    // constructor returns.
    explicit RawServer(std::function<void(int client)> answer) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(_listener, 4);
        _thread = std::thread([this, answer = std::move(answer)] {
            // Connections are served one after another on this thread. The loop ends when accept
            // fails, which is how the destructor stops it.
            for (int client = accept(_listener, nullptr, nullptr); client >= 0;
                 client = accept(_listener, nullptr, nullptr)) {
                answer(client);
                close(client);
            }
        });
    }
    ~RawServer() {
        // Shutting the listener down wakes the blocked accept with an error. The descriptor is
        // closed only after the join, since the thread could otherwise call accept on a number
        // already closed and perhaps given out again.
        shutdown(_listener, SHUT_RDWR);
        _thread.join();
        close(_listener);
    }
    // The thread holds `this` and the socket has one owner, so the object must stay where it was
    // made.
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int port = 0;

private:
    // Opened before the constructor's body runs, which binds it.
    int _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::thread _thread;
};

// Each test gets an nginx of its own, started with the fixture and killed with it, so connection
// counts and ports are not shared between tests.
class Http : public testing::Test {
protected:
    // Blocks until the exchange is over, so the caller may read the response at once. The token
    // goes with each request, to let /who show whether it survived a redirection; "close" is the
    // default, so a connection is used again only where a test asks for it.
    static std::shared_ptr<HttpResponse> Get(const std::string& address, const char* connection = "close") {
        HttpRequest request(address);
        request.Headers.Set("Connection", connection);
        request.Headers.Set("authorization", "secret");
        std::shared_ptr<HttpResponse> response = request.Send();
        response->Wait();
        return response;
    }

    // With absolute_redirect off, nginx sends a link such as /who without a scheme and host before
    // it, and the client has to resolve it: ../packed, answered at /to/packed, comes to /packed.
    // $connection_requests counts the requests on one connection, so it tells a connection used
    // again from a new one.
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
        location /asked { return 200 "$request_method, cookie '$http_cookie', key '$http_x_api_key', type '$content_type'"; }
        location /post-away { return 302 @other/asked; }
        location /post-again { return 307 @other/asked; }
        location /post-here { return 307 /asked; }
        location /post-for-good { return 308 /asked; }
        location /host { return 200 "$http_host"; }
        location /away-host { return 301 @other/host; }
        location /brotli { add_header Content-Encoding br; return 200 "not packed at all"; }
    )"};
};

TEST_F(Http, ARedirectionLeadsToAChunkedGzipReply) {
    for (const std::string& origin : {_server.http, _server.https}) {
        const auto response = Get(origin + "/to/packed");
        EXPECT_EQ(response->Failure, std::nullopt);
        // nginx packs while it sends and cannot state a length beforehand, hence the chunks. The
        // headers are those of the last reply and still name gzip, although Text is already
        // unpacked.
        EXPECT_EQ(response->Headers.Find("Transfer-Encoding"), "chunked");
        EXPECT_EQ(response->Headers.Find("Content-Encoding"), "gzip");
        EXPECT_EQ(response->Text(), "灯 relit");
    }
    // Each answer adds a plus to the path asked for, so the last Location counts the requests:
    // /loop is answered with /loop+, and the fifth request, /loop++++, with /loop+++++. There the
    // client stops and hands over the 302 itself.
    const auto loop = Get(_server.http + "/loop");
    EXPECT_EQ(loop->StatusCode, 302);
    EXPECT_EQ(loop->Headers.Find("Location"), "/loop+++++");
}

TEST_F(Http, TheHostNamesAPortThatIsNotTheSchemesOwn) {
    // The ports are picked by the kernel at run time and are not the schemes' own, so the Host has
    // to name them.
    for (const std::string& origin : {_server.http, _server.other, _server.https}) {
        const auto response = Get(origin + "/host");
        ASSERT_EQ(response->Failure, std::nullopt);
        const engine::Uri address = *engine::Uri::Parse(origin);
        EXPECT_EQ(response->Text(), fmt::format("{}:{}", address.host, address.port)) << origin;
    }
    EXPECT_EQ(Get(_server.http + "/away-host")->Text(), engine::Uri::Parse(_server.other)->Authority())
        << "after a redirection the Host names where the request went";
    // The port is left out where it is the scheme's own, 443 for https and 80 for http; 8802 is
    // neither and stays.
    EXPECT_EQ(engine::Uri::Parse("https://example.org:443/a")->Authority(), "example.org");
    EXPECT_EQ(engine::Uri::Parse("http://example.org:80/a")->Authority(), "example.org");
    EXPECT_EQ(engine::Uri::Parse("http://example.org:8802/a")->Authority(), "example.org:8802");
    // The Host is there as soon as the request is built, before anything is sent.
    EXPECT_EQ(HttpRequest("http://127.0.0.2:8802/a").Headers.Find("Host"), "127.0.0.2:8802");
}

TEST_F(Http, TheConnectionAndTheTokenStayWithTheirOrigin) {
    // /here leads to /who on the same origin, so with keep-alive /who is the second request on the
    // same connection.
    EXPECT_EQ(Get(_server.http + "/here", "keep-alive")->Text(), "request 2, token 'secret'");
    // With "close" the connection ends after the redirection, and /who is the first request on a
    // new one.
    EXPECT_EQ(Get(_server.http + "/here")->Text(), "request 1, token 'secret'");
    // The client asks to keep the connection, but keepalive_timeout 0 makes nginx close it. The
    // client has to notice and connect again; the token still goes along, as the origin is the
    // same.
    EXPECT_EQ(Get(_server.http + "/hang-up", "keep-alive")->Text(), "request 1, token 'secret'");
    // Another port makes another origin, even on the same host: a new connection and no token.
    EXPECT_EQ(Get(_server.http + "/away", "keep-alive")->Text(), "request 1, token ''");
}

TEST_F(Http, CredentialsAndABodyNeverFollowARedirectionToAnotherOrigin) {
    // Sends a form with a cookie and a key. The /asked location writes back the method and these
    // headers, so the text of the reply shows what the redirection left of them.
    const auto post = [&](const std::string& path) {
        HttpRequest request(_server.http + path);
        request.Method = "POST";
        request.Body = Bytes{'r', '=', '1'};
        request.Headers.Set("Content-Type", "application/x-www-form-urlencoded");
        request.Headers.Set("Cookie", "session=7");
        request.Headers.Set("X-Api-Key", "k3y");
        std::shared_ptr<HttpResponse> response = request.Send();
        response->Wait();
        return response;
    };
    EXPECT_EQ(post("/post-away")->Text(), "GET, cookie '', key '', type ''") << "a GET without body or credentials";
    // A 307 asks for the same method and body again. That would hand the body to another origin,
    // so the exchange fails rather than go on with or without it.
    EXPECT_EQ(post("/post-again")->Failure, "the server redirects a request with a body to another origin");
    EXPECT_EQ(post("/post-here")->Text(),
              "POST, cookie 'session=7', key 'k3y', type 'application/x-www-form-urlencoded'")
        << "the same origin gets the same request";
}

TEST_F(Http, ATricklingServerIsLeftAtTheDeadline) {
    // A server of the test's own, which opens its answer and then sends a byte every tenth of a second for three
    // seconds: in a reply's body, and in the TLS handshake, after the head of a record far longer than it sends.
    const std::pair<std::string_view, const char*> openings[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", "http"},
        {"\x16\x03\x03\x40\x00", "https"},
    };
    for (const auto& [opening, scheme] : openings) {
        RawServer server([opening](int client) {
            // MSG_NOSIGNAL turns a write to a client that has left into an error instead of a
            // SIGPIPE, which would end the whole test program. The loop then stops early, so the
            // server's destructor need not wait out the three seconds.
            send(client, opening.data(), opening.size(), MSG_NOSIGNAL);
            for (int sent = 0; sent < 30 && send(client, "x", 1, MSG_NOSIGNAL) == 1; ++sent) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        // At 600 ms some six bytes have trickled in. As bytes keep coming, a limit on the silence
        // between two reads would not end the exchange; only one on its whole length does.
        const int usual = HttpResponse::DeadlineMilliseconds.exchange(600);
        const auto start = std::chrono::steady_clock::now();
        const auto response = HttpRequest(fmt::format("{}://127.0.0.1:{}/", scheme, server.port)).Send();
        response->Wait();
        const auto took = std::chrono::steady_clock::now() - start;
        // Put back before the checks, since the value is shared by every later request in the
        // process.
        HttpResponse::DeadlineMilliseconds = usual;
        EXPECT_EQ(response->Failure, "the server takes too long over the whole exchange") << scheme;
        // The trickle lasts about three seconds, so an end within two shows that the client did
        // not wait for it.
        EXPECT_LT(took, std::chrono::seconds(2)) << scheme;
    }
}

TEST_F(Http, HeaderNamesInAnyCaseAreHeardAndA308KeepsTheRequest) {
    Bytes packed;
    const std::string_view text = "unpacked";
    MemoryStream source({text.begin(), text.end()});
    // Deflate pulls its input through the first callback and hands out packed pieces through the
    // second. It is done before the server's thread starts, so that thread only reads `packed`.
    Deflate([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); },
            [&](ByteView piece) { packed.insert(packed.end(), piece.begin(), piece.end()); });
    // The callback refers to `packed`, which therefore has to be declared before the server: the
    // server is destroyed first and joins its thread while the bytes still exist.
    RawServer server([&](int client) {
        std::string request;
        char letter = 0;
        // Read byte by byte up to the blank line that ends the request's head; a client that
        // closes early ends the loop too.
        while (!request.ends_with("\r\n\r\n") && recv(client, &letter, 1, 0) == 1) {
            request += letter;
        }
        // /lower gets the redirection and another path the packed text. The server closes after
        // each answer, so the second request comes on a new connection.
        const std::string reply =
            request.starts_with("GET /lower ")
                ? "HTTP/1.1 302 Found\r\nlocation: /packed\r\ncontent-length: 0\r\n\r\n"
                : fmt::format("HTTP/1.1 200 OK\r\ncontent-encoding: deflate\r\nCONTENT-LENGTH: {}\r\n\r\n{}",
                              packed.size(), engine::AsText(packed));
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    });
    const auto response = Get(fmt::format("http://127.0.0.1:{}/lower", server.port));
    EXPECT_EQ(response->Failure, std::nullopt);
    EXPECT_EQ(response->StatusCode, 200) << "a lowercase location is followed";
    EXPECT_EQ(response->Text(), "unpacked") << "a lowercase coding is undone";

    HttpRequest post(_server.http + "/post-for-good");
    post.Method = "POST";
    post.Body = Bytes{'r', '=', '1'};
    post.Headers.Set("content-type", "text/plain");
    // Set replaces a line of the same name in other capitals, so the server sees the form type
    // alone and not text/plain.
    post.Headers.Set("Content-Type", "application/x-www-form-urlencoded");
    post.Headers.Set("Cookie", "session=7");
    const std::shared_ptr<HttpResponse> moved = post.Send();
    moved->Wait();
    // Unlike the 302 above, a 308 keeps the POST and the type of its body, and on the same origin
    // the cookie too. The key is empty because this request set none.
    EXPECT_EQ(moved->Text(), "POST, cookie 'session=7', key '', type 'application/x-www-form-urlencoded'");

    HttpHeaders headers;
    headers.Add("X-One", "1");
    headers.Add("x-two", "2");
    headers.Add("X-ONE", "3");
    // Add keeps lines of the same name side by side, and FindAll gives their values in the order
    // they were added.
    EXPECT_EQ(headers.FindAll("x-one"), (std::vector<std::string>{"1", "3"}));
    // Set writes its own spelling and value where X-One stood and drops the later X-ONE, so three
    // lines become two.
    headers.Set("x-one", "4");
    EXPECT_EQ(headers.ToString(";"), "x-one: 4;x-two: 2;") << "set in the place of the first";
    // Lines whose names are not in the list go; the names are compared without regard to case, so
    // X-TWO keeps x-two.
    const std::string_view kept[] = {"X-TWO"};
    headers.KeepOnly(kept);
    EXPECT_EQ(headers.ToString(";"), "x-two: 2;");
    headers.Remove("X-Two");
    EXPECT_EQ(headers.Lines().size(), 0U);
}

TEST_F(Http, WhatIsUnsafeFails) {
    // An unexpected success gets a text of its own, so that the comparison fails with something
    // readable.
    const auto failure = [](const std::string& address, const char* connection = "close") {
        return Get(address, connection)->Failure.value_or("no failure");
    };
    // This port shows a self-signed certificate that is not in the file SSL_CERT_FILE names.
    EXPECT_TRUE(failure(_server.untrusted).starts_with("bad certificate"));
    // The server and the certificate are the trusted ones, but the certificate is made out to
    // localhost and so does not match the address 127.0.0.1.
    EXPECT_TRUE(failure(ReplaceAll(_server.https, "localhost", "127.0.0.1")).starts_with("bad certificate"));
    EXPECT_EQ(failure(_server.https + "/down"), "the server redirects from https to http");
    // The value holds a line break and then what would read as a header of its own; the request
    // fails instead of sending X-Admin as a second line.
    EXPECT_EQ(failure(_server.http + "/who", "close\r\nX-Admin: 1"), "the request has a line break in a header");
}

TEST_F(Http, AContentCodingNotReadHereLeavesNoBodyAndNoFailure) {
    const auto response = Get(_server.http + "/brotli");
    EXPECT_EQ(response->StatusCode, 200);
    EXPECT_EQ(response->Failure, std::nullopt);
    // Without a way to undo the coding there is no body to give, and nullopt tells this apart from
    // a body that is empty.
    EXPECT_EQ(response->Bytes, std::nullopt);
    EXPECT_EQ(response->Text(), std::nullopt);
}

TEST_F(Http, ACallbackRunsWithoutAnybodyPolling) {
    // The callback holds a share of the promise, so the promise outlives the callback's last use
    // of it even when get returns and the test ends first.
    const auto status = std::make_shared<std::promise<int>>();
    std::future<int> heard = status->get_future();
    HttpRequest(_server.http + "/who").Send([status](const HttpResponse& reply) {
        status->set_value(reply.StatusCode);
    });
    // Nothing here polls or waits on a response; get blocks until the callback has run, and would
    // hang if it never did.
    EXPECT_EQ(heard.get(), 200);
}

TEST(HttpReply, IsReadByLengthByChunksOrToTheEnd) {
    // Each raw reply stands beside the body it must give, or beside "refused" where the reader
    // must throw. Chunk sizes are hexadecimal: A takes the ten bytes 0123456789, 1 takes the
    // exclamation mark, and 0 ends the body. A length of 0 leaves "more" unread, and 204 and 304
    // have no body whatever their headers say. Two lengths that agree pass, and two that differ do
    // not; a length beside chunks is refused in either order.
    const std::pair<std::string_view, const char*> cases[] = {
        {"HTTP/1.1 200\r\nContent-Length: 0\r\n\r\nmore", ""},
        {"HTTP/1.0 200 All is well\n\nto the end", "to the end"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n5", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n1\r\n!\r\n0\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n1\r\n!\r\n0\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n1\r\n!\r\n0\r\n\r\n",
         "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\nto the end", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, chunked\r\n\r\n1\r\n!\r\n0\r\n\r\n", "refused"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
         "HTTP/1.1 200 OK\r\ntransfer-encoding: CHUNKED\r\n\r\n2\r\nok\r\n0\r\n\r\n",
         "ok"},
        {"HTTP/1.1 100 Continue\r\n\r\n", "refused"},
        {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\nabc", "refused"},
        {"HTTP/1.1 099 Too Low\r\nContent-Length: 0\r\n\r\n", "refused"},
        {"HTTP/1.1 000 Nothing\r\nContent-Length: 0\r\n\r\n", "refused"},
        {"HTTP/1.1 600 Too High\r\nContent-Length: 0\r\n\r\n", "refused"},
        {"HTTP/1.1 599 Highest\r\nContent-Length: 0\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\nA\r\n0123456789\r\n1\r\n!\r\n0\r\n\r\n", "0123456789!"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n1\r\n!\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;name=val\r\n!\r\n2 ; a ; b=\"c\"\r\n?!\r\n0;x\r\n\r\n",
         "!?!"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n;x\r\n!\r\n0\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n+1\r\n!\r\n0\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n!\r\n", "refused"},
        {"HTTP/1.1 200 OK\rContent-Length: 0\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nX-Split: a\rb\r\nContent-Length: 0\r\n\r\n", "refused"},
        {"FOO/9 200 OK\r\nContent-Length: 0\r\n\r\n", "refused"},
        {"HTTP/2 200 OK\r\nContent-Length: 0\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nContent-Length: +2\r\n\r\nok", "refused"},
        {"HTTP/1.1 200 OK\r\nContent-Length:  2 \r\n\r\nok", "ok"},
        {"HTTP/1.1 200 OK\r\nContent-Length : 2\r\n\r\nok", "refused"},
        {"HTTP/1.1 200 OK\r\n Content-Length: 2\r\n\r\nok", "refused"},
        {"HTTP/1.1 200 OK\r\n: 2\r\n\r\nok", "refused"},
        {"HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\nhello", ""},
        {"HTTP/1.1 304 Not Modified\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\nshort", "refused"},
        {"HTTP/1.1 200 OK\r\nno colon\r\n\r\n", "refused"},
        {"HTTP/1.1\r\n\r\n", "refused"},
        {"HTTP/1.1 20 OK\r\n\r\n", "refused"},
        {"HTTP/1.1 2000 OK\r\n\r\n", "refused"},
        {"HTTP/1.1 +20 OK\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n!XY0\r\n\r\n", "refused"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\ncontent-length: 3\r\n\r\nabc", "refused"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nabc", "ab"},
    };
    for (const auto& [text, expected] : cases) {
        MemoryStream source({text.begin(), text.end()});
        HttpReply reply;
        try {
            // At most three bytes come with each read, so line ends and chunk heads arrive split
            // over several reads. first(3) requires the reader to offer a buffer of at least three
            // bytes.
            HttpReplyReader([&](std::span<std::uint8_t> buffer) { return source.Read(buffer.first(3)); }).Read(reply);
            EXPECT_EQ(reply.Text(), expected) << text;
        } catch (const engine::DataError&) {
            // A throw is right only for a case marked "refused"; if such a case is read without
            // one, the comparison above fails.
            EXPECT_STREQ(expected, "refused") << text;
        }
    }
}

TEST(HttpReply, TheStatusLineAndRepeatedHeadersAreKeptAsTheyCame) {
    const std::string_view text =
        "HTTP/1.1 204\r\nSet-Cookie: a=1\r\nX-Other: \t two words \r\nSet-Cookie:b=2\r\nSet-Cookie: c=3\r\n\r\n";
    MemoryStream source({text.begin(), text.end()});
    HttpReply reply;
    HttpReplyReader([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); }).Read(reply);
    EXPECT_EQ(reply.Protocol, "HTTP/1.1");
    EXPECT_EQ(reply.StatusCode, 204);
    EXPECT_EQ(reply.StatusText, "") << "a status line of two words";
    EXPECT_EQ(reply.Headers.FindAll("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
    EXPECT_EQ(reply.Headers.Find("X-Other"), "two words");
    EXPECT_EQ(reply.Headers.Find("x-OTHER"), "two words") << "names match however they are capitalised";
    // Written out, each header has one space after its colon, however it came, and the empty
    // status text leaves the space after 204.
    EXPECT_EQ(reply.ToString(),
              "HTTP/1.1 204 \nSet-Cookie: a=1\nX-Other: two words\nSet-Cookie: b=2\nSet-Cookie: c=3\n");
    EXPECT_EQ(HttpReply{}.ToString(), "") << "no status line was read";

    const std::string_view longer = "HTTP/1.0 404 Not  Found\r\n\r\n";
    MemoryStream again({longer.begin(), longer.end()});
    // The same object is read into again, and the new status text takes the place of the old.
    HttpReplyReader([&](std::span<std::uint8_t> buffer) { return again.Read(buffer); }).Read(reply);
    EXPECT_EQ(reply.StatusText, "Not  Found") << "the words after the code, rejoined at each single space";

    HttpRequest request("http://example.org/a?b=1");
    request.Method = "PUT";
    // These are the headers a request has before anyone sets one. The Host has no port, as 80 is
    // the scheme's own.
    EXPECT_EQ(request.ToString(),
              "PUT /a?b=1 HTTP/1.1\nHost: example.org\nUser-Agent: Emberroad\nAccept: */*\n"
              "Accept-Encoding: gzip, deflate\nConnection: close\n");
}

TEST(PendingOperation, TheCallbackRunsOnceWhicheverComesFirst) {
    // Makes Complete callable from the test, which plays the part of the work that ends.
    struct Work : PendingOperation {
        using PendingOperation::Complete;
        using PendingOperation::PendingOperation;
    };
    int runs = 0;
    const auto count = [&] { ++runs; };

    Work unpolled(count);
    EXPECT_TRUE(unpolled.OnComplete());
    unpolled.Complete();
    EXPECT_EQ(runs, 1) << "nobody polls, so it runs where the work ends";
    // Once run, the callback is given up, so a late poll cannot run it a second time.
    EXPECT_FALSE(unpolled.OnComplete());
    EXPECT_FALSE(unpolled.MoveNext());
    EXPECT_EQ(runs, 1);

    Work polled(count);
    // This first poll shows that somebody is polling. Complete then leaves the callback to the
    // next MoveNext, which runs it and returns false; the count goes from 1 to 2 there and the
    // poll after it adds nothing.
    EXPECT_TRUE(polled.MoveNext());
    polled.Complete();
    EXPECT_EQ(runs, 1) << "left for the next poll";
    EXPECT_FALSE(polled.MoveNext());
    EXPECT_FALSE(polled.MoveNext());
    EXPECT_EQ(runs, 2);

    Work late;
    late.Complete();
    late.SetOnComplete(count);
    EXPECT_EQ(runs, 3) << "set once the work is done, it runs at once";
    EXPECT_FALSE(late.MoveNext());
    EXPECT_EQ(runs, 3);
}

TEST(HttpReply, AnInterimReplyIsReadPastToTheReplyProper) {
    const std::string_view text =
        "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\nHTTP/1.1 201 Made\r\nContent-Length: 2\r\n\r\nok";
    MemoryStream source({text.begin(), text.end()});
    HttpReply reply;
    HttpReplyReader([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); }).Read(reply);
    EXPECT_EQ(reply.StatusCode, 201);
    EXPECT_EQ(reply.StatusText, "Made");
    // The headers of the interim reply are dropped with it and do not mix with those of the 201.
    EXPECT_EQ(reply.Headers.Find("X-Interim"), std::nullopt);
    EXPECT_EQ(reply.Text(), "ok");
}

TEST(HttpReply, DeflateIsReadWrappedAsTheStandardAsksAndBare) {
    const std::string_view text = "灯 relit, 灯 relit, 灯 relit";
    Bytes raw;
    MemoryStream source({text.begin(), text.end()});
    Deflate([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); },
            [&](ByteView piece) { raw.insert(raw.end(), piece.begin(), piece.end()); });
    // The zlib wrapping: a head of deflate with a 32 KiB window, then the Adler-32 of the text, high byte first.
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    // `low` is one plus the sum of the bytes and `high` the sum of the values `low` takes, both
    // modulo 65521. For the one letter "a", 97, both would be 98, and the check 98 << 16 | 98.
    for (const char letter : text) {
        // Without the cast the bytes of 灯, all above 127, would count as negative where char is
        // signed.
        low = (low + static_cast<std::uint8_t>(letter)) % 65521;
        high = (high + low) % 65521;
    }
    const std::uint32_t check = high << 16 | low;
    Bytes wrapped = {0x78, 0x9C};
    wrapped.insert(wrapped.end(), raw.begin(), raw.end());
    for (const int shift : {24, 16, 8, 0}) {
        wrapped.push_back(static_cast<std::uint8_t>(check >> shift));
    }
    // Both forms come under the one name "deflate", so the decoder has to tell them apart by their
    // bytes.
    for (const Bytes& coded : {raw, wrapped}) {
        const std::optional<Bytes> decoded = HttpReply::Decode("deflate", coded, 1000);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(engine::AsText(*decoded), text);
    }
    // A coding that is not read here gives nullopt, while damaged data in one that is read throws,
    // as below.
    for (const char* coding : {"br", "identity", "x-gzip"}) {
        EXPECT_EQ(HttpReply::Decode(coding, raw, 1000), std::nullopt) << coding;
    }
    // Flips one bit in the last byte of the Adler-32. The packed data is still whole, so only the
    // check can refuse it.
    wrapped.back() ^= 1;
    EXPECT_THROW(HttpReply::Decode("deflate", wrapped, 1000), engine::DataError) << "the check is kept";
}

TEST(HttpReply, LongLinesHeapsOfHeadersAndLargeBodiesAreRefused) {
    // Three replies, each too large in its own way: a header line of 9008 characters, a hundred
    // header lines of 1008 each, and a body of 2000 bytes where the reader is given a limit of
    // 1000. The body has no stated length, so its size shows only as it is read.
    const std::string longLine = "HTTP/1.1 200 OK\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n";
    std::string manyHeaders = "HTTP/1.1 200 OK\r\n";
    for (int line = 0; line < 100; ++line) {
        manyHeaders += "X-Line: " + std::string(1000, 'b') + "\r\n";
    }
    manyHeaders += "\r\n";
    const std::string large = "HTTP/1.1 200 OK\r\n\r\n" + std::string(2000, 'c');
    const std::string fits = "HTTP/1.1 200 OK\r\n\r\n" + std::string(1000, 'c');
    for (const std::string& text : {longLine, manyHeaders, large}) {
        MemoryStream source({text.begin(), text.end()});
        HttpReply reply;
        EXPECT_THROW(
            HttpReplyReader([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); }, 1000).Read(reply),
            engine::DataError)
            << text.substr(0, 40);
    }
    // A body of exactly the limit is still accepted.
    MemoryStream source({fits.begin(), fits.end()});
    HttpReply reply;
    HttpReplyReader([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); }, 1000).Read(reply);
    EXPECT_EQ(reply.Bytes->size(), 1000U);
}

TEST(Uri, LinksAreResolvedAndMadeSafe) {
    // The first case below shows what parsing does to this address: scheme and host become
    // lowercase and the fragment #top is dropped.
    const engine::Uri base = *engine::Uri::Parse("HTTPS://Example.org:8443/a/b/c?q=/1#top");
    // Links resolve against the folder /a/b/, and "?r" replaces the query alone. Three steps up
    // from there stop at the root, which gives /x/. Spaces and line breaks are percent-encoded, so
    // a link cannot break a request's first line. "none" stands for nullopt: a scheme other than
    // http and https, a user name before the host, or a port above 65535.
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
