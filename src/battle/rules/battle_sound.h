#pragma once

namespace ember {

/// The army battles' sound effects, in the battle category.
struct BattleSound {
    /// Number 0 stops every sound effect; any other plays that battle sound unless the battle mutes them.
    static void PlayNumber(int number);
    /// Sound `id + 1`: -1 stops every sound effect.
    static void Play(int id) { PlayNumber(id + 1); }
};

}  // namespace ember
