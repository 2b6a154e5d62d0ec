#include "text/widgets/menu_resource_cache.h"

#include <filesystem>
#include <utility>

#include "core/game_main.h"
#include "engine/graphics/texture.h"
#include "storage/file_util.h"
#include "text/sources/picture_paths.h"

namespace ember {

MenuResourceCache& MenuResourceCache::GetInstance() {
    static MenuResourceCache instance;
    return instance;
}

engine::TextureHandle MenuResourceCache::Load(std::string_view path) {
    std::vector<engine::TextureHandle>& textures = GetInstance()._textures;
    const std::string key = std::filesystem::path(path).stem().string();
    for (const engine::TextureHandle& texture : textures) {
        if (texture && texture->GetName() == key) {
            return texture;
        }
    }
    if (!FileUtil::Exists(path)) {
        return nullptr;
    }
    return textures.emplace_back(FileUtil::LoadTexture(path));
}

engine::TextureHandle MenuResourceCache::LoadLocalized(std::string_view name) {
    return Load(LocalizedPicturePath(name, GameMain::Language()));
}

engine::TextureHandle MenuResourceCache::LoadFromImageFolder(std::string_view name) {
    return Load(MenuPicturePath(name));
}

engine::TextureHandle MenuResourceCache::LoadFromAuxFolder(std::string_view name) {
    return Load(AuxiliaryPicturePath(name));
}

void MenuResourceCache::UnloadAll() {
    for (const engine::TextureHandle& texture : std::exchange(GetInstance()._textures, {})) {
        FileUtil::ReleaseTexture(texture);
    }
}

}  // namespace ember
