#pragma once

#include <filesystem>
#include <memory>

#include "storage/bytes.h"

namespace ember {

/// Bytes that can be read and written anywhere: what an archive lies on. Failures throw `DataError`.
class ArchiveStream {
public:
    enum class Mode { Read, Update, Create };

    /// Null when the file cannot be opened.
    static std::unique_ptr<ArchiveStream> OpenFile(const std::filesystem::path& path, Mode mode);
    /// The bytes must outlive the stream.
    static std::unique_ptr<ArchiveStream> OverMemory(Bytes& bytes);

    virtual ~ArchiveStream() = default;

    virtual std::int64_t Length() const = 0;
    /// Throws unless there are so many bytes there.
    Bytes ReadAt(std::int64_t position, std::int64_t count) const;
    virtual void WriteAt(std::int64_t position, ByteView bytes) = 0;
    /// Cuts off what lies beyond `length`, and makes the rest durable.
    virtual void Finish(std::int64_t length) = 0;

private:
    virtual void Fill(std::int64_t position, std::span<std::uint8_t> buffer) const = 0;
};

}  // namespace ember
