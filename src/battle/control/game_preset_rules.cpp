// GamePreset: the values that every battle starts from, and the rules that a numbered battle brings.

#include <algorithm>
#include <utility>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

constexpr int kChallengeBattle = 255;
/// The challenge is led from the reserve by this character, when it heads the party.
constexpr int kChallengeLeader = 2;
/// While this story value holds this, the battles that keep their results on a defeat do not.
constexpr int kStoryStageValue = 140;
constexpr int kStoryStageWithoutKeeping = 4;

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
    _battlePartyMode = progress._formation;
    GameState::BattleOutcome = BattleResult::Undecided;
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
    if (GameState::BattleOrigin != battle_origins::kScripted) {
        // A number left over from an earlier battle means nothing to an encounter.
        GameState::EventBattleCode = 0;
        return;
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
    GameState::EventCode255 = n == kChallengeBattle;
    GameState::EventCode20To25Or93To96 = InRange(n, 20, 25) || InRange(n, 93, 96);
    const bool storyStopsKeeping =
        GameMain::Progress()._progressValues[kStoryStageValue] == kStoryStageWithoutKeeping || GameState::EventCode21;
    GameState::EventCodeGroupY =
        (GameState::EventCode20To25Or93To96 || InRange(n, 42, 44) || GameState::EventCode255) && !storyStopsKeeping;
    if (GameState::EventCode255) {
        ArrangeChallengeParty();
    }
}

void GamePreset::ArrangeChallengeParty() {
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
    GameState::SavedPartyA = progress._formationSlots;
    GameState::SavedPartyB = progress._members;
    // The leader steps back to the end of the party, and directs it from there.
    progress.RemoveMember(kChallengeLeader);
    progress.AddMember(kChallengeLeader);
    const int formation = ChallengeFormation(progress._memberCount);
    if (formation >= 0) {
        progress._formation = formation;
    }
    std::swap(progress._members[0], progress._members[progress._memberCount - 1]);
}

void GamePreset::RestoreSavedParty() {
    if (!GameState::TemporaryParty) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    progress._formationSlots = GameState::SavedPartyA;
    progress._members = GameState::SavedPartyB;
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

}  // namespace ember
