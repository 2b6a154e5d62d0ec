// What the stage shows between the party's entrance and the first commands.

#include <array>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "script/scene/scene_script_player.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

/// The closing battle of the challenge plays on without cues.
constexpr int kChallengeBattle = 217;
/// The two duels whose first actors keep their places.
constexpr int kStandingDuelA = 241;
constexpr int kStandingDuelB = 242;
/// Battles whose first actors wait defending once the cues are over.
constexpr std::array kDefendingStartBattles{113, 114, 115};
/// Battles whose opening words depend on the challenger's side.
constexpr int kFirstSideBattle = 143;
constexpr int kLastSideBattle = 145;

/// The steps of the cues: three groups settle, the first actors step forward, all stand idle, and the last step.
constexpr int kFirstGroupStep = 3;
constexpr int kFirstStepForward = 11;
constexpr int kLastStepForward = 21;
constexpr int kIdleStep = 29;
constexpr int kLastCueStep = 33;
// Step 3 takes the first row, step 4 the second and step 5 the third. The -1 only fills up the row
// of one slot; SetIdlePose passes over it.
constexpr std::array<std::array<int, 2>, 3> kCueGroups{{{0, -1}, {1, 2}, {3, 4}}};

constexpr int kOpeningWindow = 0;
constexpr int kOpeningX = 145;
constexpr int kOpeningY = 5;
constexpr int kOpeningWidth = 520;
constexpr int kBackAttackMessage = 295;
constexpr int kSurpriseMessage = 296;
constexpr int kSideMessageA = 297;
constexpr int kSideMessageB = 298;

bool IsStandingDuel() {
    return GameState::EventBattleCode == kStandingDuelA || GameState::EventBattleCode == kStandingDuelB;
}

bool IsSideBattle() {
    return GameState::EventBattleCode >= kFirstSideBattle && GameState::EventBattleCode <= kLastSideBattle;
}

// Points into the first scene request, so the list is valid only while that request is. Null means
// that there is no request or that the first one is unset; callers must check for it.
const std::vector<int>* FirstActors() {
    if (GameState::SceneParticipants.empty() || !GameState::SceneParticipants.front()) {
        return nullptr;
    }
    return &GameState::SceneParticipants.front()->_actorSlots;
}

// All opening texts go to window 0, so HideOpeningMessage needs to take down just that one.
void ShowOpeningText(const std::string& text) {
    WindowPool::ShowListItemPx(kOpeningWindow, kOpeningX, kOpeningY, kOpeningWidth, 2, text);
}

}  // namespace

bool SceneScriptPlayer::AreModelTweensDone() {
    return std::ranges::none_of(_stage._modelTweens, [](Tween& tween) { return tween.IsPlaying(); });
}

// Writes the kTired pose, and only for a slot on the party's side that has a sprite. Any other
// number, such as the -1 in kCueGroups, is ignored.
void SceneScriptPlayer::SetIdlePose(int slot) {
    if (slot >= 0 && slot < SceneStage::kSideSlots && _stage._characterSprites[static_cast<std::size_t>(slot)]) {
        _stage._unitStates[static_cast<std::size_t>(slot)] = stage_poses::kTired;
    }
}

// In the two standing duels it reports true at once and moves nobody. UpdateStartCues ignores the
// result: the step count ends the stepping forward, not the poses.
bool SceneScriptPlayer::StepFirstActorsPose() {
    if (IsStandingDuel()) {
        return true;
    }
    const std::vector<int>* actors = FirstActors();
    return _stage.StepForwardPoses(actors != nullptr ? *actors : std::vector<int>{});
}

void SceneScriptPlayer::SetAllIdlePoses() {
    for (int slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        SetIdlePose(slot);
    }
    // The defending pose has to come after the loop above, which would otherwise overwrite it with
    // the idle one.
    if (std::ranges::find(kDefendingStartBattles, GameState::EventBattleCode) == kDefendingStartBattles.end()) {
        return;
    }
    if (const std::vector<int>* actors = FirstActors()) {
        for (const int slot : *actors) {
            // An actor may stand on either side, so the limit is kSlotCount and not the party's
            // kSideSlots.
            if (slot >= 0 && slot < SceneStage::kSlotCount) {
                _stage._unitStates[static_cast<std::size_t>(slot)] = stage_poses::kDefending;
            }
        }
    }
}

// Moves the cues on by one step a call and returns true once they are over. From step 0 a normal
// battle takes 34 calls, steps 0 to 33; a standing duel ends on step 29, its 30th call. Steps that
// no branch handles, such as 6 to 10, are only counted and serve as pauses.
bool SceneScriptPlayer::UpdateStartCues(int mode) {
    if (!GameState::PresetActive || GameState::EventBattleCode == kChallengeBattle) {
        return true;
    }
    // The number is kept before _cueStep grows, because the test for the last step below still
    // needs the step that this call handles.
    const int step = _cueStep;
    if (step >= kFirstGroupStep && step < kFirstGroupStep + static_cast<int>(kCueGroups.size())) {
        for (const int slot : kCueGroups[static_cast<std::size_t>(step - kFirstGroupStep)]) {
            SetIdlePose(slot);
        }
        ++_cueStep;
        return false;
    }
    if (step >= kFirstStepForward && step <= kLastStepForward) {
        // The step is counted in any mode, so the cues last equally long whether or not the actors
        // move.
        if (mode == kFirstActorsStep) {
            StepFirstActorsPose();
        }
        ++_cueStep;
        return false;
    }
    if (step == kIdleStep) {
        SetAllIdlePoses();
        if (IsStandingDuel()) {
            // Going back to 0 on both ways out lets the next battle start its cues from the
            // beginning.
            _cueStep = 0;
            return true;
        }
        ++_cueStep;
        return false;
    }
    ++_cueStep;
    if (step == kLastCueStep) {
        _cueStep = 0;
        return true;
    }
    return false;
}

void SceneScriptPlayer::ShowOpeningMessage() {
    // A side battle shows its own text only; the two flags below are not looked at.
    if (IsSideBattle()) {
        // The party's strength decided which side the challenger took.
        const int side = GameMain::Preset().IsAverageAboveThreshold() ? kSideMessageA : kSideMessageB;
        ShowOpeningText(MessageTable::GetText(MessageCategory::System, side));
        return;
    }
    // The two flags are tested one after the other without an else. With both set, both texts are
    // sent to the same window, the surprise last.
    if (GameState::ScenarioFlagB) {
        ShowOpeningText(MessageTable::GetText(MessageCategory::System, kBackAttackMessage));
    }
    if (GameState::ScenarioFlagC) {
        ShowOpeningText(MessageTable::GetText(MessageCategory::System, kSurpriseMessage));
    }
}

void SceneScriptPlayer::HideOpeningMessage() {
    // This condition covers the same cases in which ShowOpeningMessage shows a text. A new opening
    // text has to be added in both places, or its window stays open.
    if (GameState::ScenarioFlagB || GameState::ScenarioFlagC || IsSideBattle()) {
        WindowPool::HideWindow(kOpeningWindow);
        WindowPool::ClearWindow(kOpeningWindow);
    }
}

}  // namespace ember
