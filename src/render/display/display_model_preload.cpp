/*
 * Reads a model and its pictures in DoWork and hands the result, or the exception, to whoever
 * calls Wait. The promise orders the two sides: the result is written before it is set and read
 * after.
 */
#include "render/display/display_model_preload.h"

#include "engine/platform/errors.h"
#include "render/display/display_model.h"
#include "storage/file_util.h"

namespace ember {

DisplayModelPreload::DisplayModelPreload(std::string name) : _name(std::move(name)), _done(_promise.get_future()) {}

DisplayModelPreload::Result& DisplayModelPreload::Wait() {
    // A shared future can be asked again and again, as Load does for each texture.
    _done.get();
    return _result;
}

void DisplayModelPreload::DoWork() {
    try {
        _result = ReadModelData();
        _promise.set_value();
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
        const std::optional<Bytes> file = FileUtil::ReadBytes(DisplayModel::MakeTexturePath(_name, texture));
        // A missing picture still adds an empty entry, which keeps the images in step with the
        // texture names.
        result.textureImages.push_back(file ? engine::DecodeTextureImage(*file) : std::nullopt);
    }
    return result;
}

}  // namespace ember
