#include "storage/web/http_reply.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "core/util/parse.h"
#include "engine/platform/errors.h"
#include "storage/byte_stream.h"

namespace ember {
using engine::DataError;
std::optional<std::string_view> HttpReply::Text() const {
    return Bytes ? std::optional(engine::AsText(*Bytes)) : std::nullopt;
}

std::string HttpReply::ToString() const {
    return StatusCode == 0 ? "" : fmt::format("{} {} {}\n{}", Protocol, StatusCode, StatusText, Headers.ToString("\n"));
}

std::optional<engine::Bytes> HttpReply::Decode(std::string_view coding, ByteView bytes, std::uint64_t limit) {
    if (coding != "gzip" && coding != "deflate") {
        return std::nullopt;
    }
    engine::Bytes decoded;
    if (!bytes.empty()) {
        MemoryStream source({bytes.begin(), bytes.end()});
        Inflate([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); },
                [&](ByteView piece) { decoded.insert(decoded.end(), piece.begin(), piece.end()); },
                coding == "gzip" ? DeflateWrapper::Gzip : DeflateWrapper::None, limit);
    }
    return decoded;
}

void HttpReplyReader::Read(HttpReply& reply) {
    reply = {};
    ReadStatus(reply);
    ReadHeaders(reply.Headers);
    reply.Bytes = ReadBody(reply.Headers);
}

bool HttpReplyReader::HasMore() {
    while (_trailerFollows) {
        _trailerFollows = !ReadLine().empty();
    }
    return Refill();
}

std::string HttpReplyReader::ReadLine() {
    std::string line;
    while (Refill()) {
        const auto letter = static_cast<char>(_unread.front());
        _unread = _unread.subspan(1);
        if (letter == '\n') {
            break;
        }
        if (letter != '\r') {
            line += letter;
        }
        if (line.size() > kMaxLineBytes) {
            throw DataError("a line of the reply is longer than 8 KiB");
        }
    }
    return line;
}

void HttpReplyReader::ReadStatus(HttpReply& reply) {
    const std::vector<std::string> words = Split(ReadLine(), ' ');
    constexpr std::size_t kStatusDigits = 3;
    const bool threeDigits = words.size() >= 2 && words[1].size() == kStatusDigits &&
                             std::ranges::all_of(words[1], [](char c) { return c >= '0' && c <= '9'; });
    const std::optional<int> code = threeDigits ? TryParseDecimal(words[1]) : std::nullopt;
    if (!code) {
        throw DataError("the reply has no status line");
    }
    reply.Protocol = words[0];
    reply.StatusCode = *code;
    reply.StatusText = fmt::format("{}", fmt::join(words.begin() + 2, words.end(), " "));
}

void HttpReplyReader::ReadHeaders(HttpHeaders& headers) {
    std::size_t total = 0;
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) {
        total += line.size();
        if (total > kMaxHeaderBytes) {
            throw DataError("the reply's headers pass 64 KiB");
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            throw DataError("a header line of the reply has no colon");
        }
        headers.Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
}

Bytes HttpReplyReader::ReadBody(const HttpHeaders& headers) {
    Bytes body;
    const std::vector<std::string> lengths = headers.FindAllAnyCase("Content-Length");
    if (std::ranges::adjacent_find(lengths, std::ranges::not_equal_to{}) != lengths.end()) {
        throw DataError("the reply gives two lengths");
    }
    if (const std::optional<std::string> length = headers.Find("Content-Length")) {
        AppendExactly(body, TryParseDecimal(*length));
    } else if (headers.FindWord("Transfer-Encoding") == "chunked") {
        ReadChunks(body);
    } else {
        Append(body, std::numeric_limits<std::size_t>::max());
    }
    return body;
}

void HttpReplyReader::ReadChunks(Bytes& body) {
    while (Refill()) {
        const std::string line = ReadLine();
        const std::optional<int> size = TryParseHex(line);
        if (line.empty() || size == 0) {
            _trailerFollows = !line.empty();
            return;
        }
        AppendExactly(body, size);
        Bytes lineEnd;
        AppendExactly(lineEnd, 2);
        if (lineEnd != Bytes{'\r', '\n'}) {
            throw DataError("a chunk of the reply does not end with its line end");
        }
    }
    throw DataError("the reply ends before its last chunk");
}

std::size_t HttpReplyReader::Append(Bytes& body, std::size_t count) {
    while (count > 0 && Refill()) {
        const ByteView piece = _unread.first(std::min(count, _unread.size()));
        if (body.size() + piece.size() > _maxBody) {
            throw DataError("the reply's body passes the limit");
        }
        body.insert(body.end(), piece.begin(), piece.end());
        _unread = _unread.subspan(piece.size());
        count -= piece.size();
    }
    return count;
}

void HttpReplyReader::AppendExactly(Bytes& body, std::optional<int> count) {
    if (!count || *count < 0) {
        throw DataError("the reply gives a malformed length");
    }
    if (Append(body, static_cast<std::size_t>(*count)) > 0) {
        throw DataError("the reply ends early");
    }
}

bool HttpReplyReader::Refill() {
    if (_unread.empty()) {
        _unread = ByteView(_buffer).first(_source(_buffer));
    }
    return !_unread.empty();
}

}  // namespace ember
