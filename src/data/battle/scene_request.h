#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/battle/battle_action_record.h"
#include "data/battle/battle_slots.h"

namespace ember {

/// What a scene shows. The three action kinds also select the stage's script table, so the values are fixed.
enum class SceneKind {
    /// The party jumps into a new formation after a member has joined; the new one is the single target value.
    FormationEntry = -2,
    /// The party changes formation; the new one is the single target value.
    LineupChange = -1,
    AllySkill = 0,
    EnemySkill = 1,
    Plan = 2,
    /// Shows the next queued message window.
    Message = 4,
    /// One number each in the actor slots, the target slots and the target values.
    Kind5 = 5,
    /// A list of slots in the actor slots.
    Kind6 = 6,
    /// A member joins: the actor slot is the position, the target value the new formation.
    MemberJoins = 7,
    Kind8 = 8,
    Kind9 = 9,
    Kind10 = 10,
    /// A list of slots in the actor slots.
    Kind11 = 11,
    /// A new fighter of a duel series steps in.
    Kind12 = 12,
    Kind13 = 13,
    /// A duel series has been won.
    Kind14 = 14,
    /// The fixed finish of the closing battle begins, and ends.
    Kind15 = 15,
    Kind16 = 16,
    /// The first enemy changes form between flashes.
    Kind17 = 17,
    Kind18 = 18,
    Kind19 = 19,
    ChallengeEnd = 20,
    /// The stage dims to white.
    Kind21 = 21,
    /// A message that also ends the list of scenes.
    FinalMessage = 22,
    Defeat = 23,
    Kind24 = 24,
    Initiative = 26,
    Kind28 = 28,
};

/// The fixed tags that stand in `_actorName` when the party acts. The stage compares a scene's tag with them; they are
/// never shown, and no enemy's name begins with their mark.
namespace scene_tags {
/// An ordinary action of a member. A nameless strike's caption passes quickly.
inline constexpr std::string_view kStandard = "@standard";
/// A member's action that the battle's story commands.
inline constexpr std::string_view kForced = "@commanded";
/// A swapped or joint action: its caption stands at the top right, away from the members.
inline constexpr std::string_view kPlain = "@aside";
/// A plan that the party sets off, and one of the foes.
inline constexpr std::string_view kParty = "@party";
inline constexpr std::string_view kFoes = "@foes";
/// An item in use.
inline constexpr std::string_view kItem = "@item";
/// Actor and target fall together: the actors lie down while the results show.
inline constexpr std::string_view kFallen = "@fallen";
}  // namespace scene_tags

/// How the stage plays a scene that the action presents in a special way.
enum class SceneVariant {
    Plain = 0,
    /// A quick second action: the members' flags stay as they are after it.
    QuickAction = 1,
    /// A scene of a joint action's partner: each of the stage's steps goes on to the next within the same frame.
    Partner = 2,
};

/// A member's Health and Life, each beside its maximum, as the battle shows them next to its figure.
struct MemberNumbers {
    int hp = 0;
    int maxHp = 0;
    int life = 0;
    int maxLife = 0;

