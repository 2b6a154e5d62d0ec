/*
 * Streams data through zlib between two callbacks using fixed buffers, so the data is not gathered
 * in memory here. Each round refills the input once zlib has used it up, offers an empty output
 * buffer, runs one step and passes on what came out. The guard frees zlib's state even when a
 * callback throws.
 */
#include "storage/deflate.h"

#include <zlib.h>

#include <array>
#include <memory>
#include <new>

#include "engine/platform/errors.h"

namespace ember {
namespace {

using Buffer = std::array<std::uint8_t, 16384>;
using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

// zlib takes the kind of wrapper as a change to the window size.
constexpr int kRawWindow = -MAX_WBITS;
constexpr int kGzipWindow = MAX_WBITS + 16;
constexpr int kZlibWindow = MAX_WBITS;

int WindowOf(DeflateWrapper wrapper) {
    switch (wrapper) {
        case DeflateWrapper::Gzip:
            return kGzipWindow;
        case DeflateWrapper::Zlib:
            return kZlibWindow;
        case DeflateWrapper::None:
            break;
    }
    return kRawWindow;
}
constexpr int kMemoryLevel = 8;

/// False when the source has no more.
bool Refill(z_stream& stream, Buffer& input, const ByteSource& source) {
    // Input that zlib has not yet taken must not be overwritten. Once the source has returned 0 it
    // may be asked again, and has to keep returning 0.
    if (stream.avail_in == 0) {
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(source(input));
    }
    return stream.avail_in > 0;
}

void OfferRoom(z_stream& stream, Buffer& output) {
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
}

ByteView Produced(const z_stream& stream, const Buffer& output) {
    // avail_out counts the room still free: 16000 left of 16384 means 384 bytes were produced.
    return ByteView(output).first(output.size() - stream.avail_out);
}

}  // namespace

void CopyBytes(const ByteSource& source, const ByteSink& sink) {
    Buffer buffer;
    while (const std::size_t count = source(buffer)) {
        sink(ByteView(buffer).first(count));
    }
}

void Deflate(const ByteSource& source, const ByteSink& sink) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::bad_alloc();
    }
    const StreamGuard guard(&stream, deflateEnd);
    Buffer input;
    Buffer output;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        // Z_FINISH may need several rounds to empty zlib's state, so the loop waits for
        // Z_STREAM_END and not for the end of the input.
        const int flush = Refill(stream, input, source) ? Z_NO_FLUSH : Z_FINISH;
        OfferRoom(stream, output);
        status = deflate(&stream, flush);
        // This can be an empty view, as zlib may take in a whole buffer before it gives anything
        // out.
        sink(Produced(stream, output));
    }
}

void Inflate(const ByteSource& source, const ByteSink& sink, DeflateWrapper wrapper, std::uint64_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, WindowOf(wrapper)) != Z_OK) {
        throw std::bad_alloc();
    }
    const StreamGuard guard(&stream, inflateEnd);
    Buffer input;
    Buffer output;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        // The result is not needed: zlib may still hold output after the input has ended. If it
        // can make no progress it returns Z_BUF_ERROR, which the check below reports as data that
        // ends early.
        Refill(stream, input, source);
        OfferRoom(stream, output);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            throw engine::DataError("compressed data is damaged or ends early");
        }
        // Checked before the sink is called, so the sink never gets more than `limit` bytes in
        // total. Exactly `limit` is accepted.
        if (stream.total_out > limit) {
            throw engine::DataError("compressed data unpacks to too much");
        }
        sink(Produced(stream, output));
    }
}

}  // namespace ember
