#include <nlohmann/json.hpp>

#include "storage/web/web_api_client.h"
#include "storage/web/web_exchange.h"

namespace ember {
using engine::PercentEncode;
using nlohmann::json;
namespace {

constexpr int kStatusOk = 200;
constexpr const char* kUploadProblem = "the reply to the upload does not describe a file";

/// The error of an exchange that failed, or whose object reports one.
std::optional<WebApiError> ErrorOf(const HttpResponse& response, const json& object) {
    return response.Failure ? WebApiError{response.StatusCode, *response.Failure} : ParseError(object);
}

/// Ends in what `parse` makes of the reply's object, or in `problem` when it has none.
template <typename Parse>
web::ReplyHandler ReadObject(const char* problem, Parse parse) {
    return [problem, parse](const HttpResponse& response, const json& object) -> WebValue {
        if (std::optional<WebApiError> error = ErrorOf(response, object)) {
            return std::move(*error);
        }
        return object.is_null() ? WebValue(WebApiError{.Message = problem}) : WebApiResult{parse(object)};
    };
}

web::ReplyHandler ReadFile(const char* problem) {
    return ReadObject(problem, [](const json& object) { return RemoteFile(object); });
}

HttpRequest WithJson(HttpRequest request, const nlohmann::ordered_json& body) {
    web::SetBody(request, "application/json", engine::AsBytes(body.dump()));
    return request;
}

/// Why an upload cannot go on from the reply that should have opened it.
std::optional<WebApiError> OpeningProblem(const HttpResponse& response) {
    if (!response.Bytes) {
        return WebApiError{response.StatusCode, "the upload could not be opened"};
    }
    if (response.StatusCode != kStatusOk) {
        const json object = web::ParseObject(response);
        if (object.is_null()) {
            return WebApiError{.Message = kUploadProblem};
        }
        if (std::optional<WebApiError> error = ParseError(object)) {
            return error;
        }
    }
    if (!response.Headers.Find("Location")) {
        return WebApiError{.Message = "the service gave no address for the upload"};
    }
    return std::nullopt;
}

WebOperation Fail(const char* problem) {
    co_return WebApiError{.Message = problem};
}

std::string EncodeId(const RemoteFile& file) {
    return PercentEncode(file.Id.value_or(""));
}

}  // namespace

HttpRequest WebApiClient::Authorised(std::string_view method, std::string_view address) {
    HttpRequest request(address);
    request.Method = method;
    request.Headers.Set("Authorization", "Bearer " + AccessToken());
    return request;
}

WebOperation WebApiClient::GetFile(std::string id) {
    return AfterTokenStep(web::Exchange(
        [this, id = std::move(id)] { return Authorised("GET", _service + "/files/" + PercentEncode(id)); },
        ReadFile("the reply does not describe a file")));
}

WebOperation WebApiClient::ListFiles(std::string query) {
    return AfterTokenStep(web::Exchange(
        [this, query = std::move(query)] {
            return Authorised("GET", _service + "/files?where=" + PercentEncode(query));
        },
        ReadObject("the reply is not a list of files", ParseFileList)));
}

WebOperation WebApiClient::ListChildren(const RemoteFile& folder) {
    // The id is encoded by itself too, so that it cannot add terms to the query.
    return ListFiles("folder:" + EncodeId(folder));
}

WebOperation WebApiClient::CreateFolder(std::string name, std::optional<RemoteFile> parent) {
    RemoteFile folder;
    folder.Title = std::move(name);
    folder.MimeType = RemoteFile::kFolderKind;
    if (parent) {
        folder.Parents = std::vector{parent->Id};
    }
    nlohmann::ordered_json body = folder.ToDictionary();
    body.erase("details");
    return AfterTokenStep(
        web::Exchange([this, body] { return WithJson(Authorised("POST", _service + "/files"), body); },
                      ReadFile("the reply does not describe the new folder")));
}

WebOperation WebApiClient::DeleteFile(RemoteFile file) {
    const auto handle = [](const HttpResponse& response, const json& object) {
        const std::optional<WebApiError> error = ErrorOf(response, object);
        return error ? WebValue(*error) : WebApiResult{};
    };
    return AfterTokenStep(
        web::Exchange([this, id = EncodeId(file)] { return Authorised("DELETE", _service + "/files/" + id); }, handle));
}

WebOperation WebApiClient::UpdateFile(RemoteFile file) {
    const auto build = [this, file = std::move(file)] {
        return WithJson(Authorised("PUT", _service + "/files/" + EncodeId(file)), file.ToDictionary());
    };
    const auto handle = [](const HttpResponse& response, const json& object) {
        constexpr const char* kProblem = "the reply does not describe the updated file";
        return response.Failure ? WebApiError{.Message = kProblem} : ReadFile(kProblem)(response, object);
    };
    return AfterTokenStep(web::Exchange(build, handle));
}

WebOperation WebApiClient::UploadFile(RemoteFile file, Bytes data) {
    return AfterTokenStep(Upload(std::move(file), std::move(data)));
}

WebOperation WebApiClient::Upload(RemoteFile file, Bytes data) {
    std::string address = _service + "/uploads/" + EncodeId(file);
    if (file.Id.value_or("").empty()) {
        HttpRequest opening = WithJson(Authorised("POST", _service + "/uploads"), file.ToDictionary());
        opening.Headers.Set("Upload-Type", file.MimeType.value_or(""));
        opening.Headers.Set("Upload-Length", std::to_string(data.size()));
        const std::shared_ptr<HttpResponse> opened = opening.Send();
        while (!opened->IsDone()) {
            co_await std::suspend_always{};
        }
        if (std::optional<WebApiError> problem = OpeningProblem(*opened)) {
            co_return std::move(*problem);
        }
        address = *opened->Headers.Find("Location");
    }

    const auto build = [&] {
        HttpRequest request = Authorised("PUT", address);
        web::SetBody(request, "application/octet-stream", data);
        return request;
    };
    WebOperation upload = web::Exchange(build, ReadFile(kUploadProblem));
    while (upload.MoveNext()) {
        co_await std::suspend_always{};
    }
    co_return upload.Current();
}

WebOperation WebApiClient::DownloadFile(const RemoteFile& file) {
    const std::string address = file.DownloadUrl.value_or("");
    return address.empty() ? Fail("the file has no address to download from") : Download(address);
}

WebOperation WebApiClient::Download(std::string address) {
    const auto handle = [](const HttpResponse& response, const json& /*object*/) -> WebValue {
        if (response.Failure) {
            return WebApiError{response.StatusCode, *response.Failure};
        }
        return response.Bytes ? WebApiResult{*response.Bytes} : WebApiResult{};
    };
    return AfterTokenStep(
        web::Exchange([this, address = std::move(address)] { return Authorised("GET", address); }, handle));
}

}  // namespace ember
