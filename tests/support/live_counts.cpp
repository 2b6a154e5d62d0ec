#include "support/live_counts.h"

#include "render/sprites/character_sprite.h"

namespace ember::test {

engine::LiveCounts LiveCountsBeyondCaches() {
    engine::LiveCounts counts = engine::GetLiveCounts();
    counts.meshes -= static_cast<int>(CharacterSprite::_meshCache.size());
    return counts;
}

}  // namespace ember::test
