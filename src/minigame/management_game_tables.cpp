#include "minigame/management_game_tables.h"

#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {
namespace {

ManagementData ReadDataFile() {
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(kManagementDataFile);
    if (!file) {
        throw engine::DataError(std::string(kManagementDataFile) + " is missing");
    }
    return ManagementData::Decode(file->ReadToEnd());
}

}  // namespace

void ManagementGameTables::Load() {
    Data();
}

const ManagementData& ManagementGameTables::Data() {
    static const ManagementData data = ReadDataFile();
    return data;
}

}  // namespace ember
