#pragma once

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/util/checked_array.h"
#include "data/battle/battle_command.h"
#include "data/battle/battle_slots.h"
#include "data/battle/battle_work_lists.h"
#include "data/battle/slot_assigner.h"
#include "data/battle/typed_value_set.h"
#include "data/characters/index_value_pair.h"
#include "data/master/attribute_flags.h"
#include "data/master/encounter_rows.h"
#include "data/master/enemy_rows.h"
#include "engine/math/vector.h"

namespace ember {

class BattleUnit;
struct SceneRequest;

/// How a party battle ended. Event scripts read the value, so the numbers are fixed.
enum class BattleResult {
    Victory = 0,
    KeyMemberFell = 1,
    Defeat = 2,
    Left = 3,
    EndedByRule = 4,
    RoundLimit = 5,
    Undecided = 6,
};

/// Values of `GameState::BattleOrigin`. From 0 up it is the id of a single enemy to fight.
namespace battle_origins {

inline constexpr int kFieldContact = -1;
/// The numbered battle `GameState::EventBattleCode`.
inline constexpr int kScripted = -3;
/// A random group made of the area's leaders.
inline constexpr int kLeadersOnly = -4;

}  // namespace battle_origins

/// One enemy of the battle and its place on the field's grid.
struct EnemyEntry {
    int KindId = 0;
    int Column = 0;
    int Row = 0;

    bool operator==(const EnemyEntry&) const = default;
};

/// How the enemies of a numbered battle fall. Apart from the shared-body battles, a fall follows the first of these
/// that is set.
struct KnockOutRules {
    /// Its enemies do not fall on the stage at all.
    bool hidden = false;
    /// A fallen enemy only loses its marks while the presentation starts again; not while either hold is set.
    bool restartOnFall = false;
    bool holdA = false;
    bool holdB = false;
    /// An enemy falls only once the party's first unit can no longer act, and that unit falls with it.
    bool withLeader = false;
    /// Either of these makes a fallen enemy sink to its weak pose instead of fading away.
    bool sinkA = false;
    bool sinkB = false;
};

/// Where and how the party ran into an enemy on the field. Facings are 0 up, 1 down, 2 left, 3 right.
struct FieldContact {
    int EnemyX = 0;
    int EnemyY = 0;
    int EnemyFacing = 0;
    int LeaderX = 0;
    int LeaderY = 0;
    int LeaderFacing = 0;
};

/// The state of a play-through that is not saved: the battle that is being prepared or fought, and the lists that its
/// rules, its menus and its stage hand to each other.
struct GameState {
    static constexpr int kPartySlotCount = 6;
    static constexpr int kMostSharedPoints = 9;
    static constexpr int kNoLimit = std::numeric_limits<int>::max();
    static constexpr char kDefaultMapName[] = "maps/battle/road";

    GameState() = delete;

    /// Gives every field its value for a fresh game, as a new process would find it but for what a battle's set-up
    /// writes before it reads.
    static void Reset();
    /// Clears what one battle must not pass on to the next.
    static void ResetBattleState();
    /// Also forgets the last party, which the closing battle shows.
    static void PrepareNewGame();

    /// Leaves in a list of plans at most one of the pair plans 55 to 59, the one that suits the two members at the back
    /// best, and stores its performers in `DuoPair`.
    static void SelectDuoCommand(std::vector<int>& plans);
    /// The same for the single-element pair plans 60 to 63 and `KindPair`.
    static void SelectKindCommand(std::vector<int>& plans);
    /// Both selections, for a party large enough to have such a pair.
    static void RefinePlanListForThreeOrMore(std::vector<int>& plans);
    /// Forgets the elements of the last plan and gives element 3 to each of these members.
    static void MarkEffectTargets(std::span<const int> ids);
    /// Whether an enemy of this kind may join: no more than three kinds fight at once.
    static bool CanUseEnemyKind(int kindId);
    /// Whether the character leads the party.
    static bool IsFirstPartySlot(int characterId);
    /// The hero's name.
    static std::string GetRecordName();
    /// Whether a key or button gives a command in this frame.
    static bool HasInputCode();
    /// Whether none of the first six enemy places could act at the end of the last round.
    static bool AreFrontEnemiesDown() {
        for (int position = 0; position < 6; ++position) {
            if (PositionEnabled[position]) {
                return false;
            }
        }
        return true;
    }

    // Plans: actions that several members perform together. `PlanAvailability` fills these lists.

