/*
 * Turns a kind and a name into a path under the content folder, and turns away names that would
 * lead out of it before the disk is touched.
 */
#include "engine/platform/resources.h"

#include <fmt/format.h>

#include <array>

#include "engine/platform/files.h"
#include "engine/platform/folders.h"

namespace engine {

std::string ResourcePath(ResourceKind kind, std::string_view name) {
    // Indexed by the value of ResourceKind, so the order must follow the enum: Texture with
    // "ui/frame" gives "resources/ui/frame.png".
    constexpr std::array kExtensions = {"bytes", "png", "otf", "prefab"};
    return fmt::format("resources/{}.{}", name, kExtensions.at(static_cast<std::size_t>(kind)));
}

bool HasResource(ResourceKind kind, std::string_view name) {
    std::error_code ignored;
    return IsContainedName(name) &&
           std::filesystem::is_regular_file(folders::Content() / ResourcePath(kind, name), ignored);
}

std::optional<Bytes> ReadResource(ResourceKind kind, std::string_view name) {
    if (!IsContainedName(name)) {
        return std::nullopt;
    }
    return ReadFile(folders::Content() / ResourcePath(kind, name));
}

}  // namespace engine
