/*
 * Puts the shared battle state back to its starting values at three depths and answers a few
 * questions from the progress record and the input. ResetBattleState covers what belongs to one
 * battle; Reset and PrepareNewGame both run it first and then set further fields of their own. The
 * fields are static, so a value stays until one of these methods or other code overwrites it.
 */
#include "data/battle/game_state.h"

#include "core/game_main.h"
#include "data/battle/scene_request.h"
#include "data/master/id_name_table.h"
#include "data/progress/progress_record.h"
#include "input/input_manager.h"

namespace ember {
namespace {

// The header starts SceneValueC and SimulationValue with the plain numbers 31 and 310. Change them
// together with these constants, or a new process and a Reset would begin differently.
constexpr int kLoneHeroFormation = 31;
constexpr int kFirstChallengerForm = 310;
constexpr int kMarkedElement = 3;

// Gives each field its empty value: numbers become 0, flags false, lists empty, and shared
// pointers let go of their object. A field whose idle value is something else needs an assignment
// of its own, as at the end of ResetBattleState and Reset.
template <typename... Fields>
void Clear(Fields&... fields) {
    ((fields = {}), ...);
}

}  // namespace

// BattleOrigin, EventBattleCode and EnemyEntries are left alone here and cleared in Reset. A new
// field that must not leak into the next battle belongs in this method, not only in Reset.
void GameState::ResetBattleState() {
    Clear(ScenarioFlagB, ScenarioFlagC, BattleFlagC, RoundStage, RoundStageValue, PendingConditionA, PendingConditionB);
    Clear(RoundFlagC, RoundValueA, TargetSlotValue, ActionFlagE);
    Clear(ActionScaleA, ActionAttributesA, ActionScaleB, ActionAttributesB, RoundFlagA);
    Clear(ActionSubjectIndex, FreeSkillCost, ActionFlagC, ActionFlagD, ExtraCommandAvailable, ForceLevelBActions);
    Clear(RoundFlagB, RoundFlagD, ActionFlagA, ActionFlagB, CommandOverride, ReviveQueued, RoundValueB);
    Clear(LearnRollCounter, IdList, IntPairs, ScenarioIndexB, PointsOverflowed, BattleCounterA);
    Clear(KnockOut, SingleTargetShown);
    Clear(EventCode9Or10, EventCode9, EventCode10, EventCode20, EventCode21, EventCode26, EventCode28);
    Clear(EventCode113To115, EventCode120, EventCode123, EventCode124, EventCode142, EventCode225To239, EventCode255,
          ChallengeFlagA);
    Clear(EventCode20To25Or93To96, EventCodeGroupY, EventFlagA, EventBattleUnit, EventUnitFlag, RuleEndFlagH);
    Clear(ScenarioFlagE, BattleFlagB, LeaderBannerShown, BattleFlagE, BattleFlagD, TemporaryParty, SceneFlagA);
    Clear(GuestMember, GuestVisible, SpecialEffectMode, PresetFlagE, PresetFlagF, PresetFlagH, EntryDelayOffA,
          EntryDelayOffB);
    Clear(ExtraMemberFlag, ForceFirstUnit, BackgroundClassA, BackgroundClassB, BackgroundClassC, BackgroundClassD);
    Clear(SkipCaption, NoEntrance, ForcedEntryA, ForcedEntryB, StageBackdrop, StageBackdropOverride);
    Clear(SkipResolve, CaptionClamp, EnemyNamesAtAnchor, KeepRenderQueues, MessagePending, ClosingKind,
          StanceFromUnits);
    // Zero would be a real value for these: layout 0 and, for the next one, the ally in slot 0.
    FormationIndex = -1;
    ActionValueA = slots::kNone;
    ScenarioIndexA = kNoItem;
    // Every battle starts from one point, whatever the last one left over. The cap,
    // SharedPointsMax, is restored only by Reset.
    SharedPoints = 1;
    BattleFlagA = true;
    BattleLimitA = kNoLimit;
    MenuFlagA = true;
}

void GameState::Reset() {
    ResetBattleState();
    Clear(CommandIds, ReadyUnits, CandidateUnitsA, CandidateUnitsB, UnitKindRecords, CommandWorkSet, EffectTargets);
    Clear(DuoPair, KindPair, ComboList, ComboCount);
    Clear(BattleOrigin, BattleSettingA, BattleSettingB, BattleSettingC, BattleSettingD, EncounterValue5, Contact);
    Clear(EncounterFlag);
    Clear(MapBattleFlag, EventBattleFlag, BattleStartFlag);
    Clear(ProgressMismatch, ProgressModeOne, ScenarioStep, ScenarioValueA, ScenarioFlagA);
    Clear(BattleSettingE, EncounterBand, EnemySlotPlaces, EnemyEntries, PositionMarks, PositionEnabled, EnemyOrder);
    Clear(ResultListA, ResultListB, SceneParticipants, RoundScratch, RoundWorkSet, RoundMode, ModeCode, BattleText);
    Clear(EnemyInfoSuppressed);
    Clear(ActionValueB, ActorStatValue, ScenarioFlagD);
    Clear(EventBattleCode, EventValues, SavedPartyA, SavedPartyB, PresetActive, EventBattleStarted, HoldPartyView);
    Clear(NewGameSetup, NewGamePartyA, NewGamePartyB, NewGameFlag);
    Clear(MuteActionSounds, SetupValueB, UnitFlags, BattleRow, AltSequenceFlag, ModelSceneFlag, MoveLockA, MoveLockB);
    Clear(SpecialMemberOne, SpecialMemberThree, SpecialSecondAction, SlotTotal);
    CharacterInactive = true;
    SharedPointsSaved = 1;
    RoundValueC = -1;
    SceneValueB = 1;
    SharedPointsMax = kMostSharedPoints;
    MapName = kDefaultMapName;
    // Cleared to zero, this would read as Victory.
    BattleOutcome = BattleResult::Undecided;
    SimulationValue = kFirstChallengerForm;
    SceneValueA = 1;
    SceneValueC = kLoneHeroFormation;
}

void GameState::PrepareNewGame() {
    ResetBattleState();
    SceneValueA = 1;
    SceneValueC = kLoneHeroFormation;
    NewGameFlag = false;
    // Character 0 is a real member, so the vacant places need a marker other than zero. The fill
    // must come before place 0 is set, and the copy to the second array after both.
    NewGamePartyA.fill(kNoCharacter);
    NewGamePartyA[0] = 0;
    NewGamePartyB = NewGamePartyA;

    // Until the challenge has been won, the last party is the first character, striking one bare-handed blow.
    NewGameSetup = std::make_shared<SceneRequest>();
    // The target lists describe the same single target, the enemy in slot 10, with one entry each.
    // Another target would need an entry in all of them.
    NewGameSetup->_actorSlots = {0};
    NewGameSetup->_targetSlots = {slots::kFirstEnemy};
    NewGameSetup->_targetValues = {0};
    NewGameSetup->_targetHit = {true};
    NewGameSetup->_targetMarkB = {false};
    NewGameSetup->_targetLifeLost = {false};
    NewGameSetup->_targetHpBands = {hp_bands::kNormal};
    // Entry 0 must have at least one animation number for front() to read.
    NewGameSetup->_scriptNumber = IdNameTable::Entry(0)._animationNum.front();
    NewGameSetup->_skillName = "Strike";
}

void GameState::MarkEffectTargets(std::span<const int> ids) {
    // Assignments are wiped before any are recorded, so an empty list of ids leaves none behind.
    EffectTargets.Clear();
    for (int id : ids) {
        EffectTargets.RecordMain(id, kMarkedElement);
    }
}

bool GameState::IsFirstPartySlot(int characterId) {
    // Looks at the progress record on each call, so a change of leader there shows at once.
    return GameMain::Progress()._members[0] == characterId;
}

std::string GameState::GetRecordName() {
    return GameMain::Progress()._heroName;
}

bool GameState::HasInputCode() {
    // Code 0 counts as a command; only a negative code means that there is none.
    return InputManager::GetInputCode() >= 0;
}

}  // namespace ember
