// The steps by which one scene is presented: start, caption, script, results, end.

#include <fmt/format.h>

#include "data/battle/scene_request.h"
#include "engine/platform/errors.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

/// The window that shows an action's name.
constexpr int kCaptionWindow = 9;
/// A list's rows include its margin.
constexpr int kCaptionRows = 2;
/// Passes that a caption stays, less one.
constexpr int kCaptionPasses = 3;
constexpr int kCaptionLetterWidth = 14;
constexpr int kCaptionTop = 100;
/// The first actor of a scene that shows nobody acting, or that skips its markers.
constexpr int kNoActors = -1;
constexpr int kNoMarkers = -2;
/// The dims: their strength, and the render queues of what stands behind the fade and of a dim to white.
constexpr int kDimAlpha = 196;
constexpr int kBehindDimQueue = 2619;
constexpr int kWhiteDimQueue = 2610;
constexpr int kDimFrames = 18;
/// The challenger's final form plays its own sequence after its caption.
constexpr int kFinalFormScript = 217;

bool IsScriptKind(SceneKind kind) {
    return kind == SceneKind::AllySkill || kind == SceneKind::EnemySkill || kind == SceneKind::Plan;
}

}  // namespace

bool SceneScriptPlayer::StartBuiltInEvent() {
    const SceneRequest& scene = _stage.Current();
    switch (scene._kind) {
        case SceneKind::AllySkill:
        case SceneKind::EnemySkill:
        case SceneKind::Plan:
            return true;
        case SceneKind::Message:
        case SceneKind::Kind19:
        case SceneKind::FinalMessage:
        case SceneKind::Kind28:
            if (scene._kind == SceneKind::Message && !scene._actorSlots.empty()) {
                _stage._unitStates[static_cast<std::size_t>(SceneStage::CheckedSlot(scene._actorSlots[0]))] =
                    stage_poses::kReady;
            }
            if (scene._kind == SceneKind::FinalMessage) {
                _participants.erase(_participants.begin() + _participantIndex + 1, _participants.end());
            }
            _state = SceneState::EndEvent;
            if ((scene._kind == SceneKind::Message || scene._kind == SceneKind::Kind28) && !_messageQueue.empty()) {
                _shownMessage = std::move(_messageQueue.front());
                _messageQueue.pop_front();
                _shownMessage.Start();
                _state = SceneState::Message;
            }
            return false;
        case SceneKind::Kind11:
            for (const int actor : scene._actorSlots) {
                _stage.MemberHopOut(actor);
            }
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind15:
            PlayEnemyDarken();
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind16:
            PlayEnemyWhiten();
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind5:
            _state = SceneState::EndEvent;
            if (scene._actorSlots.empty() || scene._targetSlots.empty() || scene._targetValues.empty()) {
                engine::ReportError("a change of form needs a slot, a form and a motion");
            } else if (scene._targetSlots[0] == -1) {
                PlayFlashTimeline();
            } else {
                StartEventSequence(scene._actorSlots[0], scene._targetSlots[0] + 1, scene._targetValues[0]);
            }
            return false;
        case SceneKind::Kind8:
            _state = SceneState::EndEvent;
            if (scene._targetSlots.size() < 2) {
                engine::ReportError("a cover needs the member who covers and the slot that it covers");
                return false;
            }
            _stage.PlayEnemyLunge(scene._targetSlots[1]);
            _stage.PlayMemberCover(scene._targetSlots[0], scene._targetSlots[1]);
            return false;
        case SceneKind::Kind6:
            _stage.ShowOtherMembers(scene._actorSlots);
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind17:
        case SceneKind::Kind18:
            BeginTransformation();
            return false;
        case SceneKind::ChallengeEnd:
            PlayChallengeEnd(*_participants[static_cast<std::size_t>(_participantIndex)]);
            return false;
        case SceneKind::Kind21:
            DimStage(255, kWhiteDimQueue, kWhiteDimQueue);
            StartTimeline(kDimFrames);
            _state = SceneState::EndEvent;
            return false;
        // The party's fall, and a key member's: the stage dims, with the enemies or the party in front.
        case SceneKind::Defeat:
            DimStage(kDimAlpha, kBehindDimQueue, stage_queues::kActor);
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind24:
            DimStage(kDimAlpha, stage_queues::kActor, kBehindDimQueue);
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Initiative:
            PlayClosingTimeline();
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::LineupChange:
            if (_stage.UpdateFormationReturn(scene._targetValues.empty() ? 0 : scene._targetValues[0])) {
                _state = SceneState::EndEvent;
            }
            return false;
        case SceneKind::FormationEntry:
            if (_stage.UpdateFormationEntry(scene._targetValues.empty() ? 0 : scene._targetValues[0])) {
                _state = SceneState::EndEvent;
            }
            return false;
        case SceneKind::MemberJoins:
            if (!scene._actorSlots.empty()) {
                // Once the member stands beside the line, the scene starts again as the party's jump into the new
                // formation.
                SceneRequest& joining = *_participants[static_cast<std::size_t>(_participantIndex)];
                _stage.PlayMemberRunIn(scene._actorSlots[0], [this, &joining] {
                    joining._kind = SceneKind::FormationEntry;
                    _state = SceneState::Start;
                });
                _stage._slotConditions[0] = 0;
                _stage._unitCount += 1;
            }
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind9:
        case SceneKind::Kind10:
            _stage.ShiftFormation(scene._kind == SceneKind::Kind9);
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind12:
            if (scene._actorSlots.empty()) {
                _stage.PlayPartyRunAway();
            } else {
                _stage.PlayMemberArrive(scene._actorSlots[0]);
            }
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind14:
            _stage.PlayLeaderStep();
            _state = SceneState::EndEvent;
            return false;
        case SceneKind::Kind13: {
            constexpr int kKind13Sound = 7;
            AudioManager::PlaySe(AudioManager::MakeSoundName(0, kKind13Sound));
            _state = SceneState::EndEvent;
            return false;
        }
        default:
            engine::ReportError(
                fmt::format("the battle stage cannot show scenes of kind {} yet", static_cast<int>(scene._kind)));
            _state = SceneState::EndEvent;
            return false;
    }
}

