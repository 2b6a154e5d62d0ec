#pragma once

#include <array>
#include <string_view>

#include "engine/math/vector.h"

namespace ember {

class SceneStage;
struct SceneRequest;

/// Whether an action plays on the acting side itself, and the scale that faces a sprite towards the actor's side.
class ActionTypeHelper {
public:
    /// The party's skills whose scene, aimed at a member, turns what it throws or casts to face the party's side:
    /// Chop's axe, Knock's sparks, Ember Toss's flight, Boulder's low stone and Sunbeam's bolts. A turned mind may
    /// aim any of them at a friend. No other skill's scene has a part that turns.
    static constexpr std::array kSameSideSkills{59, 73, 88, 187, 198};

    /// An enemy's action on an enemy, or a listed action of the party on one of its members.
    static bool MatchesRule(const SceneRequest& request);
    /// Faces the actor's side: as drawn for an enemy actor, mirrored for a member.
    static engine::Vec2 GetFacingScale(const SceneRequest& request);
};

/// Which numbered effect objects belong to a skill of the party aimed at one of its own members.
class EffectObjectRules {
public:
    /// Skills whose effect object 1 plays on the party's side. No scene of the party's skills shows that object, so
    /// none is listed.
    static constexpr std::array<int, 0> kListedSkills{};

    /// A member's skill on a member.
    static bool IsAllySkillOnAlly(const SceneRequest& request);
    static bool AppliesTo(const SceneRequest& request, int effect);
    static bool MatchesSkill(int code, int effect);
    static bool IsListedWithEffect1(int code, int effect);
    static bool IsSkill19Effect53(int code, int effect) { return code == 19 && effect == 53; }
    static bool IsSkill5Effect5(int code, int effect) { return code == 5 && effect == 5; }
    static bool IsSkill94Effect5(int code, int effect) { return code == 94 && effect == 5; }
    static bool IsSkill24Effect55(int code, int effect) { return code == 24 && effect == 55; }
};

/// Where an effect goes about its target: the rule that chose it, two size bands, two offsets and a scale.
struct EffectPlacement {
    int _bandA = -1;
    int _bandB = -1;
    /// The layout rule (0 to 8) that filled the record; -1 when none applies to the action.
    int _layout = -1;
    engine::Vec2 _offsetA{0, 0};
    engine::Vec2 _offsetB{0, 0};
    engine::Vec2 _scale{1, 1};
};

/// Chooses an effect's placement by the action and by the size of its first target.
class EffectPlacementHelper {
public:
    /// The placement keys that the commands pass: the first flips layout 4's offsets, the other three pick two of
    /// layout 7's points.
    static constexpr std::string_view kFlipKey = "flip";
    static constexpr std::array<std::string_view, 3> kPointKeys{"left", "right", "below"};

    /// Reads the width of the first target's slot from the stage. Throws std::out_of_range for a request without
    /// targets when a rule reads one.
    static EffectPlacement BuildResult(const SceneStage& stage, const SceneRequest& request, std::string_view key);
    /// 0 up to the size of enemy 71, 2 beyond enemy 141 in both directions, else 1.
    static int ClassifyEnemySize(engine::Vec2 size);
    /// 0 below 185 pixels, else 1, or 2 in the large-enemy layout.
    static int ClassifySlotWidth(float width);
};

/// Where each member of a formation of one to five stands about the formation's point.
class FormationOffsets {
public:
    /// (0, 0) for a count outside 1 to 5; the mirror flips x. Throws std::out_of_range for a member beyond the count.
    static engine::Vec2 GetOffset(int count, int member, bool mirror);
};

}  // namespace ember
