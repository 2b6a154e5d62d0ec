/*
 * Keeps one shared list of loaded menu textures, each under a key made from its path. The load
 * methods build a path and end in Load, which returns the held texture or reads the file and adds
 * it. DecodeSoon only prepares a picture and adds nothing to the list, so a Load must still
 * follow.
 */
#include "text/widgets/menu_resource_cache.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/game_main.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"
#include "storage/file_util.h"
#include "text/sources/picture_paths.h"

namespace ember {

MenuResourceCache& MenuResourceCache::GetInstance() {
    static MenuResourceCache instance;
    return instance;
}

// Outside the language folders, "a/icon.png" and "b/icon.png" both become "icon", so the second
// path gets the picture that was loaded first.
std::string MenuResourceCache::KeyOf(std::string_view path) {
    const std::string stem = std::filesystem::path(path).stem().string();
    for (const int language : {0, 1}) {
        if (const std::string_view folder = LocalizedPictureFolder(language); path.starts_with(folder)) {
            return std::string(folder) + stem;
        }
    }
    return stem;
}

engine::TextureHandle MenuResourceCache::Load(std::string_view path) {
    std::vector<Entry>& textures = GetInstance()._textures;
    const std::string key = KeyOf(path);
    for (const Entry& entry : textures) {
        if (entry.texture && entry.key == key) {
            return entry.texture;
        }
    }
    // A missing file leaves no entry, so the next request looks for it again.
    if (!FileUtil::Exists(path)) {
        return nullptr;
    }
    return textures.emplace_back(Entry{key, FileUtil::LoadTexture(path)}).texture;
}

void MenuResourceCache::DecodeSoon(std::string_view path) {
    const std::string key = KeyOf(path);
    // This must match entries as Load does, or a picture that Load would find here would be
    // decoded again.
    const auto held = [&key](const Entry& entry) { return entry.texture && entry.key == key; };
    if (const auto entry = std::ranges::find_if(GetInstance()._textures, held);
        entry != GetInstance()._textures.end()) {
        // A screen may have loaded it without ever showing it.
        engine::Renderer::UploadSoon(entry->texture);
    } else if (FileUtil::Exists(path)) {
        FileUtil::DecodeSoon(path, {.uploadAhead = true});
    }
}

void MenuResourceCache::DecodeLocalizedSoon(std::string_view name) {
    DecodeSoon(LocalizedPicturePath(name, GameMain::Language()));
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
    // The list is emptied before the first texture is released, so no released texture can be
    // found in it.
    for (const Entry& entry : std::exchange(GetInstance()._textures, {})) {
        FileUtil::ReleaseTexture(entry.texture);
    }
}

}  // namespace ember
