/*
 * Gives a display object its model and passes updates and drawing on to it, doing nothing while
 * there is none. File bytes are cached by name for all objects, so a second model of the same name
 * is parsed again but not read again. The cache also notes texture paths, which ReleaseModelCache
 * needs to unload them by force.
 */
#include "render/display/display_object.h"

#include <map>
#include <stdexcept>

#include "engine/platform/errors.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"

namespace ember {
namespace {

struct DisplayObjectModelData {
    Bytes file;
    std::vector<DisplayModelTextureEntry> textures;  ///< Of the model that was last made from it.
};

std::map<std::string, DisplayObjectModelData, std::less<>> modelCache;

}  // namespace

bool DisplayObject::CreateModel(std::string_view name, bool pointFilter) {
    _model = std::make_unique<DisplayModel>();
    // The name must be set before loading, because the texture paths are built from it.
    _model->SetName(std::string(name));
    auto cached = modelCache.find(name);
    if (cached == modelCache.end()) {
        std::optional<Bytes> file = FileUtil::ReadBytes(name);
        if (!file) {
            engine::ReportError("there is no display model " + std::string(name));
            // The new, empty model stays in place, so Model() does not throw after this.
            return false;
        }
        cached = modelCache.emplace(name, DisplayObjectModelData{std::move(*file)}).first;
    }
    _model->LoadFromBytes(cached->second.file, pointFilter);
    // Replaces the list of the previous model made from this file.
    cached->second.textures = _model->GetTextures();
    return true;
}

DisplayModel& DisplayObject::Model() const {
    if (!_model) {
        throw std::logic_error("a display object is used without a model");
    }
    return *_model;
}

void DisplayObject::Release() {
    if (_model) {
        _model->Release();
        _model.reset();
    }
}

void DisplayObject::ReleaseModelCache() {
    for (const auto& [name, data] : modelCache) {
        for (const DisplayModelTextureEntry& texture : data.textures) {
            ScreenManager::UnloadTexture(texture.path, true);
        }
    }
    modelCache.clear();
}

void DisplayObject::Update() {
    if (_model) {
        _model->UpdateAnimation();
    }
}

void DisplayObject::Draw() {
    if (_model) {
        _model->Draw();
    }
}

}  // namespace ember
