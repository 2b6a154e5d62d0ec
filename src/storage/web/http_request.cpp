#include "storage/web/http_request.h"

#include <fmt/format.h>

#include "engine/platform/errors.h"
#include "storage/web/http_response.h"

namespace ember {
namespace {

engine::Uri ParseAddress(std::string_view address) {
    std::optional<engine::Uri> uri = engine::Uri::Parse(address);
    if (!uri) {
        // The address may hold a token, so it is not repeated here.
        throw engine::DataError("not a web address");
    }
    return std::move(*uri);
}

}  // namespace

HttpRequest::HttpRequest(engine::Uri address) : Uri(std::move(address)) {
    Headers.Add("Host", Uri.Authority());
    Headers.Add("User-Agent", "Emberroad");
    Headers.Add("Accept", "*/*");
    Headers.Add("Accept-Encoding", "gzip, deflate");
    Headers.Add("Connection", "close");
}

HttpRequest::HttpRequest(std::string_view address) : HttpRequest(ParseAddress(address)) {}

std::shared_ptr<HttpResponse> HttpRequest::Send(std::function<void(const HttpResponse&)> onComplete) const {
    std::shared_ptr<HttpResponse> response = HttpResponse::Start(*this);
    if (onComplete) {
        response->SetOnComplete([&reply = *response, onComplete = std::move(onComplete)] { onComplete(reply); });
    }
    return response;
}

std::string HttpRequest::ToString() const {
    return fmt::format("{} {} {}\n{}", Method, Uri.pathAndQuery, Protocol, Headers.ToString("\n"));
}

}  // namespace ember
