#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "storage/bytes.h"

/// The records in the web service's replies. Reading never fails: a member that is missing, or of another kind, leaves
/// its field empty.
namespace ember {

using OptionalText = std::optional<std::string>;

struct WebApiError {
    /// The code of an error that has no number of its own.
    static constexpr int kNoCode = -1;

    int Code = kNoCode;
    std::string Message;
};

/// The error that a reply reports, if it does.
std::optional<WebApiError> ParseError(const nlohmann::json& reply);

struct TokenResponse {
    explicit TokenResponse(const nlohmann::json& reply);

    std::optional<WebApiError> error;  ///< With an error, nothing else is read.
    OptionalText AccessToken;
    OptionalText RefreshToken;
    int Number = 0;      ///< The seconds for which the access token holds.
    OptionalText Extra;  ///< The token's type.
};

struct TokenInfoResponse {
    explicit TokenInfoResponse(const nlohmann::json& reply);

    std::optional<WebApiError> error;
    OptionalText Text1;  ///< The client, the subject and the scope of the token.
    OptionalText Text2;
    OptionalText Text3;
    int Number = 0;  ///< The seconds that it has left.
    OptionalText Account;
};

struct RevokeResponse {
    std::optional<WebApiError> error;
};

/// A file or folder in the service's store.
struct RemoteFile {
    using Time = std::chrono::sys_seconds;
    static constexpr const char* kFolderKind = "inode/directory";

    RemoteFile() = default;
    explicit RemoteFile(const nlohmann::json& reply);

    bool IsFolder() const { return MimeType == kFolderKind; }
    /// The fields that a client may set.
    nlohmann::ordered_json ToDictionary() const;
    std::string ToString() const;

    OptionalText Id;
    OptionalText Title;
    OptionalText MimeType;
    OptionalText Details;
    Time Time1 = Time::min();  ///< Created.
    Time Time2 = Time::min();  ///< Changed.
    OptionalText TextA;        ///< The address of a preview.
    OptionalText DownloadUrl;
    OptionalText TextB;       ///< A checksum.
    std::int64_t Number = 0;  ///< The size in bytes.
    std::optional<std::vector<OptionalText>> Parents;
    bool Flag = false;  ///< It has been discarded.
};

/// The files that a list reply names.
std::vector<RemoteFile> ParseFileList(const nlohmann::json& reply);

struct WebApiResult {
    std::variant<std::monostate, RemoteFile, std::vector<RemoteFile>, Bytes> Value;
};

/// A token request that got no reply.
struct TransportFailure {
    std::string Message;
};

}  // namespace ember
