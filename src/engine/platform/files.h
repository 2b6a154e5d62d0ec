#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/bytes.h"

namespace engine {

/// The whole file, or nothing when it cannot be read.
std::optional<Bytes> ReadFile(const std::filesystem::path& path);

enum class FileAccess { Normal, OwnerOnly };

/// Writes a temporary file, syncs it and renames it, so that `path` always holds the old bytes or the new ones,
/// whole. Makes missing folders. On failure the old file is untouched.
[[nodiscard]] bool ReplaceFile(const std::filesystem::path& path, ByteView bytes,
                               FileAccess access = FileAccess::Normal);

/// The same for a file written piece by piece, which need never be in memory whole: the temporary file takes each
/// piece as it comes, and `path` changes only when the whole is committed. One left uncommitted is removed.
class FileReplacement {
public:
    explicit FileReplacement(std::filesystem::path path, FileAccess access = FileAccess::Normal);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// False once this or an earlier piece could not be written.
    bool Write(ByteView bytes);
    /// Syncs and renames; false, leaving the old file untouched, if any step failed. Writes after it fail.
    [[nodiscard]] bool Commit();

private:
    std::filesystem::path _path;
    std::filesystem::path _temporary;
    int _file = -1;
};

/// What keeps a file from being made in `folder` (made first when it is missing), as the system says it, or nothing
/// when one can be. It tries: a folder may refuse for many reasons that no query foretells.
std::optional<std::string> WhyCannotWriteIn(const std::filesystem::path& folder);

/// Whether `name`, joined to a folder, stays inside it: not empty, not absolute, and without ".." or NUL.
bool IsContainedName(std::string_view name);

struct DiskSpace {
    std::uint64_t free = 0;
    std::uint64_t total = 0;
};

/// The space on the volume that holds `path`, in bytes; zeros when the system does not say.
DiskSpace QueryDiskSpace(const std::filesystem::path& path);

/// A fresh folder under the system's temporary one, removed with all it holds at the end of its life.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    /// The folder outlives this object, for whoever wants what was written in it.
    void Keep() { _kept = true; }

private:
    std::filesystem::path _path;
    bool _kept = false;
};

}  // namespace engine
