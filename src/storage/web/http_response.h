#pragma once

#include <atomic>
#include <memory>

#include "storage/web/http_reply.h"
#include "storage/web/pending_operation.h"

namespace ember {

struct HttpRequest;

/// An exchange with a server, redirections included. Read the reply only once it is done. Status codes are the
/// caller's to judge; nothing is thrown.
class HttpResponse : public PendingOperation, public HttpReply {
public:
    /// Each read, write and connection gives up after this.
    static inline std::atomic<int> TimeoutMilliseconds = 5000;
    /// The whole exchange, redirections included, gives up after this, however steadily the server trickles.
    static inline std::atomic<int> DeadlineMilliseconds = 30000;
    /// The most requests that one exchange makes.
    static inline std::atomic<int> RedirectLimit = 5;

    static std::shared_ptr<HttpResponse> Start(HttpRequest request);

    /// What ended the exchange early. The fields that were read by then keep their values.
    std::optional<std::string> Failure;
};

}  // namespace ember
