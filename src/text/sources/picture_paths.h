#pragma once

// Where the pictures of the menus lie in the pack. The cache tells them apart by name and, for a language's own
// pictures, by the language's folder; no two of the shared folders may use one name for different pictures.

#include <string>
#include <string_view>

namespace ember {

inline std::string MenuPicturePath(std::string_view name) {
    return "menu/" + std::string(name) + ".png";
}

/// The folder of a language's own pictures: 0 Japanese, any other English.
inline std::string_view LocalizedPictureFolder(int language) {
    return language == 0 ? "menu/ja/" : "menu/en/";
}

inline std::string LocalizedPicturePath(std::string_view name, int language) {
    return std::string(LocalizedPictureFolder(language)) + std::string(name) + ".png";
}

inline std::string AuxiliaryPicturePath(std::string_view name) {
    return "menu/extra/" + std::string(name) + ".png";
}

/// The picture that a button shows while it is held.
inline std::string PressedPictureName(std::string_view name) {
    return std::string(name) + "_pressed";
}

}  // namespace ember
