// GamePreset: the values that every battle starts from, and the rules that a numbered battle brings.

#include <algorithm>
#include <utility>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kChallengeBattle = 255;
/// The drill in the village is fought by the challenge's rules, against a line-up of its own.
constexpr int kDrillBattle = 219;
/// The challenge is led from the reserve by this character, when it heads the party.
constexpr int kChallengeLeader = 2;
/// While this story value holds this, the battles that keep their results on a defeat do not.
constexpr int kStoryStageValue = 140;
constexpr int kStoryStageWithoutKeeping = 4;

/// The numbered battles whose allies differ, and what they need.
constexpr int kPairBattle = 21;
constexpr int kPairFormation = 14;
/// The hero and the partner, whoever else is in the party.
constexpr int kPairFighters = 2;
constexpr int kGuardedBattle = 22;
constexpr int kGuardedBattleWithWard = 23;
constexpr int kWardCharacter = 31;
constexpr int kEscortBattle = 28;
constexpr int kEscortFormation = 12;
constexpr int kEscortLeftOut = 4;
constexpr int kEscortPlaced = 3;
constexpr int kKeyMemberBattle = 31;
constexpr int kKeyMemberCharacter = 15;
constexpr int kRelayFormation = 31;
constexpr int kHero = 0;
constexpr int kStandInPlaces = 3;

/// The character tables hold fewer characters than the numbers that a party slot may hold.
bool IsKnownCharacter(int character) {
    return character >= 0 && character < kCharacterCount;
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

/// The formation of the challenge's party by its member count; -1 keeps the formation.
int ChallengeFormation(int memberCount) {
    switch (memberCount) {
        case 2:
            return 31;
        case 3:
            return 29;
        case 4:
            return 24;
        case 5:
            return 16;
        default:
            return -1;
    }
}

}  // namespace

void GamePreset::ResetBattleValues() {
    ProgressRecord& progress = GameMain::Progress();
    _roundNumber = -1;
    _battlePartyMode = progress._formation;
    _waitCounter = 0;
    _memberHasItem199 = false;
    _endMessageShown = false;
    _forcedEnd = false;
    _battle255Flag = false;
    _averageAboveThreshold = false;
    GameState::BattleOutcome = BattleResult::Undecided;
    EffectHold = false;
    progress.SetGlobalFlags();
    progress.CheckFormation();
    // A group that a script composed before the battle keeps the layout that it was composed on.
    const int composedLayout = GameState::FormationIndex;
    GameState::ResetBattleState();
    if (!GameState::EnemyEntries.empty()) {
        GameState::FormationIndex = composedLayout;
    }
}

void GamePreset::ApplyBattleId() {
    GameState::PresetActive = false;
    GameState::EventBattleStarted = false;
    GameState::HoldPartyView = false;
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        // A number left over from an earlier battle means nothing to an encounter.
        GameState::EventBattleCode = 0;
        return;
    }
    SetUpShowBattle(GameState::EventBattleCode);
    if (IsPresetBattle(GameState::EventBattleCode)) {
        PresetBattle(GameState::EventBattleCode);
        GameState::EventBattleStarted = true;
    }
    const int n = GameState::EventBattleCode;
    GameState::EventCode9 = n == 9;
    GameState::EventCode10 = n == 10;
    GameState::EventCode9Or10 = n == 9 || n == 10;
    GameState::EventCode20 = n == 20;
    GameState::EventCode21 = n == 21;
    GameState::EventCode26 = n == 26;
    GameState::EventCode28 = n == 28;
    GameState::EventCode113To115 = InRange(n, 113, 115);
    GameState::EventCode120 = n == 120;
    GameState::EventCode123 = n == 123;
    GameState::EventCode124 = n == 124;
    GameState::EventCode142 = n == 142;
    GameState::EventCode225To239 = InRange(n, 225, 239);
    GameState::EventCode255 = n == kChallengeBattle || n == kDrillBattle;
    GameState::EventCode20To25Or93To96 = InRange(n, 20, 25) || InRange(n, 93, 96);
    const bool storyStopsKeeping =
        GameMain::Progress()._progressValues[kStoryStageValue] == kStoryStageWithoutKeeping || GameState::EventCode21;
    GameState::EventCodeGroupY =
        (GameState::EventCode20To25Or93To96 || InRange(n, 42, 44) || GameState::EventCode255) && !storyStopsKeeping;
    // Whether a fixed party plays this battle, as its set-up left it.
    GameState::HoldPartyView = GameState::PresetActive;
    if (GameState::EventCode255) {
        ArrangeChallengeParty();
    }
}

