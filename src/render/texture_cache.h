#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/object/handle.h"

namespace ember {

struct TextureCacheEntry {
    engine::TextureHandle texture;
    int references = 0;
};

/// Textures that are shared by name and counted. The cache owns them.
class TextureCache {
public:
    /// Counts a reference. `load` is called only for a name that is not cached.
    engine::TextureHandle Acquire(std::string_view name, const std::function<engine::TextureHandle()>& load);
    engine::TextureHandle Find(std::string_view name) const;
    /// Releases the texture with its last reference, or at once when forced.
    void Unload(std::string_view name, bool force);

private:
    std::map<std::string, TextureCacheEntry, std::less<>> _entries;
};

}  // namespace ember
