#pragma once

#include <chrono>
#include <string>

#include "storage/web/web_operation.h"

namespace ember {

struct HttpRequest;

/// A client of a remote file store with token-based authorisation. Main thread only; it must outlive its operations.
class WebApiClient {
public:
    /// `service` is the address under which all of the service lies, without a closing slash.
    explicit WebApiClient(std::string service) : _service(std::move(service)) {}

    OptionalText ClientId;      ///< Set it first: the stored texts are kept for each client id.
    OptionalText ClientSecret;  ///< Never stored.
    bool CallerFlag = false;    ///< For the caller's own use. Signing out clears it.
    /// From this moment on, each file operation waits a step for its token first. Nothing in the game moves it from
    /// the latest moment there is, so no operation ever waits.
    std::chrono::system_clock::time_point TokenExpiry = std::chrono::system_clock::time_point::max();

    // These three outlive the process, in the preference store. Setting nothing deletes one.
    std::string AccessToken();
    std::string RefreshToken();
    std::string Account();
    void SetAccessToken(OptionalText token);
    void SetRefreshToken(OptionalText token);
    void SetAccount(OptionalText account);

    static std::string RedirectAddress();
    /// The page at which the player gets a code.
    std::string AuthorizationAddress() const;

    // Tokens (web_api_client.cpp). A request without a reply ends in a `TransportFailure`.
    WebOperation CheckCredentials() const;
    WebOperation ExchangeCode(std::string code) const;
    WebOperation RefreshAccessToken(std::string refreshToken) const;
    WebOperation GetTokenInfo(std::string accessToken) const;
    WebOperation RevokeToken(std::string token) const;
    /// Both store what they obtain, and on success end with no value.
    WebOperation Authorize(std::string code = {});
    WebOperation RefreshAuthorization();
    /// Forgets both tokens, even when the service cannot be told.
    WebOperation SignOut();

    /// The step that every file operation runs first: once the token has expired, one step that yields nothing.
    WebOperation WaitForToken() const;

    // Files (web_api_client_files.cpp). Each runs the token step first, and ends in a `WebApiResult` or a
    // `WebApiError`.
    WebOperation GetFile(std::string id);
    WebOperation ListFiles(std::string query);
    WebOperation ListChildren(const RemoteFile& folder);
    WebOperation CreateFolder(std::string name, std::optional<RemoteFile> parent = std::nullopt);
    WebOperation DeleteFile(RemoteFile file);
    WebOperation UpdateFile(RemoteFile file);
    /// Replaces the content of a file that has an id, and otherwise makes a new file.
    WebOperation UploadFile(RemoteFile file, Bytes data);
    WebOperation DownloadFile(const RemoteFile& file);
    /// Gives whatever the address answers, whatever the status.
    WebOperation Download(std::string address);

private:
    struct StoredText {
        const char* keyPrefix;
        OptionalText cached;
    };

    std::string KeyOf(const StoredText& text) const;
    std::string Load(StoredText& text) const;
    void Store(StoredText& text, OptionalText value) const;
    WebOperation ObtainTokens(WebOperation tokenRequest, bool storeRefreshToken);
    HttpRequest Authorised(std::string_view method, std::string_view address);
    WebOperation Upload(RemoteFile file, Bytes data);
    /// Runs the token step, then the operation.
    WebOperation AfterTokenStep(WebOperation operation) const;

    std::string _service;
    StoredText _accessToken{"web.access."};
    StoredText _refreshToken{"web.refresh."};
    StoredText _account{"web.account."};
};

}  // namespace ember