void GamePreset::ArrangeChallengeParty() {
    _battle255Flag = true;
    GameState::EventFlagA = true;
    ProgressRecord& progress = GameMain::Progress();
    const int leader = progress._members[0];
    if (leader == kChallengeLeader) {
        progress._formation = 0;
        progress.CheckFormation();
    }
    GameState::TemporaryParty = leader == kChallengeLeader && progress._memberCount != 1;
    if (!GameState::TemporaryParty) {
        return;
    }
    // The leader waits in the reserve slot, and gives orders from there.
    GameState::ProgressMismatch = true;
    GameState::ProgressModeOne = true;
    GameState::SavedPartyA = progress._formationSlots;
    GameState::SavedPartyB = progress._members;
    // The leader steps back to the end of the party, and directs it from there.
    progress.RemoveMember(kChallengeLeader);
    progress.AddMember(kChallengeLeader);
    const int formation = ChallengeFormation(progress._memberCount);
    if (formation >= 0) {
        progress._formation = formation;
    }
    // The leader in reserve fights no turn, yet counts among those whom the battle fields, as the one who leads them.
    const int activeMembers = progress._memberCount - 1;
    GameState::ScenarioStep = activeMembers + 1;
    std::swap(progress._members[0], progress._members[progress._memberCount - 1]);
}

void GamePreset::RestoreSavedParty() {
    if (!GameState::TemporaryParty) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    progress._formationSlots = GameState::SavedPartyA;
    progress._members = GameState::SavedPartyB;
    // The formation from before the battle comes back with its party, and so does what the battle knows of them.
    progress._formation = _battlePartyMode;
    progress.SetGlobalFlags();
}

void GamePreset::AdjustOutcomeForCleanup() {
    const int n = GameState::EventBattleCode;
    if (InRange(n, 225, 239) && GameState::BattleOutcome == BattleResult::Defeat) {
        GameState::BattleOutcome = BattleResult::Left;
    }
    if (InRange(n, 113, 115) && GameState::BattleOutcome == BattleResult::RoundLimit) {
        GameState::BattleOutcome = BattleResult::Left;
    }
}