void SceneScriptPlayer::RaiseActorRenderQueues() {
    for (const int actor : _stage.Current()._actorSlots) {
        if (actor >= 0 && actor <= 4) {
            if (CharacterSprite* sprite = _stage.Sprite(actor)) {
                sprite->SetRenderQueue(stage_queues::kActor);
            }
        } else if (actor >= 10 && actor <= 14) {
            if (MapModel* model = _stage.Model(actor)) {
                model->SetRenderQueue(stage_queues::kActor);
            }
        }
    }
}

void SceneScriptPlayer::StepCaption() {
    const SceneRequest& scene = _stage.Current();
    if (_stage._line == 0 && !scene._skillName.empty()) {
        const int actor = scene._actorSlots.empty() ? kNoActors : scene._actorSlots[0];
        const int width = static_cast<int>(scene._skillName.size()) * kCaptionLetterWidth + 40;
        if (actor >= SceneStage::kSideSlots) {
            WindowPool::ShowListItemPx(kCaptionWindow, 145, 5, width, kCaptionRows, scene._skillName);
        } else {
            const engine::Vec2 place = _stage._slotPositions[static_cast<std::size_t>(std::max(actor, 0))];
            WindowPool::ShowListItemPx(kCaptionWindow, static_cast<int>(place.x) - width,
                                       static_cast<int>(place.y) - kCaptionTop, width, kCaptionRows, scene._skillName);
        }
    }
    _stage._line += 1;
    if (_stage._line > kCaptionPasses) {
        _stage._line = 0;
    }
    if (_stage._line != 0) {
        return;
    }
    WindowPool::HideWindow(kCaptionWindow);
    const int first = scene._actorSlots.empty() ? kNoActors : scene._actorSlots[0];
    if (first == kNoMarkers) {
        _state = SceneState::AfterScript;
    } else if (scene._scriptNumber == kFinalFormScript && scene._kind == SceneKind::EnemySkill) {
        _state = SceneState::CutIn;
    } else {
        _state = SceneState::PostMarkers;
    }
}