    /// The plans of the party's formation that it has learned.
    static inline std::vector<int> CommandIds;
    /// The positions that take part in the plan last tested.
    static inline std::vector<int> ReadyUnits;
    /// The positions that the plan requires, and those that join when they can.
    static inline std::vector<int> CandidateUnitsA;
    static inline std::vector<int> CandidateUnitsB;
    /// The elements that each participant can bring.
    static inline std::vector<DominantLevels> UnitKindRecords;
    /// The elements that the plan needs, and who supplies which.
    static inline TypedValueSet CommandWorkSet;
    static inline SlotAssigner EffectTargets;
    /// The performers of the pair plans 55 to 59, and of 60 to 63.
    static inline SlotPair DuoPair;
    static inline SlotPair KindPair;
    /// The weapon kind and the basic attack with which each member strikes in a combined attack.
    static inline std::vector<int> ComboList;
    static inline std::vector<int> ComboCount;
    /// The plan of this round, or -1.
    static inline int ActionSubjectIndex = 0;
    /// The round's plan is the formation's own, which costs nothing.
    static inline bool FreeSkillCost = false;
    /// The formation's plan was asked for in its variant form; allows the first of two rare learnings.
    static inline bool ActionFlagC = false;
    /// A group action has begun; allows the second rare learning.
    static inline bool ActionFlagD = false;
    /// Plan 54 is on offer.
    static inline bool ExtraCommandAvailable = false;
    /// Under a plan, all but the allies in slots 1 and 2 choose spells.
    static inline bool ForceLevelBActions = false;

    /// The party's points, which plans cost. It gains one a round.
    static inline int SharedPoints = 1;
    /// Their value at the start of the round, given back when a plan is cancelled.
    static inline int SharedPointsSaved = 1;
    static inline int SharedPointsMax = kMostSharedPoints;

    // How the battle came about. The field and event scripts write these.

    /// One of `battle_origins`, or a single enemy's id.
    static inline int BattleOrigin = 0;
    /// The encounter area, 0 to 15.
    static inline int BattleSettingA = 0;
    /// Carried along from the map's encounter record.
    static inline int BattleSettingB = 0;
    /// The lowest level band of the encounter. Also makes enemies quicker and cleverer.
    static inline int BattleSettingC = 0;
    /// The encounter kind: the ladder from which followers are drawn, or 15 for the area's leaders.
    static inline int BattleSettingD = 0;
    /// Set by event scripts and cleared by a contact on the field.
    static inline int EncounterValue5 = 0;
    /// Set by event scripts that set a battle up.
    static inline bool EncounterFlag = false;
    /// The map that the battle is fought on.
    static inline std::string MapName = kDefaultMapName;
    /// Four classes of the battle's ground, from its number and the group of its background map; the battle's rules
    /// read them.
    static inline int BackgroundClassA = 0;
    static inline int BackgroundClassB = 0;
    static inline int BackgroundClassC = 0;
    static inline int BackgroundClassD = 0;
    static inline FieldContact Contact;
    /// The enemies strike from behind, whichever way anybody faced.
    static inline bool MapBattleFlag = false;
    /// The field's music plays on through the battle.
    static inline bool EventBattleFlag = false;
    /// The scene's own sounds of actions are silent while set.
    static inline bool MuteActionSounds = false;
    /// The battle has finished; cleared whenever one starts.
    static inline bool BattleStartFlag = false;

    // The two sides, as the set-up leaves them.

