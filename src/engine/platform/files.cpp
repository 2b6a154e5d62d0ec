/*
 * Reads files whole, replaces them without exposing a half-written state, and answers questions
 * about folders, names and disk space. A replacement collects its bytes in a temporary file beside
 * the target, and Commit renames that over the target; until then the old file stays as it was.
 * Most failures come back as a false or empty result.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
namespace {

bool WriteAll(int file, ByteView bytes) {
    while (!bytes.empty()) {
        // The system may take only part of the bytes, so the loop goes on with the rest.
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// A rename is only durable once its folder is synced too.
void SyncFolder(const fs::path& folder) {
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        fsync(handle);
        close(handle);
    }
}

}  // namespace

std::optional<Bytes> ReadFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    Bytes bytes(size);
    std::ifstream file(path, std::ios::binary);
    // An empty file gives empty Bytes, not nullopt. A file that shrank since its size was taken
    // fails the read.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return bytes;
}

bool ReplaceFile(const fs::path& path, ByteView bytes, FileAccess access) {
    FileReplacement replacement(path, access);
    return replacement.Write(bytes) && replacement.Commit();
}

// The temporary file lies in the target's folder because a rename cannot cross file systems. Its
// name depends on the path alone, so a path can have only one replacement at a time.
FileReplacement::FileReplacement(fs::path path, FileAccess access)
    : _path(std::move(path)), _temporary(_path.string() + ".tmp") {
    std::error_code ignored;
    fs::create_directories(_path.parent_path(), ignored);
    // One left behind by a killed process would keep its old permissions.
    unlink(_temporary.c_str());
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    // The mode counts only when a file is created, and O_EXCL makes sure that this call creates
    // it.
    _file = open(_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

FileReplacement::~FileReplacement() {
    if (_file >= 0) {
        close(_file);
        unlink(_temporary.c_str());
    }
}

// A failure sticks: the descriptor stays -1, so later writes and Commit return false too.
bool FileReplacement::Write(ByteView bytes) {
    if (_file >= 0 && !WriteAll(_file, bytes)) {
        close(_file);
        unlink(_temporary.c_str());
        _file = -1;
    }
    return _file >= 0;
}

bool FileReplacement::Commit() {
    if (_file < 0) {
        return false;
    }
    // Synced before the rename, or a crash could leave the new name on a file whose data never
    // reached the disk.
    const bool written = fsync(_file) == 0;
    const bool closed = close(_file) == 0;
    _file = -1;
    if (!written || !closed || rename(_temporary.c_str(), _path.c_str()) != 0) {
        unlink(_temporary.c_str());
        return false;
    }
    SyncFolder(_path.parent_path());
    return true;
}

std::optional<std::string> WhyCannotWriteIn(const fs::path& folder) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path probe = folder / ".writable";
    // Making a real file also brings out obstacles that permissions do not show, such as a
    // read-only file system. A folder that could not be created fails here too.
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return std::generic_category().message(errno);
    }
    close(file);
    unlink(probe.c_str());
    return std::nullopt;
}

// A null character would end the name early for the system, which would then open another name
// than the one checked. The ".." test goes by whole parts: "a..b" passes, "a/../b" does not.
bool IsContainedName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    const fs::path path(name);
    return std::find(path.begin(), path.end(), "..") == path.end();
}

DiskSpace QueryDiskSpace(const fs::path& path) {
    std::error_code error;
    const fs::space_info space = fs::space(path, error);
    return error ? DiskSpace{} : DiskSpace{space.available, space.capacity};
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "emberroad-XXXXXX";
    // mkdtemp writes the name it chose over the X's, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    }
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (_kept) {
        return;
    }
    // With an error code remove_all reports failure without a filesystem exception, which must not
    // leave a destructor.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

}  // namespace engine
