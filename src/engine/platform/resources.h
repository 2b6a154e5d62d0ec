#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/bytes.h"

namespace engine {

/// Resources are content asked for by kind and name ("ui/frame"), without a folder or an extension.
enum class ResourceKind { Text, Texture, Font, Prefab };

/// Where a resource lies inside the content folder. The content builder writes to the same place.
std::string ResourcePath(ResourceKind kind, std::string_view name);

bool HasResource(ResourceKind kind, std::string_view name);

/// The stored bytes, or nothing when no resource has that name. Safe on any thread.
std::optional<Bytes> ReadResource(ResourceKind kind, std::string_view name);

}  // namespace engine