    /// Back attack: the enemies struck the party from behind.
    static inline bool ScenarioFlagB = false;
    /// Surprise attack: the party struck the enemies from behind.
    static inline bool ScenarioFlagC = false;
    /// The formation holds fewer than the party, so one member waits in the reserve slot.
    static inline bool ProgressMismatch = false;
    /// That member is the hero, who gives orders instead of commands.
    static inline bool ProgressModeOne = false;
    /// How many members fight.
    static inline int ScenarioStep = 0;
    /// The position of the member whose death loses the battle (or -1), and whether that rule is in force.
    static inline int ScenarioValueA = 0;
    static inline bool ScenarioFlagA = false;
    /// The party may leave the battle.
    static inline bool CharacterInactive = true;
    /// How well the member in reserve leads; it is taken off the enemies' bonus in speed.
    static inline int BattleSettingE = 0;
    /// The level band of the enemy group, and the party's rank in its area.
    static inline int EncounterBand = 0;
    static inline int SetupValueB = 0;
    /// The layout of the enemy group, or -1.
    static inline int FormationIndex = -1;
    static inline CheckedArray<EncounterSlot, slots::kFieldPositions> EnemySlotPlaces{};
    /// Entry p belongs to slot 10 + p.
    static inline std::vector<EnemyEntry> EnemyEntries;
    /// Which allies, and which enemies, could act at the end of the last round; by position.
    /// One flag for each unit of the stage, set by the battle: a party target whose flag is set keeps its pose when a
    /// scene readies the struck members.
    static inline CheckedArray<bool, 20> UnitFlags{};
    static inline CheckedArray<bool, slots::kPerSide> PositionMarks{};
    static inline CheckedArray<bool, slots::kPerSide> PositionEnabled{};
    /// Whether any of these positions may be chosen now; a position off the side never may.
    static bool HasAvailablePosition(std::span<const int> positions) {
        for (const int position : positions) {
            if (position >= 0 && position < slots::kPerSide && PositionEnabled[position]) {
                return true;
            }
        }
        return false;
    }
    /// By enemy position, a key like the party layout's: the enemies that one action strikes are shown from the
    /// highest key down.
    static inline CheckedArray<int, slots::kPerSide> EnemyOrder{};
    /// The size in pixels of each enemy's picture.
    static const CheckedArray<engine::Vec2, kEnemyCount> EnemySpriteSizes;

    // The round.

    static inline BattleResult BattleOutcome = BattleResult::Undecided;
    /// The outcome can no longer change.
    static inline bool BattleFlagC = false;
    /// The commands of the allies, and of the enemies.
    static inline std::vector<BattleCommand> ResultListA;
    static inline std::vector<BattleCommand> ResultListB;
    /// The scenes of the round, in the order in which the stage plays them.
    static inline std::vector<std::shared_ptr<SceneRequest>> SceneParticipants;
    /// How many scenes the stage has been given this round.
    static inline int RoundScratch = 0;
    static inline BattleWorkLists RoundWorkSet;
    /// Who won the initiative: 0 nobody, 1 the allies, 2 the enemies.
    static inline int RoundMode = 0;
    /// The game's mode while a battle is shown; under mode 6 the stage's end keeps its end code.
    static inline int ModeCode = 0;
    /// The two field conditions: 0 or 1 to 4, and 0 or 5 to 8. A unit of that affinity regenerates.
    static inline int RoundStage = 0;
    static inline int RoundStageValue = 0;
    /// What each returns to when it is switched back on.
    static inline int PendingConditionA = 0;
    static inline int PendingConditionB = 0;
    /// The enemies are caught off guard: they choose nothing this round and cannot dodge.
    static inline bool RoundFlagC = false;
    /// For how many more rounds the allies act first.
    static inline int RoundValueA = 0;
    /// The formation stands: no ally is out of action. Its benefits hold only so long.
    static inline bool BattleFlagA = true;
    /// The number of scenes that had been queued when it broke.
    static inline int BattleLimitA = kNoLimit;
    /// Nobody has been lost, so the formation and the tactic may be changed.
    static inline bool MenuFlagA = true;
    /// The slot at which the party's tactic aims.
    static inline int TargetSlotValue = 0;
    /// Tactic 5 is in force: blows may stun.
    static inline bool ActionFlagE = false;
    /// The held-item slot that the last automatic choice for a plan settled on.
    static inline int RoundValueC = -1;
    /// The allies' guard for the round: so many percent less damage from these attributes.
    static inline float ActionScaleA = 0.0F;
    static inline AttributeFlags ActionAttributesA;
    /// The enemies' guard.
    static inline float ActionScaleB = 0.0F;
    static inline AttributeFlags ActionAttributesB;
    /// The allies' guard stops those attributes altogether.
    static inline bool RoundFlagA = false;
    /// The text of the info label.
    static inline std::string BattleText;
    /// While set, the command menus neither draw nor refresh their status view over the field.
    static inline bool EnemyInfoSuppressed = false;

    // The action being resolved.

    /// The allies' barrier stopped a blow.
    static inline bool RoundFlagB = false;
    /// A counter, a learning or a guard cut in, so no follow-up starts.
    static inline bool RoundFlagD = false;
    /// A drain is under way: a hit on a unit that is down shows its number.
    static inline bool ActionFlagA = false;
    /// Such a hit happened.
    static inline bool ActionFlagB = false;
    /// Every unit counts as ready, for an action that is performed whatever its actor's state.
    static inline bool CommandOverride = false;
    /// A revived unit's action has been queued.
    static inline bool ReviveQueued = false;
    /// The slot at which charmed units aim, or -1.
    static inline int ActionValueA = -1;
    /// The target's defence at the moment when it decided to counter.
    static inline int ActionValueB = 0;
    /// The stat behind the last damage formula.
    static inline int ActorStatValue = 0;
    /// The picture of the item that was last taken from an enemy.
    static inline int RoundValueB = 0;

