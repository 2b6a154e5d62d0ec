/*
 * Reports space on the volume of the persistent folder, and writes and deletes files. Each size is
 * asked for afresh through QueryVolume, which prefers a function set by SetVolumeQuery over the
 * system. The int getters are the 64-bit ones with a cap.
 */
#include "storage/device_storage.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/platform/errors.h"
#include "engine/platform/folders.h"

namespace ember {
namespace fs = std::filesystem;
namespace {

constexpr int kMegabyteShift = 20;

DeviceStorage::VolumeQuery volumeQuery;

engine::DiskSpace QueryVolume() {
    if (volumeQuery) {
        return volumeQuery();
    }
    // Before the first save the folder may not exist yet; it will lie on its parent's volume.
    std::error_code error;
    // Made absolute so that the climb through the parents ends at a root, where no relative path
    // is left.
    fs::path folder = fs::absolute(engine::folders::Persistent(), error);
    while (!fs::exists(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    const engine::DiskSpace space = engine::QueryDiskSpace(folder);
    // A total of 0 counts as no answer: it is reported, and the result still goes back to the
    // caller.
    if (space.total == 0) {
        engine::ReportError("cannot tell how much space is free in " + folder.string());
    }
    return space;
}

int Narrow(std::uint64_t megabytes) {
    // Caps at the largest int, where a plain cast could turn a huge volume negative.
    return static_cast<int>(std::min<std::uint64_t>(megabytes, std::numeric_limits<int>::max()));
}

}  // namespace

int DeviceStorage::GetFreeSpaceMB() {
    return Narrow(GetFreeDiskSpaceMB());
}

int DeviceStorage::GetTotalSpaceMB() {
    return Narrow(GetTotalDiskSpaceMB());
}

int DeviceStorage::GetUsedSpaceMB() {
    return Narrow(GetUsedDiskSpaceMB());
}

std::uint64_t DeviceStorage::GetFreeDiskSpaceMB() {
    return QueryVolume().free >> kMegabyteShift;
}

std::uint64_t DeviceStorage::GetTotalDiskSpaceMB() {
    return QueryVolume().total >> kMegabyteShift;
}

std::uint64_t DeviceStorage::GetUsedDiskSpaceMB() {
    const engine::DiskSpace space = QueryVolume();
    // Subtracts in bytes before rounding: 10.5 MB in total with 0.75 MB free gives 9, where
    // rounding first would give 10.
    return (space.total - space.free) >> kMegabyteShift;
}

void DeviceStorage::SetVolumeQuery(VolumeQuery query) {
    volumeQuery = std::move(query);
}

void DeviceStorage::DeleteFile(std::string_view path) {
    // Joining an empty name adds a trailing separator, so a sibling folder whose name merely
    // begins the same does not match.
    const std::string prefix = (engine::folders::Persistent() / "").string();
    if (path.starts_with(prefix)) {
        path.remove_prefix(prefix.size());
    }
    // Any other path, such as an absolute one elsewhere, is ignored silently, as is a failed
    // removal.
    if (engine::IsContainedName(path)) {
        std::error_code ignored;
        fs::remove(engine::folders::Persistent() / path, ignored);
    }
}

bool DeviceStorage::WriteObject(ByteView bytes, const std::string& path) {
    return engine::ReplaceFile(path, bytes);
}

bool DeviceStorage::WriteText(std::string_view text, const std::string& path) {
    return WriteObject(engine::AsBytes(text), path);
}

}  // namespace ember
