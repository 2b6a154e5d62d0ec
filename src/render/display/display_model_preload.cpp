#include "render/display/display_model_preload.h"

#include "engine/platform/errors.h"
#include "render/display/display_model.h"
#include "storage/file_util.h"

namespace ember {

DisplayModelPreload::DisplayModelPreload(std::string name) : _name(std::move(name)), _result(_promise.get_future()) {}

void DisplayModelPreload::DoWork() {
    try {
        _promise.set_value(ReadModelData());
    } catch (...) {
        _promise.set_exception(std::current_exception());
    }
    Post([this] { Finish(); });
}

DisplayModelPreload::Result DisplayModelPreload::ReadModelData() const {
    const std::optional<Bytes> file = FileUtil::ReadBytes(_name);
    if (!file) {
        throw engine::DataError("the pack has no display model " + _name);
    }
    Result result{std::make_shared<DisplayModelData>(DisplayModelData::Read(*file))};
    for (const std::string& texture : result.data->textureNames) {
        result.textureFiles.push_back(FileUtil::ReadBytes(DisplayModel::MakeTexturePath(_name, texture)));
    }
    return result;
}

}  // namespace ember
