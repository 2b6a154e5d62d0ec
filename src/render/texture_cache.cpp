/*
 * Shares textures by name and counts their users: Acquire adds one, Unload takes one away, and
 * Find leaves the count alone.
 */
#include "render/texture_cache.h"

#include "storage/file_util.h"

namespace ember {

engine::TextureHandle TextureCache::Acquire(std::string_view name, const std::function<engine::TextureHandle()>& load) {
    auto entry = _entries.find(name);
    if (entry == _entries.end()) {
        entry = _entries.emplace(name, TextureCacheEntry{load()}).first;
    }
    // A new entry starts at zero, so its first user makes it one.
    ++entry->second.references;
    return entry->second.texture;
}

engine::TextureHandle TextureCache::Find(std::string_view name) const {
    const auto entry = _entries.find(name);
    return entry == _entries.end() ? nullptr : entry->second.texture;
}

void TextureCache::Unload(std::string_view name, bool force) {
    const auto entry = _entries.find(name);
    // A forced unload drops the entry even while other users are still counted.
    if (entry != _entries.end() && (--entry->second.references < 1 || force)) {
        FileUtil::ReleaseTexture(entry->second.texture);
        _entries.erase(entry);
    }
}

}  // namespace ember
