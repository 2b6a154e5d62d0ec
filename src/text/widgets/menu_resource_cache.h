#pragma once

#include <string_view>
#include <vector>

#include "engine/object/handle.h"

namespace ember {

/// The pictures that the open menu's screens share. They are told apart by file name alone, without folder or
/// extension, and stay until `UnloadAll`. Each load gives an empty handle when there is no such picture.
class MenuResourceCache {
public:
    static MenuResourceCache& GetInstance();

    /// By its whole path in the pack, as "text/sources/picture_paths.h" makes them.
    static engine::TextureHandle Load(std::string_view path);
    /// From the folder of the current language.
    static engine::TextureHandle LoadLocalized(std::string_view name);
    static engine::TextureHandle LoadFromImageFolder(std::string_view name);
    static engine::TextureHandle LoadFromAuxFolder(std::string_view name);

    /// Destroys the pictures, whoever still shows them.
    static void UnloadAll();

private:
    std::vector<engine::TextureHandle> _textures;
};

}  // namespace ember
