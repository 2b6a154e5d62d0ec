#include "storage/web/http_reply.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/util/parse.h"
#include "engine/platform/errors.h"
#include "storage/byte_stream.h"

namespace ember {
using engine::DataError;
namespace {

constexpr int kFirstStatus = 100;
constexpr int kLastStatus = 599;
constexpr int kFirstFinalStatus = 200;
constexpr int kSwitchingProtocols = 101;
/// Replies that end at their headers, whatever those say of a body.
constexpr int kNoContent = 204;
constexpr int kNotModified = 304;

bool IsDigits(std::string_view text, bool hex = false) {
    return !text.empty() &&
           std::ranges::all_of(text, [hex](unsigned char c) { return hex ? std::isxdigit(c) : std::isdigit(c); });
}

/// The characters that the standard allows in a header's name; anything else, a space before the colon among them,
/// would let two readers of the stream take the line differently.
bool IsToken(std::string_view text) {
    constexpr std::string_view kMarks = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::ranges::all_of(text, [&](unsigned char c) {
        return std::isalnum(c) || kMarks.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

/// "HTTP/1." and one digit: the only major version that is read here.
bool IsProtocol(std::string_view word) {
    constexpr std::string_view kMajor = "HTTP/1.";
    return word.size() == kMajor.size() + 1 && word.starts_with(kMajor) && IsDigits(word.substr(kMajor.size()));
}

/// Whether deflated data begins with the zlib wrapping's two bytes: the method, a window of at most 32 KiB, and a
/// check that makes the pair a multiple of 31. The standard asks for that wrapping, but some servers send it bare.
bool HasZlibHead(ByteView bytes) {
    constexpr int kDeflateMethod = 8;
    constexpr int kLargestWindow = 7;
    constexpr int kCheckDivisor = 31;
    return bytes.size() >= 2 && (bytes[0] & 0x0F) == kDeflateMethod && (bytes[0] >> 4) <= kLargestWindow &&
           (bytes[0] << 8 | bytes[1]) % kCheckDivisor == 0;
}

/// The transfer codings of all the reply's Transfer-Encoding lines, in order and in lower case.
std::vector<std::string> TransferCodings(const HttpHeaders& headers) {
    std::vector<std::string> codings;
    for (const std::string& value : headers.FindAll("Transfer-Encoding")) {
        for (const std::string& coding : Split(value, ',')) {
            std::string word(Trim(coding));
            std::ranges::transform(word, word.begin(), [](unsigned char letter) { return std::tolower(letter); });
            codings.push_back(std::move(word));
        }
    }
    return codings;
}

}  // namespace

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
                coding == "gzip"     ? DeflateWrapper::Gzip
                : HasZlibHead(bytes) ? DeflateWrapper::Zlib
                                     : DeflateWrapper::None,
                limit);
    }
    return decoded;
}

void HttpReplyReader::Read(HttpReply& reply) {
    // Interim replies (as "100 Continue") carry only a head, and the reply proper follows them.
    do {
        reply = {};
        ReadStatus(reply);
        ReadHeaders(reply.Headers);
    } while (reply.StatusCode < kFirstFinalStatus);
    reply.Bytes =
        reply.StatusCode == kNoContent || reply.StatusCode == kNotModified ? Bytes{} : ReadBody(reply.Headers);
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
        if (letter == '\r') {
            // A CR only ever comes before its LF: alone, one reader would end the line there and another not.
            if (!Refill() || _unread.front() != '\n') {
                throw DataError("a line of the reply holds a carriage return that no line feed follows");
            }
            continue;
        }
        line += letter;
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
    if (!code || !IsProtocol(words[0])) {
        throw DataError("the reply has no status line");
    }
    if (*code < kFirstStatus || *code > kLastStatus) {
        throw DataError(fmt::format("the reply's status {} is not one of HTTP's", words[1]));
    }
    if (*code == kSwitchingProtocols) {
        throw DataError("the server switches to another protocol, which nobody asked for");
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
        const std::string_view name = std::string_view(line).substr(0, colon);
        if (!IsToken(name)) {
            throw DataError("a header line of the reply has a malformed name");
        }
        headers.Add(std::string(name), std::string(Trim(line.substr(colon + 1))));
    }
}

Bytes HttpReplyReader::ReadBody(const HttpHeaders& headers) {
    Bytes body;
    const std::vector<std::string> lengths = headers.FindAll("Content-Length");
    if (std::ranges::adjacent_find(lengths, std::ranges::not_equal_to{}) != lengths.end()) {
        throw DataError("the reply gives two lengths");
    }
    const std::vector<std::string> codings = TransferCodings(headers);
    if (!codings.empty()) {
        // Both would let two readers of the stream disagree on where the reply ends: the standard counts it an error.
        if (!lengths.empty()) {
            throw DataError("the reply gives both a length and a transfer coding");
        }
        if (codings != std::vector<std::string>{"chunked"}) {
            throw DataError(fmt::format("the reply's transfer coding \"{}\" is not one that is read here",
                                        fmt::join(codings, ", ")));
        }
        ReadChunks(body);
    } else if (!lengths.empty()) {
        AppendExactly(body, IsDigits(lengths.front()) ? TryParseDecimal(lengths.front()) : std::nullopt);
    } else {
        Append(body, std::numeric_limits<std::size_t>::max());
    }
    return body;
}

void HttpReplyReader::ReadChunks(Bytes& body) {
    while (Refill()) {
        // The size may have extensions after a semicolon, which say nothing that is read here.
        const std::string line = ReadLine();
        std::string_view digits = std::string_view(line).substr(0, line.find(';'));
        digits = digits.substr(0, digits.find_last_not_of(" \t") + 1);
        const std::optional<int> size = IsDigits(digits, true) ? TryParseHex(digits) : std::nullopt;
        if (size == 0) {
            _trailerFollows = true;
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
