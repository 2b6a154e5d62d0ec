#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "storage/web/http_request.h"
#include "storage/web/http_response.h"
#include "storage/web/web_operation.h"

/// What the web client's operations have in common.
namespace ember::web {

/// Makes an operation's value of a finished exchange and the JSON object in its body, which is null without one.
using ReplyHandler = std::function<WebValue(const HttpResponse& response, const nlohmann::json& object)>;

/// Builds the request on its first step, so that a bad address ends the operation with an error; then waits.
WebOperation Exchange(std::function<HttpRequest()> build, ReplyHandler handle);

nlohmann::json ParseObject(const HttpResponse& response);
void SetBody(HttpRequest& request, std::string_view contentType, ByteView body);

}  // namespace ember::web
