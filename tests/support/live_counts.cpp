#include "support/live_counts.h"

#include "render/sprites/character_sprite.h"
#include "storage/file_util.h"

namespace ember::test {

engine::LiveCounts LiveCountsBeyondCaches() {
    engine::LiveCounts counts = engine::GetLiveCounts();
    counts.meshes -= static_cast<int>(CharacterSprite::_meshCache.size());
    // The menus' parchment, let go during a battle, is kept again once its decode in the background is done, which
    // a busy machine may finish a few frames later.
    counts.textures -= FileUtil::KeptTextureCount();
    return counts;
}

}  // namespace ember::test