    // What the party gains.

    /// How many actions were learned in this battle; each makes the next less likely.
    static inline int LearnRollCounter = 0;
    /// The techniques mastered in this battle.
    static inline std::vector<int> IdList;
    /// Who grew, and in what: (position, growth type).
    static inline std::vector<IndexValuePair> IntPairs;
    /// The dropped item, or -1.
    static inline int ScenarioIndexA = 0;
    /// The points won, and whether they overflowed into money.
    static inline int ScenarioIndexB = 0;
    static inline bool PointsOverflowed = false;
    /// Extra points for enemies that fell to the counted form of status 1.
    static inline int BattleCounterA = 0;
    /// The battle ends without waiting for its results to be confirmed.
    static inline bool ScenarioFlagD = false;

    // Numbered battles and their rules.

    /// The battle's number, from 1; 0 in any other battle.
    static inline int EventBattleCode = 0;
    static inline BattleDefinition BattleRow{};
    /// Battles 9 and 10: one large enemy at slot 18, whose parts share their Hp, fills the formation. Effects on wide
    /// enemies take their largest placement, and numbers over slot 18 stand on its body.
    static inline bool EventCode9Or10 = false;
    /// How the enemies of a numbered battle fall, where its set-up gives them a fall of their own.
    static inline KnockOutRules KnockOut{};
    /// Only the first target of each side shows its reactions.
    static inline bool SingleTargetShown = false;
    static inline bool EventCode9 = false;
    static inline bool EventCode10 = false;
    static inline bool EventCode20 = false;
    /// The pair battle: ally 1 is shown on the enemy side.
    static inline bool EventCode21 = false;
    /// Either of these, as the pair battle, shows a leader's change of form with its flashes.
    static inline bool AltSequenceFlag = false;
    static inline bool ModelSceneFlag = false;
    /// While set, the last member of the party does not move in its scenes; the second lock holds it only in some.
    static inline bool MoveLockA = false;
    static inline bool MoveLockB = false;
    static inline bool EventCode26 = false;
    /// The escort battle: ally 3 is shown among a fixed line-up of enemies.
    static inline bool EventCode28 = false;
    static inline bool EventCode113To115 = false;
    /// The relay battle: members join round by round.
    static inline bool EventCode120 = false;
    static inline bool EventCode123 = false;
    static inline bool EventCode124 = false;
    /// Ends at its round limit.
    static inline bool EventCode142 = false;
    /// A series of duels.
    static inline bool EventCode225To239 = false;
    /// The challenge: the final battle.
    static inline bool EventCode255 = false;
    /// In the challenge, the hero's party leads the scores while a side form stands.
    static inline bool ChallengeFlagA = false;
    static inline bool EventCode20To25Or93To96 = false;
    /// The game goes on after a defeat.
    static inline bool EventCodeGroupY = false;
    /// The set-up applied a battle's special rules to the allies.
    static inline bool EventFlagA = false;
    /// The opponents of a duel series, ending in -1.
    static inline CheckedArray<int, 7> EventValues{};
    /// The ally who has a part of his own in the battle's ending.
    static inline std::shared_ptr<BattleUnit> EventBattleUnit;
    /// That ally's last stand ends the battle.
    static inline bool EventUnitFlag = false;
    /// That ally is the key member of battle 31.
    static inline bool RuleEndFlagH = false;
    /// The last stand has been queued.
    static inline bool ScenarioFlagE = false;
    /// A closing message waits for the stage.
    static inline bool BattleFlagB = false;
    static inline bool LeaderBannerShown = false;
    /// In the escort battle, the second enemy takes part.
    static inline bool BattleFlagE = false;
    /// The challenger has none of its side forms, and cannot be brought below 1 Hp.
    static inline bool BattleFlagD = false;
    /// The party was rearranged for the challenge, where the hero commands everybody from the reserve.
    static inline bool TemporaryParty = false;
    /// Its formation slots and its members from before.
    static inline CheckedArray<int, kPartySlotCount> SavedPartyA{};
    static inline CheckedArray<int, kPartySlotCount> SavedPartyB{};
    /// The stage hides the first enemy behind a line while it rises out of the ground, its model brought to the front.
    static inline bool SceneFlagA = false;

