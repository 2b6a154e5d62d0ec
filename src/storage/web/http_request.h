#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/uri.h"
#include "storage/bytes.h"
#include "storage/web/http_headers.h"

namespace ember {

class HttpResponse;

/// What to ask a server. A request may be sent any number of times.
struct HttpRequest {
    /// A GET with the default headers, which accept compression and ask the server to close after its reply.
    explicit HttpRequest(engine::Uri address);
    /// Throws `DataError` for a text that is no http or https address.
    explicit HttpRequest(std::string_view address);

    /// Starts the exchange on the thread pool.
    std::shared_ptr<HttpResponse> Send(std::function<void(const HttpResponse&)> onComplete = {}) const;

    std::string ToString() const;

    std::string Method = "GET";
    std::string Protocol = "HTTP/1.1";
    engine::Uri Uri;
    HttpHeaders Headers;
    std::optional<Bytes> Body;
    /// The largest body of a reply that is taken, before and after its content coding; a larger one is a failure.
    std::size_t MaxReplyBytes = std::size_t{8} << 20;
};

}  // namespace ember
