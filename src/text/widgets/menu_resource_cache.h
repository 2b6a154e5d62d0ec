#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object/handle.h"

namespace ember {

/// The pictures that the open menu's screens share. They are told apart by file name, without folder or extension,
/// except that a picture in a language's own folder is also told apart by the language: after a change of language
/// a button asks for the other language's picture and gets it. They stay until `UnloadAll`. Each load gives an empty
/// handle when there is no such picture.
class MenuResourceCache {
public:
    static MenuResourceCache& GetInstance();

    /// By its whole path in the pack, as "text/sources/picture_paths.h" makes them.
    static engine::TextureHandle Load(std::string_view path);
    /// From the folder of the current language.
    static engine::TextureHandle LoadLocalized(std::string_view name);
    static engine::TextureHandle LoadFromImageFolder(std::string_view name);
    static engine::TextureHandle LoadFromAuxFolder(std::string_view name);
    /// Starts decoding a picture that a load by the same path is about to take, and has it sent to the device before
    /// that load's first frame; a picture held here already is only sent.
    static void DecodeSoon(std::string_view path);
    /// The same for `LoadLocalized`.
    static void DecodeLocalizedSoon(std::string_view name);

    /// Destroys the pictures, whoever still shows them.
    static void UnloadAll();

private:
    struct Entry {
        std::string key;
        engine::TextureHandle texture;
    };
    /// What a path is known by: its file name, with the language's folder before it for a picture of one.
    static std::string KeyOf(std::string_view path);

    std::vector<Entry> _textures;
};

}  // namespace ember