    // A battle may set special units in the places of members 1 and 3: the first of kind 258, the second of kind
    // 282. The command menus then build those members' rows, targets, touch areas and markers their own way.

    static constexpr int kSpecialKindOne = 258;
    static constexpr int kSpecialKindThree = 282;
    static inline bool SpecialMemberOne = false;
    static inline bool SpecialMemberThree = false;
    /// The kind of special unit that stands in that member's place, or 0 for an ordinary member.
    static int SpecialKindAt(int member) {
        if (member == 1 && SpecialMemberOne) {
            return kSpecialKindOne;
        }
        return member == 3 && SpecialMemberThree ? kSpecialKindThree : 0;
    }
    /// The special unit in place 3 may use its second action.
    static inline bool SpecialSecondAction = false;

    // How the stage brings the party on in the battles that the scenario presets arrange.

    /// A guest holds the party's last place; while it is shown it has a place of its own on the stage.
    static inline bool GuestMember = false;
    static inline bool GuestVisible = false;
    /// The members take their entrance tracks; the last one runs in at its own pace.
    static inline bool SpecialEffectMode = false;
    /// The members enter along tracks instead of standing at their places for the common run-in.
    static inline bool PresetFlagE = false;
    /// With the tracks, the last member is left off the stage.
    static inline bool PresetFlagF = false;
    /// Only the leader's figure stands at its place when the stage is set up; the others wait off the stage.
    static inline bool PresetFlagH = false;
    /// The members hop into their places, and the enemies come on without their wait.
    static inline bool EntryDelayOffA = false;
    static inline bool EntryDelayOffB = false;
    /// Place 5 stands off the stage, nobody runs in and the enemies stand at their places from the start.
    static inline bool SkipCaption = false;
    /// The weather over the stage: 1 mist, 2 embers, 3 snow, 4 rain, 0 none; an override of 8 (fireflies) wins.
    static inline int StageBackdrop = 0;
    static inline int StageBackdropOverride = 0;
    /// Every enemy slides in slowly, and the one in slot 8 comes on too.
    static inline bool ForcedEntryA = false;
    static inline bool ForcedEntryB = false;
    /// The party stands at its places from the start.
    static inline bool NoEntrance = false;
    /// One of the counted members is no runner: the staggered moves of the party count one member fewer.
    static inline bool ExtraMemberFlag = false;
    /// The first member always runs with the others when the party escapes.
    static inline bool ForceFirstUnit = false;

    // How the stage presents the scenes of a round.

    /// The results of the actions are not shown, and the battle ends without them.
    static inline bool SkipResolve = false;
    /// The leader's caption is kept inside the screen.
    static inline bool CaptionClamp = false;
    /// The names of acting enemies stand below slot 18 instead of over each enemy.
    static inline bool EnemyNamesAtAnchor = false;
    /// The end of a scene leaves its actors in front.
    static inline bool KeepRenderQueues = false;
    /// A scene held back its results for a message; the message scene hands them back once it has been read.
    static inline bool MessagePending = false;
    /// The words of the initiative scene: 1 or 2, else none.
    static inline int ClosingKind = 0;
    /// A member's stance from its unit braces it while it waits.
    static inline bool StanceFromUnits = false;

    // Battles that play by themselves.

    /// The battle runs with a fixed party and no menus.
    static inline bool PresetActive = false;
    /// It is one of the closing battles, which no key cuts short.
    static inline bool EventBattleStarted = false;
    /// Whether a fixed party plays the battle, copied once the battle's set-up has placed it. A rearranged party's
    /// command menu is hidden through a round only when none does.
    static inline bool HoldPartyView = false;
    /// The challenger's last form, which the closing battle shows again.
    static inline int SimulationValue = 310;
    /// The party that won the challenge: its last action, its members and its formation slots.
    static inline std::shared_ptr<SceneRequest> NewGameSetup;
    static inline CheckedArray<int, kPartySlotCount> NewGamePartyA{};
    static inline CheckedArray<int, kPartySlotCount> NewGamePartyB{};
    /// Its size, how many of it stood on the field, its formation, and whether the hero was in reserve.
    static inline int SceneValueA = 1;
    static inline int SceneValueB = 1;
    static inline int SceneValueC = 31;
    static inline bool NewGameFlag = false;
    /// The first stat of the member whose equipment the menu shows, as its equipment leaves it: written when the
    /// equipment screens open.
    static inline int SlotTotal = 0;
};

}  // namespace ember
