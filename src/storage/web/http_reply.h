#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "storage/deflate.h"
#include "storage/web/http_headers.h"

namespace ember {

/// What a server answered.
struct HttpReply {
    std::string Protocol;
    int StatusCode = 0;  ///< 0 until a status line has been read.
    std::string StatusText;
    HttpHeaders Headers;
    /// The body. Nothing when none was read, or when its coding is unknown.
    std::optional<engine::Bytes> Bytes;

    std::optional<std::string_view> Text() const;
    std::string ToString() const;

    /// Undoes "gzip" or "deflate", and gives nothing for any other coding. Throws `DataError` for damaged data.
    static std::optional<engine::Bytes> Decode(std::string_view coding, ByteView bytes);
};

/// Reads replies from a connection. A malformed or unfinished one throws `DataError`.
class HttpReplyReader {
public:
    explicit HttpReplyReader(ByteSource source) : _source(std::move(source)) {}

    /// Fills the reply as far as it gets. The body is still in its content coding.
    void Read(HttpReply& reply);
    /// Waits until another reply begins; false when the stream ends instead.
    bool HasMore();

    /// Without its line end; empty at the end of the stream.
    std::string ReadLine();

private:
    void ReadStatus(HttpReply& reply);
    void ReadHeaders(HttpHeaders& headers);
    Bytes ReadBody(const HttpHeaders& headers);
    void ReadChunks(Bytes& body);
    /// Returns how many bytes were missing when the stream ended.
    std::size_t Append(Bytes& body, std::size_t count);
    void AppendExactly(Bytes& body, std::optional<int> count);
    bool Refill();

    ByteSource _source;
    std::array<std::uint8_t, 4096> _buffer{};
    ByteView _unread;
    bool _trailerFollows = false;  ///< The lines after the last chunk are read only to reach another reply.
};

}  // namespace ember