void GamePreset::ApplySpecialAllyRules() {
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    const int n = GameState::EventBattleCode;
    if (n == kPairBattle) {
        BattleUnit& leader = *AllyUnits[0];
        if (IsKnownCharacter(progress._members[0])) {
            leader.SetupFromMember(GameMain::Character(progress._members[0]));
        }
        leader.SetRateLevel(0);
        FieldWithoutReserve();
        GameState::ScenarioStep = kPairFighters;
        for (int position = 2; position <= slots::kReserve; ++position) {
            AllyParty.GetMember(position)._isVacant = true;
        }
        progress._formation = kPairFormation;
        leader._resistance.Load(kPairFormation, 0);
        GameState::EventFlagA = true;
        return;
    }
    if (n == kGuardedBattle || n == kGuardedBattleWithWard) {
        ChooseRuleUnit();
        return;
    }
    if (n == kEscortBattle) {
        // At most three members fight beside the one they escort.
        const int fighting = progress._memberCount - (GameState::ProgressMismatch ? 1 : 0);
        FieldWithoutReserve();
        GameState::ScenarioStep = std::min(fighting, kEscortPlaced) + 1;
        AllyParty.GetMember(kEscortLeftOut)._isVacant = true;
        progress._formation = kEscortFormation;
        for (int position = 0; position < kEscortPlaced; ++position) {
            AllyUnits[static_cast<std::size_t>(position)]->_resistance.Load(kEscortFormation, position);
        }
        GameState::EventFlagA = true;
        return;
    }
    if (GameState::EventCode123 || GameState::EventCode124) {
        GameState::EventFlagA = true;
    }
    if (n == kKeyMemberBattle) {
        for (int position = 0; position < slots::kReserve; ++position) {
            const auto& unit = AllyUnits[static_cast<std::size_t>(position)];
            if (!unit->_isVacant && unit->_characterId == kKeyMemberCharacter) {
                GameState::EventBattleUnit = unit;
                GameState::RuleEndFlagH = true;
            }
        }
        return;
    }
    if (GameState::EventCode120) {
        progress._formation = kRelayFormation;
        AllyUnits[0]->_resistance.Load(kRelayFormation, 0);
        for (int position = 1; position < slots::kReserve; ++position) {
            AllyUnits[static_cast<std::size_t>(position)]->_isRemoved = true;
        }
    }
    if (GameState::EventCode26) {
        // The hero sits this battle out; without the hero in the first three places nobody does.
        int sitter = -1;
        for (int position = 0; position < kStandInPlaces; ++position) {
            const auto& unit = AllyUnits[static_cast<std::size_t>(position)];
            if (!unit->_isVacant && unit->_characterId == kHero) {
                sitter = position;
            }
        }
        if (sitter >= 0) {
            AllyUnits[static_cast<std::size_t>(sitter)]->_isRemoved = true;
        }
    }
    if (GameState::EventCode225To239) {
        LineUpDuelFighters();
    }
}

void GamePreset::FieldWithoutReserve() {
    AllyUnits[slots::kReserve]->_isHidden = false;
    GameState::ProgressModeOne = false;
    GameMain::Progress()._mode = 0;
    GameState::ProgressMismatch = false;
}

void GamePreset::ChooseRuleUnit() {
    if (GameMain::Progress()._progressValues[kStoryStageValue] == kStoryStageWithoutKeeping) {
        GameState::EventBattleUnit.reset();
        GameState::EventUnitFlag = false;
        GameState::EventBattleCode = kGuardedBattle;
        return;
    }
    // The ward of the second form of the battle is fought for; its fall ends the battle.
    for (int position = 0; position < slots::kReserve; ++position) {
        const auto& unit = AllyUnits[static_cast<std::size_t>(position)];
        if (!unit->_isVacant && unit->_characterId == kWardCharacter) {
            GameState::EventBattleUnit = unit;
            GameState::EventUnitFlag = true;
            GameState::EventBattleCode = kGuardedBattleWithWard;
        }
    }
}

void GamePreset::ApplyVictoryRules() {
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    if (GameState::EventCode21) {
        // The partner who stood with the enemy comes back to its own place.
        const int partner = progress._formationSlots[1];
        if (IsKnownCharacter(partner)) {
            AllyParty.GetMember(1).SetupFromMember(GameMain::Character(partner));
        }
    }
    if (GameState::EventCode28) {
        AllyUnits[3]->SetHp(0);
        AllyUnits[4]->SetHp(0);
        return;
    }
    if (GameState::EventCode120) {
        progress._formation = 0;
        progress.SetGlobalFlags();
    }
    if (GameState::EventCode225To239) {
        // A won series is its own reward; the fighters go back to their places at once.
        _battle255Flag = true;
        GameState::ScenarioFlagD = true;
        ReturnDuelFighters();
    }
}

void GamePreset::ApplyDefeatRules() {
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        return;
    }
    if (GameState::EventCode225To239) {
        ReturnDuelFighters();
    }
    ProgressRecord& progress = GameMain::Progress();
    if (GameState::EventCode21) {
        const int partner = progress._formationSlots[slots::kReserve];
        if (IsKnownCharacter(partner)) {
            AllyParty.GetMember(slots::kReserve).SetupFromMember(GameMain::Character(partner));
        }
    }
    if (GameState::EventCode28) {
        // The escort's defeat closes without waiting for the player.
        GameState::ScenarioFlagD = true;
        return;
    }
    if (GameState::EventCodeGroupY) {
        WriteBackResults();
    }
}

}  // namespace ember
