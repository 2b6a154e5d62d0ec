#include "storage/web/http_response.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/net/connection.h"
#include "engine/platform/thread_pool.h"
#include "storage/web/http_request.h"

namespace ember {
using engine::NetworkError;
namespace {

constexpr int kRedirections[] = {301, 302, 303, 307, 308};
/// The redirections that repeat the request as it was, body and method: for a while and for good.
constexpr int kKeepsRequest[] = {307, 308};
constexpr std::string_view kLineEnd = "\r\n";

/// A line break would let a value write headers of its own.
void RequireOneLine(std::string_view text) {
    if (text.find_first_of(kLineEnd) != std::string_view::npos) {
        throw NetworkError("the request has a line break in a header");
    }
}

std::string WriteHead(const HttpRequest& request) {
    const std::string requestLine = fmt::format("{} {} {}", request.Method, request.Uri.pathAndQuery, request.Protocol);
    RequireOneLine(requestLine);
    HttpHeaders headers = request.Headers;
    headers.Set("Host", request.Uri.Authority());
    if (request.Body) {
        headers.Set("Content-Length", std::to_string(request.Body->size()));
    }
    for (const HttpHeaders::Line& line : headers.Lines()) {
        RequireOneLine(line.name);
        RequireOneLine(line.value);
    }
    return fmt::format("{1}{0}{2}{0}", kLineEnd, requestLine, headers.ToString(kLineEnd));
}

using Clock = std::chrono::steady_clock;

/// One connection to one origin.
class Channel {
public:
    Channel(const engine::Uri& uri, Clock::time_point deadline, std::size_t maxBody)
        : _connection(uri.host, uri.port, std::chrono::milliseconds(HttpResponse::TimeoutMilliseconds.load())),
          _reader(
              [this, deadline](std::span<std::uint8_t> buffer) {
                  if (Clock::now() > deadline) {
                      throw NetworkError("the server takes too long over the whole exchange", true);
                  }
                  return _connection.Read(buffer);
              },
              maxBody) {
        if (uri.IsSecure()) {
            _connection.StartTls(deadline);
        }
    }

    void Send(std::string_view head, const std::optional<Bytes>& body) {
        _connection.Write(engine::AsBytes(head));
        if (body) {
            _connection.Write(*body);
        }
    }

    /// For a connection that has been used before. False when the server has closed it meanwhile.
    bool SendAgain(std::string_view head, const std::optional<Bytes>& body) {
        try {
            Send(head, body);
            return _reader.HasMore();
        } catch (const NetworkError& error) {
            // A server that is only slow has the request, and must not get it twice.
            if (error.IsTimeout()) {
                throw;
            }
            return false;
        }
    }

    void Receive(HttpReply& reply) { _reader.Read(reply); }

private:
    engine::Connection _connection;
    HttpReplyReader _reader;
};

/// The headers that go on to another origin; cookies, keys, tokens and whatever else the caller added stay behind.
constexpr std::string_view kHeadersForAnotherOrigin[] = {"User-Agent", "Accept", "Accept-Encoding", "Accept-Language",
                                                         "Connection"};

class Exchange {
public:
    Exchange(HttpRequest request, HttpReply& reply)
        : _request(std::move(request)),
          _reply(reply),
          _deadline(Clock::now() + std::chrono::milliseconds(HttpResponse::DeadlineMilliseconds.load())) {}

    void Run() {
        Ask();
        for (int requests = 1; IsRedirection(); ++requests) {
            if (requests >= HttpResponse::RedirectLimit) {
                return;
            }
            Redirect();
            Ask();
        }
        if (_reply.Headers.Find("Content-Encoding")) {
            const std::optional<Bytes> coded = std::exchange(_reply.Bytes, std::nullopt);
            _reply.Bytes =
                HttpReply::Decode(_reply.Headers.FindWord("Content-Encoding"), *coded, _request.MaxReplyBytes);
        }
    }

private:
    void Ask() {
        const std::string head = WriteHead(_request);
        if (!_channel || !_channel->SendAgain(head, _request.Body)) {
            _channel.emplace(_request.Uri, _deadline, _request.MaxReplyBytes);
            _channel->Send(head, _request.Body);
        }
        _channel->Receive(_reply);
    }

    bool IsRedirection() const {
        return std::ranges::count(kRedirections, _reply.StatusCode) > 0 && _reply.Headers.Find("Location");
    }

    void Redirect() {
        std::optional<engine::Uri> next = _request.Uri.Resolve(*_reply.Headers.Find("Location"));
        if (!next) {
            throw NetworkError("the server redirects to something that is not a web address");
        }
        if (_request.Uri.IsSecure() && !next->IsSecure()) {
            throw NetworkError("the server redirects from https to http");
        }
        const bool sameOrigin = next->HasSameOrigin(_request.Uri);
        // Only 307 and 308 ask for the same request again; the others are followed by a plain GET, as browsers do.
        if (std::ranges::count(kKeepsRequest, _reply.StatusCode) == 0 && _request.Method != "HEAD") {
            _request.Method = "GET";
            _request.Body.reset();
            _request.Headers.Remove("Content-Type");
        }
        if (!sameOrigin) {
            if (_request.Body) {
                throw NetworkError("the server redirects a request with a body to another origin");
            }
            _request.Headers.KeepOnly(kHeadersForAnotherOrigin);
        }
        if (!sameOrigin || _request.Headers.FindWord("Connection") == "close" ||
            _reply.Headers.FindWord("Connection") == "close") {
            _channel.reset();
        }
        _request.Uri = std::move(*next);
    }

    HttpRequest _request;
    HttpReply& _reply;
    Clock::time_point _deadline;
    std::optional<Channel> _channel;
};

}  // namespace

std::shared_ptr<HttpResponse> HttpResponse::Start(HttpRequest request) {
    auto response = std::make_shared<HttpResponse>();
    engine::ThreadPool::Shared().Run([response, request = std::move(request)]() mutable {
        try {
            Exchange(std::move(request), *response).Run();
        } catch (const std::exception& error) {
            response->Failure = error.what();
        }
        response->Complete();
    });
    return response;
}

}  // namespace ember
