// GameMain: the progress record and the characters.

#include <algorithm>
#include <limits>

#include "core/game_registry.h"
#include "data/battle/game_state.h"
#include "data/characters/character_record.h"
#include "data/characters/new_game_setup.h"
#include "data/progress/progress_record.h"
#include "data/progress/scenario_presets.h"
#include "engine/app/time.h"

namespace ember {

// Gives access to the progress record and the character array, both held by shared pointers in
// GameRegistry. Each is built the first time it is asked for, so callers never meet an empty
// pointer. The getters and setters go through these two accessors, and NewGame and ReplaceRecords
// change the contents while the objects stay where they are. CountPlayTime adds frame time to the
// same record.
ProgressRecord& GameMain::Progress() {
    std::shared_ptr<ProgressRecord>& progress = GameRegistry::Get().progress;
    if (!progress) {
        progress = std::make_shared<ProgressRecord>();
        progress->Reset();
    }
    return *progress;
}

CharacterArray& GameMain::Characters() {
    std::shared_ptr<CharacterArray>& characters = GameRegistry::Get().characters;
    if (!characters) {
        characters = std::make_shared<CharacterArray>(CharacterArray::FromMaster());
    }
    return *characters;
}

CharacterRecord& GameMain::Character(int slot) {
    return Characters()[slot];
}

void GameMain::NewGame() {
    ReplaceRecords(ProgressRecord(), CharacterArray::FromMaster());
    // The record just moved in is only constructed, so Reset has to come after the replacement;
    // Progress takes the same two steps on first use.
    Progress().Reset();
    GameState::PrepareNewGame();
    ScenarioPresets::Select(ScenarioPresets::kFirst);
    NewGameSetup::SetApplied(false);
}

void GameMain::ReplaceRecords(ProgressRecord progress, CharacterArray characters) {
    // In place, so that a caller further up the stack that holds a reference is not left dangling.
    Progress() = std::move(progress);
    Characters() = std::move(characters);
}

int GameMain::GetProgressValue(int index) {
    return Progress()._progressValues[index];
}

void GameMain::SetProgressValue(int index, int value) {
    Progress()._progressValues[index] = value;
}

int GameMain::GetProgressCounter(int index) {
    return Progress()._fieldValues[index];
}

void GameMain::SetProgressCounter(int index, int value) {
    Progress()._fieldValues[index] = value;
}

int GameMain::GetScore() {
    return Progress()._points;
}

int GameMain::AddScore(int amount) {
    Progress().AddPoints(amount);
    // Reads the total back instead of working it out here, so the caller gets whatever AddPoints
    // left in the record.
    return GetScore();
}

int GameMain::GetMoney() {
    return Progress().GetMoney();
}

void GameMain::AddMoney(int amount) {
    Progress().AddMoney(amount);
}

void GameMain::FillProgressDefaults() {
    constexpr int kKnownRegions = 7;
    constexpr int kFirstDestinationValue = 4;
    constexpr int kLastDestinationValue = 41;
    constexpr int kAllKnown = 15;
    SetProgressValue(0, kKnownRegions);
    // Both ends are included, so values 4 to 41 become 15, while 1 to 3 keep what they held.
    for (int index = kFirstDestinationValue; index <= kLastDestinationValue; ++index) {
        SetProgressValue(index, kAllKnown);
    }
}

void GameMain::CountPlayTime(MainState state) {
    const bool isPlay = state != MainState::Reset && state != MainState::StartLogos && state != MainState::Title;
    if (Flags().playTimePaused || !isPlay) {
        return;
    }
    float& fraction = GameRegistry::Get().playTimeFraction;
    fraction += engine::Time::GetDeltaTime();
    // At most one second is counted per call and the fraction restarts at zero: 0.98 stored plus a
    // frame of 0.05 gives 1.03, which counts one second.
    if (fraction >= 1.0f) {
        fraction = 0.0f;
        Progress().CountPlaySecond();
    }
}

}  // namespace ember
