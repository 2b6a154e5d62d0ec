#pragma once

#include <string_view>

/// The list of what is loaded at start-up and kept: one pack name a line.
namespace ember::PreloadList {

constexpr std::string_view kName = "preload.txt";
/// Before a name, this asks for a decoded texture instead of the bytes.
constexpr char kTextureMark = '*';

/// The draw combinations that the game prepares ahead, one a line, in the order that it first needs them.
constexpr std::string_view kDrawCombinationsName = "draw_combinations.txt";

/// Preloaded textures are known by their file name alone: "menu/frame.png" is "frame".
constexpr std::string_view TextureKey(std::string_view name) {
    name.remove_prefix(name.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

}  // namespace ember::PreloadList
