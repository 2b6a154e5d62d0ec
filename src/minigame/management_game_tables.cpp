/*
 * Loads the mini-game's rules from one data file and holds them in a single static slot for the
 * rest of the run. Every getter goes through `Data`, which reads, decodes and checks the file on
 * first use unless `Load` or `Use` has already filled the slot.
 */
#include "minigame/management_game_tables.h"

#include <fmt/format.h>

#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {

std::string ManagementGameTables::TexturePath(std::string_view name) {
    std::string path(kTextureFolder);
    path += name;
    return path;
}

engine::TextureHandle ManagementGameTables::LoadTexture(std::string_view name) {
    return FileUtil::LoadTexture(TexturePath(name));
}
namespace {

ManagementData ReadDataFile() {
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(kManagementDataFile);
    if (!file) {
        throw engine::DataError(std::string(kManagementDataFile) + " is missing");
    }
    return ManagementGameTables::Read(file->ReadToEnd());
}

}  // namespace

ManagementData ManagementGameTables::Read(ByteView bytes) {
    ManagementData data;
    try {
        data = ManagementData::Decode(bytes);
    } catch (const engine::DataError& error) {
        throw engine::DataError(fmt::format("{}: {}", kManagementDataFile, error.what()));
    }
    CheckRelations(data);
    return data;
}

void ManagementGameTables::Load() {
    Data();
}

void ManagementGameTables::Use(ManagementData data) {
    // Rows taken by reference before this call must not be used after it.
    Stored() = std::move(data);
}

std::optional<ManagementData>& ManagementGameTables::Stored() {
    static std::optional<ManagementData> data;
    return data;
}

const ManagementData& ManagementGameTables::Data() {
    std::optional<ManagementData>& data = Stored();
    if (!data) {
        // A read that throws leaves the slot empty, so the next call tries again.
        data = ReadDataFile();
    }
    return *data;
}

}  // namespace ember
