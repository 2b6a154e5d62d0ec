#include "storage/web/web_api_client.h"

#include <fmt/format.h>
#include <utf8.h>

#include <nlohmann/json.hpp>

#include "engine/platform/preferences.h"
#include "engine/platform/system_kind.h"
#include "storage/web/web_exchange.h"

namespace ember {
using engine::PercentEncode;
using nlohmann::json;
namespace {

/// Wraps as a signed 32-bit value; the sum is made unsigned, where wrapping is defined.
std::int32_t HashClientId(std::string_view id) {
    constexpr std::uint32_t kMultiplier = 31;
    std::uint32_t hash = 0;
    for (const char16_t unit : utf8::utf8to16(utf8::replace_invalid(std::string(id)))) {
        hash = hash * kMultiplier + unit;
    }
    return static_cast<std::int32_t>(hash);
}

/// Ends in a `Record` of the reply's object, or in `problem` when it has none.
template <typename Record>
web::ReplyHandler ReadRecord(const char* problem) {
    return [problem](const HttpResponse& response, const json& object) -> WebValue {
        if (response.Failure) {
            return TransportFailure{*response.Failure};
        }
        return object.is_null() ? WebValue(WebApiError{.Message = problem}) : WebValue(Record(object));
    };
}

WebOperation PostForm(std::string address, std::string form, const char* problem) {
    const auto build = [address = std::move(address), form = std::move(form)] {
        HttpRequest request(address);
        request.Method = "POST";
        web::SetBody(request, "application/x-www-form-urlencoded", engine::AsBytes(form));
        return request;
    };
    return web::Exchange(build, ReadRecord<TokenResponse>(problem));
}

WebOperation Get(std::string address, web::ReplyHandler handle) {
    return web::Exchange([address = std::move(address)] { return HttpRequest(address); }, std::move(handle));
}

/// What an operation that should have ended in a `Record` without an error ended in instead.
template <typename Record>
std::optional<WebValue> ProblemOf(const WebOperation& operation) {
    const auto* record = std::get_if<Record>(&operation.Current());
    if (record == nullptr) {
        return operation.Current();
    }
    return record->error ? std::optional<WebValue>(*record->error) : std::nullopt;
}

}  // namespace

std::string WebApiClient::KeyOf(const StoredText& text) const {
    return fmt::format("{}{}", text.keyPrefix, HashClientId(ClientId.value_or("")));
}

std::string WebApiClient::Load(StoredText& text) const {
    if (!text.cached) {
        text.cached = engine::preferences::Get(KeyOf(text));
    }
    return *text.cached;
}

void WebApiClient::Store(StoredText& text, OptionalText value) const {
    // An empty cache may only mean that nothing was loaded yet, so a deletion always reaches the store.
    if (!value) {
        engine::preferences::Remove(KeyOf(text));
    } else if (value != text.cached) {
        engine::preferences::Set(KeyOf(text), *value);
    }
    text.cached = std::move(value);
}

std::string WebApiClient::AccessToken() {
    // Another client of the same id may have signed in since.
    if (_accessToken.cached == "") {
        _accessToken.cached.reset();
    }
    return Load(_accessToken);
}

std::string WebApiClient::RefreshToken() {
    return Load(_refreshToken);
}

std::string WebApiClient::Account() {
    return Load(_account);
}

void WebApiClient::SetAccessToken(OptionalText token) {
    Store(_accessToken, std::move(token));
}

void WebApiClient::SetRefreshToken(OptionalText token) {
    Store(_refreshToken, std::move(token));
}

void WebApiClient::SetAccount(OptionalText account) {
    Store(_account, std::move(account));
}

std::string WebApiClient::RedirectAddress() {
    return "emberroad://authorized";
}

std::string WebApiClient::AuthorizationAddress() const {
    return fmt::format("{}/authorize?response_type=code&redirect_uri={}&client_id={}", _service,
                       PercentEncode(RedirectAddress()), PercentEncode(ClientId.value_or("")));
}

WebOperation WebApiClient::CheckCredentials() const {
    // A phone's client is a public one, which the service knows by its id alone.
    if (engine::GetSystemKind() == engine::SystemKind::Android) {
        if (!ClientId) {
            co_return WebApiError{.Message = "the client id is not set"};
        }
        co_return WebApiResult{};
    }
    if (!ClientId || !ClientSecret) {
        co_return WebApiError{.Message = "the client id or the client secret is not set"};
    }
    co_return WebApiResult{};
}

WebOperation WebApiClient::WaitForToken() const {
    if (std::chrono::system_clock::now() >= TokenExpiry) {
        co_await std::suspend_always{};
    }
    co_return WebValue{};
}

WebOperation WebApiClient::AfterTokenStep(WebOperation operation) const {
    WebOperation step = WaitForToken();
    while (step.MoveNext()) {
        co_await std::suspend_always{};
    }
    if (const auto* error = std::get_if<WebApiError>(&step.Current())) {
        co_return *error;
    }
    while (operation.MoveNext()) {
        co_await std::suspend_always{};
    }
    co_return operation.Current();
}

WebOperation WebApiClient::ExchangeCode(std::string code) const {
    std::string form =
        fmt::format("code={}&client_id={}&client_secret={}&redirect_uri={}&grant_type=authorization_code",
                    PercentEncode(code), PercentEncode(ClientId.value_or("")), PercentEncode(ClientSecret.value_or("")),
                    PercentEncode(RedirectAddress()));
    return PostForm(_service + "/token", std::move(form), "the reply to the code holds no tokens");
}

WebOperation WebApiClient::RefreshAccessToken(std::string refreshToken) const {
    std::string form = fmt::format("client_id={}&client_secret={}&refresh_token={}&grant_type=refresh_token",
                                   PercentEncode(ClientId.value_or("")), PercentEncode(ClientSecret.value_or("")),
                                   PercentEncode(refreshToken));
    return PostForm(_service + "/token", std::move(form), "the reply to the refresh holds no token");
}

WebOperation WebApiClient::GetTokenInfo(std::string accessToken) const {
    return Get(_service + "/token/info?token=" + PercentEncode(accessToken),
               ReadRecord<TokenInfoResponse>("the reply does not describe the token"));
}

WebOperation WebApiClient::RevokeToken(std::string token) const {
    const auto handle = [](const HttpResponse& response, const json& object) {
        return response.Failure ? WebValue(TransportFailure{*response.Failure}) : RevokeResponse{ParseError(object)};
    };
    return Get(_service + "/token/revoke?token=" + PercentEncode(token), handle);
}

WebOperation WebApiClient::Authorize(std::string code) {
    return ObtainTokens(ExchangeCode(std::move(code)), true);
}

WebOperation WebApiClient::RefreshAuthorization() {
    return ObtainTokens(RefreshAccessToken(RefreshToken()), false);
}

WebOperation WebApiClient::ObtainTokens(WebOperation tokenRequest, bool storeRefreshToken) {
    while (tokenRequest.MoveNext()) {
        co_await std::suspend_always{};
    }
    if (std::optional<WebValue> problem = ProblemOf<TokenResponse>(tokenRequest)) {
        co_return std::move(*problem);
    }
    const auto& tokens = std::get<TokenResponse>(tokenRequest.Current());
    SetAccessToken(tokens.AccessToken);
    if (storeRefreshToken) {
        SetRefreshToken(tokens.RefreshToken);
    }

    WebOperation infoRequest = GetTokenInfo(AccessToken());
    while (infoRequest.MoveNext()) {
        co_await std::suspend_always{};
    }
    if (std::optional<WebValue> problem = ProblemOf<TokenInfoResponse>(infoRequest)) {
        co_return std::move(*problem);
    }
    if (const OptionalText& account = std::get<TokenInfoResponse>(infoRequest.Current()).Account) {
        SetAccount(account);
    }
    co_return WebValue{};
}

WebOperation WebApiClient::SignOut() {
    CallerFlag = false;
    WebOperation revocation = RevokeToken(AccessToken());
    while (revocation.MoveNext()) {
        co_await std::suspend_always{};
    }
    SetAccessToken(std::nullopt);
    SetRefreshToken(std::nullopt);
    co_return ProblemOf<RevokeResponse>(revocation).value_or(WebApiResult{});
}

}  // namespace ember
