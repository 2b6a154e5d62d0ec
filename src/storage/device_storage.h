#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/files.h"
#include "storage/bytes.h"

namespace ember {

/// The volume that holds the player's data. Sizes are whole megabytes, rounded down; 0 when the system does not say.
class DeviceStorage {
public:
    using VolumeQuery = std::function<engine::DiskSpace()>;

    static int GetFreeSpaceMB();
    static int GetTotalSpaceMB();
    static int GetUsedSpaceMB();

    static std::uint64_t GetFreeDiskSpaceMB();
    static std::uint64_t GetTotalDiskSpaceMB();
    static std::uint64_t GetUsedDiskSpaceMB();

    /// Asks this in place of the system, as a test of a full disk must. An empty function ends that.
    static void SetVolumeQuery(VolumeQuery query);

    /// The path is taken within the player's data folder, and may not lead out of it.
    static void DeleteFile(std::string_view path);
    /// Both make missing folders, and return false when the file could not be replaced.
    static bool WriteObject(ByteView bytes, const std::string& path);
    static bool WriteText(std::string_view text, const std::string& path);
};

}  // namespace ember
