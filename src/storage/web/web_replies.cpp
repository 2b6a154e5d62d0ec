#include "storage/web/web_replies.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>
#include <span>

namespace ember {
using nlohmann::json;
namespace {

/// Null when there is no such member.
const json& Member(const json& object, const char* name) {
    static const json kNull;
    const auto found = object.find(name);
    return found == object.end() ? kNull : *found;
}

OptionalText GetText(const json& object, const char* name) {
    const json& value = Member(object, name);
    return value.is_string() ? OptionalText(value.get<std::string>()) : std::nullopt;
}

int GetInt(const json& object, const char* name) {
    const json& value = Member(object, name);
    const bool fits = value.is_number_integer() && value.get<double>() >= INT32_MIN && value.get<double>() <= INT32_MAX;
    return fits ? value.get<int>() : 0;
}

/// Large numbers travel as texts.
std::int64_t GetLong(const json& object, const char* name) {
    const std::string text = GetText(object, name).value_or("");
    const char* end = text.data() + text.size();
    std::int64_t number = 0;
    return std::from_chars(text.data(), end, number).ptr == end ? number : 0;
}

/// Times are in UTC, as "2026-03-01T12:30:00Z".
RemoteFile::Time GetTime(const json& object, const char* name) {
    std::tm time{};
    if (strptime(GetText(object, name).value_or("").c_str(), " %Y-%m-%dT%H:%M:%S", &time) == nullptr) {
        return RemoteFile::Time::min();
    }
    return RemoteFile::Time(std::chrono::seconds(timegm(&time)));
}

/// Empty unless the member is an array of nothing but objects.
std::span<const json> GetObjects(const json& object, const char* name) {
    const json& value = Member(object, name);
    if (!value.is_array() || !std::ranges::all_of(value, &json::is_object)) {
        return {};
    }
    return value.get_ref<const json::array_t&>();
}

nlohmann::ordered_json ToJson(const OptionalText& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

}  // namespace

std::optional<WebApiError> ParseError(const json& reply) {
    if (!reply.contains("error")) {
        return std::nullopt;
    }
    const json& error = reply["error"];
    if (error.is_object()) {
        return WebApiError{GetInt(error, "code"), GetText(error, "message").value_or("")};
    }
    if (error.is_boolean()) {
        return WebApiError{.Message = error.get<bool>() ? "True" : "False"};
    }
    return WebApiError{.Message = error.is_number() ? error.dump() : GetText(reply, "error").value_or("")};
}

TokenResponse::TokenResponse(const json& reply) : error(ParseError(reply)) {
    if (!error) {
        AccessToken = GetText(reply, "access_token");
        RefreshToken = GetText(reply, "refresh_token");
        Number = GetInt(reply, "expires_in");
        Extra = GetText(reply, "token_type");
    }
}

TokenInfoResponse::TokenInfoResponse(const json& reply) : error(ParseError(reply)) {
    if (!error) {
        Text1 = GetText(reply, "client_id");
        Text2 = GetText(reply, "subject");
        Text3 = GetText(reply, "scope");
        Number = GetInt(reply, "expires_in");
        Account = GetText(reply, "account");
    }
}

RemoteFile::RemoteFile(const json& reply)
    : Id(GetText(reply, "id")),
      Title(GetText(reply, "name")),
      MimeType(GetText(reply, "type")),
      Details(GetText(reply, "details")),
      Time1(GetTime(reply, "created")),
      Time2(GetTime(reply, "changed")),
      TextA(GetText(reply, "preview")),
      DownloadUrl(GetText(reply, "download")),
      TextB(GetText(reply, "checksum")),
      Number(GetLong(reply, "size")),
      Parents(std::in_place),
      Flag(Member(Member(reply, "marks"), "discarded") == true) {
    for (const json& parent : GetObjects(reply, "folders")) {
        if (parent.contains("id")) {
            Parents->push_back(GetText(parent, "id"));
        }
    }
}

nlohmann::ordered_json RemoteFile::ToDictionary() const {
    nlohmann::ordered_json record;
    record["name"] = ToJson(Title);
    record["type"] = ToJson(MimeType);
    record["details"] = ToJson(Details);
    if (Parents) {
        nlohmann::ordered_json& folders = record["folders"] = nlohmann::ordered_json::array();
        for (const OptionalText& parent : *Parents) {
            folders.emplace_back()["id"] = ToJson(parent);
        }
    }
    return record;
}

std::string RemoteFile::ToString() const {
    std::vector<std::string> parents;
    for (const OptionalText& parent : Parents.value_or(std::vector<OptionalText>{})) {
        parents.push_back(parent.value_or(""));
    }
    return fmt::format("{} ({}, {} bytes) #{} in [{}]", Title.value_or(""), MimeType.value_or(""), Number,
                       Id.value_or(""), fmt::join(parents, ", "));
}

std::vector<RemoteFile> ParseFileList(const json& reply) {
    const std::span<const json> files = GetObjects(reply, "files");
    return std::vector<RemoteFile>(files.begin(), files.end());
}

}  // namespace ember
