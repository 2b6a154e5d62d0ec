/*
 * Draws from and reseeds the engine's shared generator; RandomRange sorts its bounds first, so (5,
 * 2) asks for the same range as (2, 5).
 */
#include "core/util/game_util.h"

#include <algorithm>

#include "engine/platform/random.h"

namespace ember {

int GameUtil::RandomRange(int a, int b) {
    return engine::Random::Shared().Range(std::min(a, b), std::max(a, b));
}

void GameUtil::Seed(std::uint32_t seed) {
    engine::Random::Shared().Seed(seed);
}

}  // namespace ember