    bool operator==(const MemberNumbers&) const = default;
};

/// The party's places that show their numbers: the front line and the member in reserve.
inline constexpr int kNumberedPlaces = slots::kReserve + 1;
using PartyNumbers = std::array<MemberNumbers, kNumberedPlaces>;

/// One scene for the stage to play: who acted on whom, with which script, and what came of it for each target.
///
/// The `_target...` lists run parallel to `_targetSlots` when filled by `AddTarget`, and the `_actor...` lists to
/// `_actorSlots` when filled by `AddActor`. Their entries are the like-named fields of `BattleActionRecord`.
struct SceneRequest {
    /// The main actor first. For some kinds a parameter.
    std::vector<int> _actorSlots;
    /// The acting enemy's name, or one of the fixed tags of `scene_tags` for the party. The stage compares it: a
    /// tagged caption stays on longer, an enemy's tag shows the actors' names, and some tags change poses.
    std::string _actorName;
    /// Others joined in, or the actor spent a charge on the action. The stage gives the actors' palettes back.
    bool _actorMark = false;
    std::vector<int> _targetSlots;
    std::vector<int> _targetValues;
    std::vector<bool> _targetHit;
    std::vector<bool> _targetMarkB;
    std::vector<bool> _targetLifeLost;
    /// The action id for the action kinds, else a parameter.
    int _code = 0;
    SceneKind _kind = SceneKind::AllySkill;
    /// The row of the kind's script table; -1 for none.
    int _scriptNumber = 0;
    /// The targets' weak-point bits, ORed. An action that strikes again plays its follow-up script once while set.
    unsigned char _targetSubStateBits = 0;
    /// The actor was charged up: the scene plays with the guest's figure beside its actor, whose script runs once
    /// more with the figure risen.
    unsigned char _actorFlag = 0;
    std::vector<bool> _targetStatusA;
    std::vector<bool> _targetNoEffect;
    std::string _skillName;
    /// The slots of the targets to which event A (B, C, D, E) happened. The stage marks A's slots before the
    /// caption (a member who saw through the blow) and B's after it (a member who has just learned it); C's first
    /// entry is the follow-up script of an action that strikes again.
    std::vector<int> _flaggedTargetsA;
    std::vector<int> _flaggedTargetsB;
    std::vector<int> _flaggedTargetsC;
    std::vector<bool> _targetMarkA;
    std::vector<ReactionCode> _targetReactions;
    std::vector<bool> _targetStatusB;
    std::vector<StatusCode> _actorStatusCodes;
    std::vector<bool> _actorFlagC;
    std::vector<bool> _actorFlagD;
    std::vector<ConditionLevel> _actorConditionLevels;
    std::vector<StatusCode> _targetStatusCodes;
    std::vector<bool> _targetFlagC;
    std::vector<bool> _targetFlagD;
    std::vector<ConditionLevel> _targetConditionLevels;
    /// The guarded targets, whose pose the end of the scene settles; a slot plus 10 takes the weak pose.
    std::vector<int> _flaggedTargetsD;
    std::vector<int> _flaggedTargetsE;
    std::vector<int> _targetHpBands;
    /// The records' extras; a plan replaces them by the element of each of its members.
    std::vector<int> _targetExtras;
    /// Model numbers that a scene needs beyond its script's own.
    std::vector<int> _slotValues;
    /// The number shown on the actor, such as what a drain gave back.
    int _actorValue = 0;
    std::vector<int> _actorHpBands;
    SceneVariant _variant = SceneVariant::Plain;
    /// The members' numbers once the scene's action was done. The whole round is settled before its scenes play, so
    /// the stage hands a member these as the scene shows what befell it; none for a scene that the round did not
    /// make.
    std::optional<PartyNumbers> _memberNumbers;

    std::shared_ptr<SceneRequest> Clone() const { return std::make_shared<SceneRequest>(*this); }

    void AddTarget(const BattleActionRecord& record);
    void AddActor(const BattleActionRecord& record);

    /// Adds the record, or sums it into the entry that its unit already has. A blow that a shield caught is no miss,
    /// so that clears the record's `_markA`.
    void AddOrMergeTarget(BattleActionRecord& record);

    /// Folds in the second half of an action over the same targets, whose values replace these.
    void MergeFrom(const SceneRequest& other);

    /// Exchanges two targets. Their extras stay in place.
    void SwapTargets(int i, int j);

    void SetKindNormal() { _kind = SceneKind::Message; }
    void SetupKind5(int actor, int target, int value);
    void SetupKind6(std::vector<int> slotIds);
    /// The member at `position` (0 to 4) joins. Also changes the party's formation to one that has room.
    void SetupKind7(int position);
    void SetKind9() { _kind = SceneKind::Kind9; }
    void SetKind10() { _kind = SceneKind::Kind10; }
    void SetupKind11(std::vector<int> slotIds);
    void SetKind19() { _kind = SceneKind::Kind19; }
    void SetKind22() { _kind = SceneKind::FinalMessage; }

    /// The challenger plays one of its own scripts (214, 215 or 217) on itself.
    void SetupEnemySkillScene(int scriptNumber);
};

}  // namespace ember
