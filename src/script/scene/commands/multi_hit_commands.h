#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// An attack whose look grows with a level of 1 to 3: on its first frame it sets up the effects of that level for the
/// side struck, then it sounds its hits on fixed frames. The plain form always runs 47 frames; the `burst` form
/// repeats its sounds as often as the level's hit count says and ends after the level's last hit.
class MultiHitCommands {
public:
    /// The effects and sounds of each level (index = level - 1): the first and second effect against a member (set
    /// up by the effect scene) and against an enemy (shown on it), the frame and effect of a late flash on an enemy,
    /// and the hit sound. The burst form and the plain form have a table each.
    struct LevelTable {
        std::array<int, 3> firstOwn;
        std::array<int, 3> firstOther;
        std::array<int, 3> secondOwn;
        std::array<int, 3> secondOther;
        std::array<int, 3> lateFrame;
        std::array<int, 3> lateEffect;
        std::array<int, 3> hitSound;
    };
    static constexpr LevelTable kBurstLevels{{68, 68, 152}, {6, 6, 6}, {145, 145, 152}, {8, 8, 8},
                                             {30, 44, 52},  {6, 6, 6}, {16, 16, 17}};
    static constexpr LevelTable kPlainLevels{{68, 68, 68}, {4, 4, 4}, {145, 145, 145}, {8, 8, 8},
                                             {24, 30, 36}, {4, 4, 4}, {17, 17, 17}};
    /// How many times the burst form sounds at each level.
    static constexpr std::array<int, 3> kMultiHitCounts{2, 4, 6};
    static constexpr int kPlainLastFrame = 46;

    explicit MultiHitCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartMultiHit(const CommandArgs& args);
    bool StepMultiHit(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _multiHitFrame = 0;
};

}  // namespace ember