void SceneScriptPlayer::StepEvent() {
    if (_participantIndex >= static_cast<int>(_participants.size())) {
        return;
    }
    SceneRequest& scene = *_participants[static_cast<std::size_t>(_participantIndex)];
    _stage.SetCurrent(&scene);
    switch (_state) {
        case SceneState::Start:
            if (!StartBuiltInEvent()) {
                return;
            }
            RaiseActorRenderQueues();
            _pauseFlag = false;
            _state = scene._actorSlots.empty() ? SceneState::AfterScript : SceneState::PreMarkers;
            return;
        case SceneState::PreMarkers:
            if (!scene._actorSlots.empty() && scene._actorSlots[0] == kNoActors) {
                _state = SceneState::AfterScript;
            } else {
                _state = SceneState::Caption;
            }
            return;
        case SceneState::Caption:
            StepCaption();
            return;
        case SceneState::PostMarkers:
        case SceneState::WaitPostMarkers:
            _state = SceneState::Script;
            return;
        case SceneState::Script:
            if (scene._scriptNumber == -1) {
                FinishEventScript();
                return;
            }
            FetchCommand(scene._scriptNumber + 1);
            _stage._line += 1;
            return;
        case SceneState::AfterScriptEnd:
            StartTargetEffects();
            return;
        case SceneState::TargetEffects:
            UpdateTargetEffects();
            return;
        case SceneState::ShadeEffects:
            StartSilhouetteEffects();
            return;
        case SceneState::WaitThenGoOn:
            if (!_stage._tween.IsBusy() || !_stage._tween.IsPlaying()) {
                _state = _nextState;
            }
            return;
        case SceneState::AfterScript:
            FinishScript();
            return;
        case SceneState::WaitTimer:
            if (!_stage._tween.IsPlaying()) {
                _state = SceneState::Resolve;
            }
            return;
        case SceneState::Resolve:
            for (const Tween& tween : _stage._slotTweens) {
                if (tween.IsBusy()) {
                    return;
                }
            }
            _stage.RefreshUnitStatus(scene);
            _unitSpritePass.DispatchTargets(scene);
            if (_state == SceneState::Resolve) {
                _state = SceneState::Results;
            }
            return;
        case SceneState::Results:
            if (_unitSpritePass.AllIdle()) {
                if (_participantIndex + 1 == static_cast<int>(_participants.size())) {
                    SettleBracedMembers();
                }
                _unitSpritePass.DispatchActors(scene);
                _state = SceneState::FinishResults;
                _stepAgain = true;
            }
            return;
        case SceneState::FinishResults:
            if (_unitSpritePass.AllIdle()) {
                _state = SceneState::EndEvent;
                _stepAgain = true;
            }
            return;
        case SceneState::Message:
            _shownMessage.Update();
            if (_shownMessage.IsFinished()) {
                _shownMessage.Destroy();
                _state = SceneState::EndEvent;
                _stepAgain = true;
            }
            return;
        case SceneState::EndEvent:
            EndEvent();
            return;
        case SceneState::CursorEntry:
            if (!IsCursorEntering()) {
                PlayCursorEntry(_stage.ActorSlot());
            }
            return;
        case SceneState::CursorExit:
            if (!IsCursorLeaving()) {
                PlayCursorExit(_stage.ActorSlot());
            }
            return;
        case SceneState::CutIn:
            StartSpecialSequence();
            return;
        case SceneState::Transformation:
            UpdateTransformation();
            return;
        default:
            return;
    }
}

void SceneScriptPlayer::SettleBracedMembers() {
    for (std::size_t slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        _stage._slotFlagsC[slot] = false;
        int& pose = _stage._unitStates[slot];
        if (pose != stage_poses::kBraced) {
            continue;
        }
        pose = stage_poses::kReady;
        if (!_stage._slotFlagsA[slot]) {
            pose = stage_poses::kTired;
        }
        if (_stage._slotFlagsD[slot]) {
            pose = stage_poses::kDefending;
        }
        if (_stage._slotFlagsB[slot]) {
            pose = stage_poses::kBraced;
        }
    }
}

void SceneScriptPlayer::FinishScript() {
    _state = SceneState::Resolve;
}

void SceneScriptPlayer::EndEvent() {
    if (_stage._tween.IsBusy() && _stage._tween.IsPlaying()) {
        return;
    }
    for (Tween& tween : _stage._slotTweens) {
        if (tween.IsPlaying()) {
            return;
        }
    }
    for (Tween& tween : _stage._modelTweens) {
        if (tween.IsPlaying()) {
            return;
        }
    }
    const SceneRequest& scene = _stage.Current();
    if (IsScriptKind(scene._kind) && !scene._actorSlots.empty() && scene._actorSlots[0] >= 0) {
        for (const int actor : scene._actorSlots) {
            if (CharacterSprite* sprite = _stage.Sprite(actor)) {
                sprite->SetRenderQueue(stage_queues::kMember);
            } else if (MapModel* model = _stage.Model(actor)) {
                model->SetRenderQueue(stage_queues::kModel);
            }
        }
    }
    ++_participantIndex;
    _stage._line = 0;
    _state = SceneState::Start;
}

}  // namespace ember
