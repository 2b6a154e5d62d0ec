#include "storage/web/web_exchange.h"

#include <nlohmann/json.hpp>

namespace ember::web {

WebOperation Exchange(std::function<HttpRequest()> build, ReplyHandler handle) {
    const std::shared_ptr<HttpResponse> response = build().Send();
    while (!response->IsDone()) {
        co_await std::suspend_always{};
    }
    co_return handle(*response, ParseObject(*response));
}

nlohmann::json ParseObject(const HttpResponse& response) {
    nlohmann::json body = nlohmann::json::parse(response.Text().value_or(""), nullptr, false);
    if (!body.is_object()) {
        body = nullptr;
    }
    return body;
}

void SetBody(HttpRequest& request, std::string_view contentType, ByteView body) {
    request.Headers.Set("Content-Type", std::string(contentType));
    request.Body.emplace(body.begin(), body.end());
}

}  // namespace ember::web
