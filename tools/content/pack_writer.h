#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/bytes.h"

namespace content {

struct BuildFolders;

/// The two files that ember::PackFile reads.
struct PackImage {
    engine::Bytes index;
    engine::Bytes data;

    /// Writes both beside `path`, unless they are there already with the same bytes.
    void Save(const std::filesystem::path& path) const;
};

/// Throws when two names have the same checksum, as only one of them could be found.
PackImage BuildPack(const std::map<std::string, engine::Bytes>& entries, int blockSize = 16);

/// Gathers the entries that the jobs wrote into the game's pack.
void WriteGamePack(const BuildFolders& folders);

}  // namespace content
