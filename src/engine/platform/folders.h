#pragma once

#include <filesystem>

/// Where the program finds and keeps its files. The application sets these once, before the first frame; until then
/// each has its default.
namespace engine::folders {

/// The built content: by default "content" beside the executable, or the shared folder of an installed tree.
const std::filesystem::path& Content();
void SetContent(std::filesystem::path folder);

/// Content that the game opens by path: the pack and the files beside it.
std::filesystem::path Streaming();

/// The player's saves and settings: by default "emberroad" in the XDG data folder.
const std::filesystem::path& Persistent();
void SetPersistent(std::filesystem::path folder);

/// A folder that the player's own sync program mirrors. Empty when there is none.
const std::filesystem::path& Cloud();
void SetCloud(std::filesystem::path folder);

}  // namespace engine::folders
