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

    /// Undoes "gzip" or "deflate", and gives nothing for any other coding. Throws `DataError` for damaged data and
    /// for more than `limit` bytes.
    static std::optional<engine::Bytes> Decode(std::string_view coding, ByteView bytes, std::uint64_t limit);
};

/// Reads replies from a connection. A malformed or unfinished one throws `DataError`, and so does one past the limits:
/// a line of more than 8 KiB, headers of more than 64 KiB in all, or a body of more than `maxBody` bytes.
class HttpReplyReader {
public:
    static constexpr std::size_t kMaxLineBytes = 8 << 10;
    static constexpr std::size_t kMaxHeaderBytes = 64 << 10;

    explicit HttpReplyReader(ByteSource source, std::size_t maxBody = std::size_t{8} << 20)
        : _source(std::move(source)), _maxBody(maxBody) {}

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
    std::size_t _maxBody;
    std::array<std::uint8_t, 4096> _buffer{};
    ByteView _unread;
    bool _trailerFollows = false;  ///< The lines after the last chunk are read only to reach another reply.
};

}  // namespace ember
