// The steps by which one scene is presented: start, caption, script, results, end.

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "core/util/utf8.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "engine/platform/errors.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

/// A list's rows include its margin.
constexpr int kCaptionRows = 2;
/// Passes that a caption stays, less one; a tagged caption stays longer.
constexpr int kCaptionPasses = 3;
// StepCaption closes the caption once its counter passes this limit. With 18 the caption stays
// through 18 passes and goes on the 19th; with 3 it goes on the fourth.
constexpr int kTaggedCaptionPasses = 18;
constexpr int kCaptionPadding = 40;
/// An enemy's caption, and the top-right one, stand at the top of the screen.
constexpr int kCaptionLeft = 145;
constexpr int kCaptionTop = 5;
constexpr int kTopRightEdge = 840;
constexpr int kCentreCaptionX = 240;
constexpr int kCentreCaptionY = 270;
/// A member's caption stands this far above it, and reaches left by so much a letter.
constexpr int kCaptionRise = 100;
constexpr int kJapaneseLetterReach = 30;
constexpr int kLetterReach = 8;
/// In the escort battle the leader's caption is kept inside the screen.
constexpr int kClampMargin = 120;
// Compared with the caption's left edge less kClampMargin, so left edges from 120 to 840 pass and
// anything outside becomes kClampedLeft.
constexpr int kClampRight = 720;
constexpr int kClampedLeft = 130;
/// The actions whose names end without the exclamation.
constexpr int kFirstUnsuffixedAction = 8;
// Both ends count: codes 8 to 12 keep the bare name.
constexpr int kLastUnsuffixedAction = 12;
constexpr std::array<std::string_view, 2> kCaptionSuffix{"！", "!"};
/// The letter by which a Japanese caption is measured.
constexpr std::string_view kMeasureLetter = "M";
/// The enemy action whose caption is placed like a party's.
constexpr int kSpecialCaptionAction = 45;

/// Fixed captions: a scene with the first goes straight to its script; the second settles every member once the
/// action is over. The tags that the stage compares are the party's tags of `scene_tags`.
constexpr std::string_view kCaptionStraightToScript = "@script";
constexpr std::string_view kCaptionAllSettled = "@settled";

/// The names of acting enemies below slot 18 when the battle asks for it.
constexpr std::size_t kNamesAnchorSlot = 18;
constexpr float kNamesAnchorShiftX = -60;
constexpr float kNamesAnchorShiftY = 135;
constexpr engine::Color32 kNameColour{255, 255, 255, 255};
constexpr float kNameScale = 0.85F;

/// The target markers: where they stand beside a slot, and their sound.
constexpr std::string_view kMarkerModel = "models/effects/target_marker.mdl";
constexpr float kMarkerOffsetX = 9;
constexpr float kMarkerOffsetY = -22;
constexpr int kMarkerSound = 107;

/// The first actor of a scene that shows nobody acting, or that skips its markers.
constexpr int kNoActors = -1;
// Unlike kNoActors, this still shows the caption. StepPreMarkers goes straight to it, and
// StepCaption then goes on to AfterScript, so neither the markers nor the script come.
constexpr int kNoMarkers = -2;
/// The dims: their strength, and the render queues of what stands behind the fade and of a dim to white.
constexpr int kDimAlpha = 196;
constexpr int kBehindDimQueue = 2619;
constexpr int kWhiteDimQueue = 2610;
constexpr int kDimFrames = 18;
/// The challenger's final form plays its own sequence after its caption.
constexpr int kFinalFormScript = 217;
/// A blow at a whole group that finds a single target plays the script before it.
constexpr int kGroupBlowScript = 241;
constexpr int kSingleBlowScript = 240;
/// The battle whose messages come with banner scenes.
constexpr int kMessageBannerBattle = 31;
/// The challenger's companion, its shadow and the ghost, which stand at their own depths when they act.
constexpr int kCompanionEnemy = 258;
constexpr int kShadowEnemy = 282;
constexpr int kGhostEnemy = 281;
constexpr int kFrontQueue = 2661;
constexpr int kShadowQueue = 2654;
constexpr int kGhostQueue = 2651;

// The same three kinds for which StartBuiltInEvent returns true. EndEvent relies on that match to
// put render queues back only for scenes that go through the caption and script states.
bool IsScriptKind(SceneKind kind) {
    return kind == SceneKind::AllySkill || kind == SceneKind::EnemySkill || kind == SceneKind::Plan;
}

}  // namespace

// True sends the scene on through markers, caption and script. False tells StepStart to leave the
// state alone, because this scene plays in another way. While the state stays at Start, StepEvent
// comes back here on its next step, so a case may be entered many times.
bool SceneScriptPlayer::StartBuiltInEvent(SceneRequest& scene) {
    switch (scene._kind) {
        case SceneKind::AllySkill:
        case SceneKind::EnemySkill:
        case SceneKind::Plan:
            return true;
        case SceneKind::Kind17:
        case SceneKind::Kind18:
            BeginTransformation();
            return false;
        case SceneKind::ChallengeEnd:
            PlayChallengeEnd(scene);
            return false;
        // These end their event once the party stands in its new formation.
        case SceneKind::LineupChange:
            // Polled rather than started: the state remains Start until the stage reports that the
            // move is over. A scene without target values passes 0.
            if (_stage.UpdateFormationReturn(scene._targetValues.empty() ? 0 : scene._targetValues[0])) {
                _state = SceneState::EndEvent;
            }
            return false;
        case SceneKind::FormationEntry:
            if (_stage.UpdateFormationEntry(scene._targetValues.empty() ? 0 : scene._targetValues[0])) {
                _state = SceneState::EndEvent;
            }
            return false;
        default:
            // The rest start what the stage plays by itself, and their event ends at once.
            _state = SceneState::EndEvent;
            // The state is set before this call, so a state that the staged scene sets for itself
            // is not overwritten.
            StartStagedScene(scene);
            return false;
    }
}

// Runs once for a scene, since its caller has already moved the state to EndEvent. A kind that
// reports an error here is therefore passed over and does not hold up the list.
void SceneScriptPlayer::StartStagedScene(SceneRequest& scene) {
    switch (scene._kind) {
        case SceneKind::Kind19:
            // Nothing to show, but the kind needs its own case or it would reach the error at the
            // bottom.
            return;
        case SceneKind::Message:
        case SceneKind::FinalMessage:
        case SceneKind::Kind28:
            StartMessageScene(scene);
            return;
        case SceneKind::Kind11:
            for (const int actor : scene._actorSlots) {
                _stage.MemberHopOut(actor);
            }
            return;
        case SceneKind::Kind15:
            PlayEnemyDarken();
            return;
        case SceneKind::Kind16:
            PlayEnemyWhiten();
            return;
        case SceneKind::Kind5:
            StartFormChange(scene);
            return;
        case SceneKind::Kind8:
            // Both entries are read below: the first target is the member who covers, the second
            // the slot that is covered.
            if (scene._targetSlots.size() < 2) {
                engine::ReportError("a cover needs the member who covers and the slot that it covers");
                return;
            }
            // The lunge and the cover start in the same pass. The callback given to the cover
            // captures this player, which must live for as long as the stage may call it.
            _stage.PlayEnemyLunge(scene._targetSlots[1]);
            _stage.PlayMemberCover(scene._targetSlots[0], scene._targetSlots[1],
                                   [this](int frame) { StepCoverWard(frame); });
            return;
        case SceneKind::Kind6:
            _stage.ShowOtherMembers(scene._actorSlots);
            return;
        case SceneKind::Kind21:
            DimStage(255, true, kWhiteDimQueue, kWhiteDimQueue);
            StartTimeline(kDimFrames);
            return;
        // The party's fall, and a key member's: the stage dims, with the enemies or the party in front.
        case SceneKind::Defeat:
            // The two queues trade places between this case and the next, and that decides which
            // side stays in front of the fade.
            DimStage(kDimAlpha, false, kBehindDimQueue, stage_queues::kActor);
            return;
        case SceneKind::Kind24:
            DimStage(kDimAlpha, false, stage_queues::kActor, kBehindDimQueue);
            return;
        case SceneKind::Initiative:
            PlayClosingTimeline();
            return;
        case SceneKind::MemberJoins:
            StartMemberJoins(scene);
            return;
        case SceneKind::Kind9:
        case SceneKind::Kind10:
            _stage.ShiftFormation(scene._kind == SceneKind::Kind9);
            return;
        case SceneKind::Kind12:
            // Without actors the whole party runs away; otherwise only the first actor arrives and
            // any others are ignored.
            if (scene._actorSlots.empty()) {
                _stage.PlayPartyRunAway();
            } else {
                _stage.PlayMemberArrive(scene._actorSlots[0]);
            }
            return;
        case SceneKind::Kind14:
            _stage.PlayLeaderStep();
            return;
        case SceneKind::Kind13: {
            constexpr int kKind13Sound = 7;
            AudioManager::PlaySe(AudioManager::MakeSoundName(0, kKind13Sound));
            return;
        }
        default:
            engine::ReportError(
                fmt::format("the battle stage cannot show scenes of kind {} yet", static_cast<int>(scene._kind)));
            return;
    }
}

// Starts only the message at the head of the queue; an empty queue is allowed. StepMessageQueue
// then updates it, and EndEvent holds the scene until that head is idle.
void SceneScriptPlayer::StartMessageScene(const SceneRequest& scene) {
    if (!_messageQueue.empty()) {
        _messageQueue.front().Start();
    }
    if (scene._kind == SceneKind::Message && !scene._actorSlots.empty()) {
        _stage._unitStates[static_cast<std::size_t>(SceneStage::CheckedSlot(scene._actorSlots[0]))] =
            stage_poses::kReady;
    }
    if (scene._kind == SceneKind::FinalMessage) {
        // The message ends the list; the window goes on speaking as the battle moves on.
        EndParticipantList();
        // The list is empty by now, so StepEvent returns before it would set a current scene
        // again.
        _stage.SetCurrent(nullptr);
    }
}

// The scenes are moved aside and not destroyed, so references that callers still hold stay valid.
// They live until the next call replaces the ended list. With no participants and index 0,
// StepEvent has nothing to step.
void SceneScriptPlayer::EndParticipantList() {
    _endedParticipants = std::exchange(_participants, {});
    _participantIndex = 0;
}

void SceneScriptPlayer::StepCoverWard(int frame) {
    // Yellow, for as many frames as the ward's timeline polls it.
    static const std::string kShimmer = fmt::format("5_{}", SceneStage::kWardFrames);
    // The cycle is started on the first frame only. That frame also falls through to the step
    // below, so the shimmer is polled from frame 1 on.
    if (frame == 1) {
        _commands.Run(SceneCommand::ActorPaletteCycle,
                      CommandArgs(SceneCommandText(SceneCommand::ActorPaletteCycle), kShimmer));
        // No script runs during the cover, so the only pending command is the shimmer's poll, which the timeline
        // runs itself.
        _queue.Clear();
    }
    _commands.Run(SceneCommand::ActorPaletteCycleStep,
                  CommandArgs(SceneCommandText(SceneCommand::ActorPaletteCycleStep), kShimmer));
}

// Here the first target slot holds a form and not a position. A form of -1 plays the flash; any
// other is passed on one higher, so form 0 becomes 1 and form 2 becomes 3. An incomplete request
// only reports an error, and the scene then ends.
void SceneScriptPlayer::StartFormChange(const SceneRequest& scene) {
    if (scene._actorSlots.empty() || scene._targetSlots.empty() || scene._targetValues.empty()) {
        engine::ReportError("a change of form needs a slot, a form and a motion");
    } else if (scene._targetSlots[0] == -1) {
        PlayFlashTimeline();
    } else {
        StartEventSequence(scene._actorSlots[0], scene._targetSlots[0] + 1, scene._targetValues[0]);
    }
}

// The callback keeps a reference to the request, which must therefore live until the run is over.
// A request without actors changes nothing.
void SceneScriptPlayer::StartMemberJoins(SceneRequest& joining) {
    if (joining._actorSlots.empty()) {
        return;
    }
    // Once the member stands beside the line, the scene starts again as the party's jump into the new formation.
    _stage.PlayMemberRunIn(joining._actorSlots[0], [this, &joining] {
        // Changing the kind is what makes the second start poll UpdateFormationEntry. If it stayed
        // as it was, the restart would send the member running in again and count one more unit.
        joining._kind = SceneKind::FormationEntry;
        _state = SceneState::Start;
    });
    // These two lines do not wait for the callback: the first slot's condition is cleared and the
    // count grows as soon as the run has been requested.
    _stage._slotConditions[0] = 0;
    _stage._unitCount += 1;
}

// With this flag set, SettlePoseSlots and SettleBracedMembers settle a member as ready where they
// would otherwise choose tired, unless another flag ranks higher.
void SceneScriptPlayer::SetAllSlotFlagsA() {
    for (std::size_t slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        _stage._slotFlagsA[slot] = true;
    }
}

// Brings the acting units to the front for the length of the scene; EndEvent sets the queues back.
// Slots 0 to 4 are handled as sprites and those from kSideSlots to 14 as models. Other values,
// among them -1 and -2, are skipped.
void SceneScriptPlayer::RaiseActorRenderQueues() {
    for (const int actor : _stage.Current()._actorSlots) {
        if (actor >= 0 && actor <= 4) {
            if (CharacterSprite* sprite = _stage.Sprite(actor)) {
                sprite->SetRenderQueue(stage_queues::kActor);
            }
            continue;
        }
        if (actor < SceneStage::kSideSlots || actor > 14) {
            continue;
        }
        MapModel* model = _stage.Model(actor);
        const BattleUnit* unit = _stage.Unit(actor);
        // A slot without a unit gets -1, which matches none of the special enemies, so its model
        // takes the ordinary actor queue.
        const int enemy = unit != nullptr ? unit->_characterId : -1;
        if (enemy == kCompanionEnemy) {
            // The companion carries the leader on its back: the leader stands in front of it.
            if (CharacterSprite* leader = _stage.Sprite(0)) {
                leader->SetRenderQueue(kFrontQueue);
            }
        }
        if (model != nullptr) {
            // Enemy 282 gets 2654, enemy 281 gets 2651, and the rest share the actor queue.
            model->SetRenderQueue(enemy == kShadowEnemy  ? kShadowQueue
                                  : enemy == kGhostEnemy ? kGhostQueue
                                                         : stage_queues::kActor);
        }
    }
}

// Markers are numbered by their place in the list and not by battle slot: for slots 11 and 13 they
// are display objects 0 and 1. MarkersDone counts in the same way, so it must be given the same
// list. The result says whether there is anything to wait for; callers skip the waiting state when
// it is false.
bool SceneScriptPlayer::PlaceMarkers(const std::vector<int>& slots, bool panned) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const engine::Vec2 place = _stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(slots[i]))];
        DisplayObject& marker = _stage.PutSlot(static_cast<int>(i));
        marker.CreateModel(kMarkerModel);
        marker.SetPosition(place.x + kMarkerOffsetX, place.y + kMarkerOffsetY);
        marker.SetScale(1, 1);
        marker.SetRenderQueue(stage_queues::kMarker);
        // Played once, because MarkersDone waits for the animation to end.
        marker.SetLoop(false);
        marker.PlayAnimation(0);
        marker.SetVisible(true);
        if (panned) {
            // Panned markers sound one by one, each at its own place across the screen.
            AudioManager::PlaySeAtScreenX(AudioManager::MakeSoundName(0, kMarkerSound), place.x);
        }
    }
    // Without panning, one sound serves the whole group, and an empty list is silent.
    if (!slots.empty() && !panned) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(0, kMarkerSound));
    }
    return !slots.empty();
}

// One finished marker is enough for true. The loop still runs to the end, so that all those
// finished in this pass are hidden together. An empty list gives false for good, which is why the
// waiting states are entered only after PlaceMarkers returned true.
bool SceneScriptPlayer::MarkersDone(const std::vector<int>& slots) {
    bool done = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        DisplayObject* marker = _stage.Slot(static_cast<int>(i));
        // A marker that is gone or has no model counts as done; otherwise the scene would wait for
        // an animation that cannot end.
        if (marker == nullptr || !marker->HasModel()) {
            done = true;
            continue;
        }
        // The stage steps and draws the markers with its other objects.
        if (marker->IsAnimationDone()) {
            marker->SetVisible(false);
            done = true;
        }
    }
    return done;
}

// Chooses one of five places: top left for enemies, above the acting member, above the leader for
// the pair slot, the centre for a plain scene without an actor, and top right for the rest. The
// order of the tests matters, since each relies on the earlier ones having returned.
void SceneScriptPlayer::ShowCaption() {
    const SceneRequest& scene = _stage.Current();
    const std::string& caption = scene._skillName;
    const int first = scene._actorSlots.empty() ? kNoActors : scene._actorSlots[0];
    // Slots 11 and 13 lie on the enemy side, but in these two events they are kept out of the
    // enemy placing below and treated like the party's.
    const bool pairSlot = GameState::EventCode21 && first == 11;
    const bool escortSlot = GameState::EventCode28 && first == 13;
    if (first >= SceneStage::kSideSlots && !pairSlot && !escortSlot) {
        if (!caption.empty()) {
            ShowCaptionAt(kCaptionLeft, kCaptionTop, caption);
        }
        return;
    }
    if (caption.empty()) {
        return;
    }
    // Letters are counted, not bytes: a Japanese letter usually takes three bytes in UTF-8, and
    // size() would push the caption far too much to the left.
    const int length = static_cast<int>(Utf8::Length(caption));
    const bool japanese = GameMain::Language() == LanguageSetting::kJapanese;
    // A caption of six letters reaches 180 pixels left in Japanese and 48 in other languages.
    const int reach = length * (japanese ? kJapaneseLetterReach : kLetterReach);
    const bool special = scene._kind == SceneKind::EnemySkill && scene._code == kSpecialCaptionAction;
    // A plain scene is not a plan, has no flagged targets in the first list, is not the special
    // enemy action and does not carry the kPlain tag. Despite its name, that tag sends the caption
    // to the top right.
    const bool plain = scene._kind != SceneKind::Plan && scene._flaggedTargetsA.empty() &&
                       scene._actorName != scene_tags::kPlain && !special;
    const bool suffixed = scene._code < kFirstUnsuffixedAction || scene._code > kLastUnsuffixedAction;
    // Only the captions above a member use this text; the centred and top-right ones show the bare
    // name.
    const std::string text = suffixed ? caption + std::string(kCaptionSuffix[japanese ? 0 : 1]) : caption;
    // The slot is used as an index without a check. The calls below pass 0 or a first actor
    // already known to be at least 0 and below kSideSlots.
    const auto x = [&](int slot) { return static_cast<int>(_stage._slotPositions[static_cast<std::size_t>(slot)].x); };
    const auto y = [&](int slot) { return static_cast<int>(_stage._slotPositions[static_cast<std::size_t>(slot)].y); };
    if (plain && !pairSlot && !escortSlot && first >= 0) {
        int left = x(first) - reach;
        // A left edge of 100 gives -20 and one of 900 gives 780; both are replaced by 130. An edge
        // of 300 gives 180 and stays.
        const int clamped = left - kClampMargin;
        if (GameState::EventCode28 && GameState::CaptionClamp && first == 0 && (clamped < 0 || clamped > kClampRight)) {
            left = kClampedLeft;
        }
        ShowCaptionAt(left, y(first) - kCaptionRise, text);
        return;
    }
    // Tested before the centre placing and whether or not the scene is plain. The caption stands
    // above slot 0, not above slot 11 itself.
    if (pairSlot) {
        ShowCaptionAt(x(0) - reach, y(0) - kCaptionRise, text);
        return;
    }
    // A plain scene gets this far only if its first actor is negative, because those with a member
    // returned above.
    if (plain && !escortSlot) {
        ShowCaptionAt(kCentreCaptionX, kCentreCaptionY, caption);
        return;
    }
    // The width is subtracted from the right edge, so longer captions start further left. If the
    // letter M measured 24, five Japanese letters would give 6 * 24 + 12 = 156 and start at 840 -
    // 156 = 684.
    const int width = japanese ? (length + 1) * ScreenManager::MeasureText(kMeasureLetter) + 12
                               : ScreenManager::MeasureText(caption) + 20;
    ShowCaptionAt(kTopRightEdge - width, kCaptionTop, caption);
}

// All placings share this one window, so StepCaption has a single window to hide whichever was
// used.
void SceneScriptPlayer::ShowCaptionAt(int x, int y, const std::string& text) {
    // Measured, since a Japanese letter is twice as wide as most English ones.
    const int width = ScreenManager::MeasureText(text) + kCaptionPadding;
    WindowPool::ShowListItemPx(SceneStage::kCaptionWindow, x, y, width, kCaptionRows, text);
}

// Called again on each pass that the caption stays. Members and slots without a unit are skipped.
void SceneScriptPlayer::DrawActorNames() {
    const SceneRequest& scene = _stage.Current();
    for (std::size_t i = 0; i < scene._actorSlots.size(); ++i) {
        const int actor = scene._actorSlots[i];
        const BattleUnit* unit = actor >= SceneStage::kSideSlots ? _stage.Unit(actor) : nullptr;
        if (unit == nullptr) {
            continue;
        }
        const engine::Vec2 anchor = _stage._slotPositions[kNamesAnchorSlot];
        // At the anchor every name gets the same place: with slot 18 at (500, 200) that is (440,
        // 335). Otherwise each name stands at its own enemy's slot.
        const engine::Vec2 place = GameState::EnemyNamesAtAnchor
                                       ? anchor + engine::Vec2(kNamesAnchorShiftX, kNamesAnchorShiftY)
                                       : _stage._slotPositions[static_cast<std::size_t>(actor)];
        ScreenManager::DrawText(unit->GetDisplayName(), static_cast<int>(place.x), static_cast<int>(place.y),
                                kNameColour, TextFlags::kShadow, TextAlign::Centre, kNameScale, TextAnchor::Top);
    }
}

// Counts passes in the stage's line, which must be 0 on entry. A plain caption is shown while the
// line is 0, holds at 1, 2 and 3, and closes when 4 wraps to 0. That wrap also hands the line back
// at 0, and StepScript goes on counting with it.
void SceneScriptPlayer::StepCaption() {
    const SceneRequest& scene = _stage.Current();
    const int first = scene._actorSlots.empty() ? kNoActors : scene._actorSlots[0];
    // When captions are skipped the passes are still counted, but always to the shorter limit,
    // since tagged is then false.
    if (_stage._line == 0 && !GameState::SkipCaption) {
        ShowCaption();
    }
    // The standard tag alone does not lengthen the stay; it needs a skill name beside it. Any
    // other tag that is not empty is enough.
    const bool tagged = !GameState::SkipCaption && !scene._actorName.empty() &&
                        (scene._actorName != scene_tags::kStandard || !scene._skillName.empty());
    _stage._line += 1;
    if (_stage._line > (tagged ? kTaggedCaptionPasses : kCaptionPasses)) {
        _stage._line = 0;
    }
    if (_stage._line != 0) {
        if (!GameState::SkipResolve && first >= SceneStage::kSideSlots && !scene._actorName.empty()) {
            DrawActorNames();
        }
        return;
    }
    WindowPool::HideWindow(SceneStage::kCaptionWindow);
    WindowPool::ClearWindow(SceneStage::kCaptionWindow);
    // The caption was all there was to show, so the script is passed over.
    if (first == kNoMarkers) {
        _state = SceneState::AfterScript;
    } else if (scene._scriptNumber == kFinalFormScript && scene._kind == SceneKind::EnemySkill) {
        // The script number alone does not decide this: a member's action with number 217 goes on
        // to the markers as usual.
        _state = SceneState::CutIn;
    } else {
        _state = SceneState::PostMarkers;
    }
}

// Each call handles the one state that the current scene is in, and the handlers choose the next.
// Waiting states simply return and are asked again on the next call. An index past the end, or an
// empty list, does nothing.
void SceneScriptPlayer::StepEvent() {
    if (_participantIndex >= static_cast<int>(_participants.size())) {
        return;
    }
    // Held here, since a scene may take itself off the list.
    const std::shared_ptr<SceneRequest> held = _participants[static_cast<std::size_t>(_participantIndex)];
    SceneRequest& scene = *held;
    // Set before the switch because ShowCaption, StepCaption, FinishScript and EndEvent read the
    // scene from the stage and are not given it.
    _stage.SetCurrent(&scene);
    const bool sameFrame = scene._variant == SceneVariant::Partner;
    switch (_state) {
        case SceneState::Start:
            StepStart(scene, sameFrame);
            return;
        case SceneState::PreMarkers:
            StepPreMarkers(scene);
            return;
        case SceneState::WaitPreMarkers:
            if (MarkersDone(scene._flaggedTargetsA)) {
                _state = SceneState::Caption;
            }
            return;
        case SceneState::Caption:
            StepCaption();
            return;
        case SceneState::PostMarkers:
            // The second set of markers comes after the caption and sounds panned. With no flagged
            // targets the script follows directly.
            _state = PlaceMarkers(scene._flaggedTargetsB, true) ? SceneState::WaitPostMarkers : SceneState::Script;
            _stepAgain = sameFrame;
            return;
        case SceneState::WaitPostMarkers:
            if (MarkersDone(scene._flaggedTargetsB)) {
                _state = SceneState::Script;
            }
            return;
        case SceneState::Script:
            StepScript(scene);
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
            // Goes on as soon as the stage's tween is either not busy or not playing. Whoever
            // enters this state must have set _nextState first.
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
            StepResolve(scene);
            return;
        case SceneState::Results:
            StepResults(scene);
            return;
        case SceneState::FinishResults:
            // Waits for the actors' pass that StepResults dispatched; the targets' pass was
            // already idle by then.
            if (_unitSpritePass.AllIdle()) {
                _state = SceneState::EndEvent;
                _stepAgain = true;
            }
            return;
        case SceneState::EndEvent:
            EndEvent();
            return;
        case SceneState::CursorEntry:
            // This state is stepped repeatedly, and without the test the entry would start afresh
            // each time.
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
        // A state without a case leaves the scene standing until something else changes the state.
        default:
            return;
    }
}

void SceneScriptPlayer::StepStart(SceneRequest& scene, bool sameFrame) {
    if (!StartBuiltInEvent(scene)) {
        return;
    }
    // This way also skips the raising of render queues and the reset of the pause flag, not only
    // markers and caption. The script follows at once, whatever the scene's variant.
    if (scene._skillName == kCaptionStraightToScript) {
        _state = SceneState::Script;
        _stepAgain = true;
        return;
    }
    if (scene._skillName == kCaptionAllSettled) {
        SetAllSlotFlagsA();
    }
    RaiseActorRenderQueues();
    _pauseFlag = false;
    // A scene with an empty actor list shows no caption and runs no script, but it still goes on
    // to its results.
    _state = scene._actorSlots.empty() ? SceneState::AfterScript : SceneState::PreMarkers;
    _stepAgain = sameFrame;
}

// The first actor decides: -1 goes past the script, -2 goes to the caption without markers, and
// anything else tries the first list of flagged targets.
void SceneScriptPlayer::StepPreMarkers(const SceneRequest& scene) {
    if (!scene._actorSlots.empty() && scene._actorSlots[0] == kNoActors) {
        _state = SceneState::AfterScript;
    } else if (!scene._actorSlots.empty() && scene._actorSlots[0] == kNoMarkers) {
        _state = SceneState::Caption;
    } else {
        _state = PlaceMarkers(scene._flaggedTargetsA, false) ? SceneState::WaitPreMarkers : SceneState::Caption;
    }
}

// Results come in two rounds. StepResolve has dispatched the targets, and only when they are idle
// are the actors dispatched here; FinishResults waits for those.
void SceneScriptPlayer::StepResults(const SceneRequest& scene) {
    if (_unitSpritePass.AllIdle()) {
        // Only the last scene of the list releases braced members, so they keep the pose through
        // all the scenes before it.
        if (_participantIndex + 1 == static_cast<int>(_participants.size())) {
            SettleBracedMembers();
        }
        _unitSpritePass.DispatchActors(scene);
        _state = SceneState::FinishResults;
        _stepAgain = true;
    }
    // Repeated on each pass, also while the targets are still busy, and placed last so that the
    // fallen pose overrides what SettleBracedMembers chose just above.
    if (scene._actorName == scene_tags::kFallen) {
        for (const int actor : scene._actorSlots) {
            if (actor >= 0 && actor < SceneStage::kSideSlots) {
                _stage._unitStates[static_cast<std::size_t>(actor)] = stage_poses::kFallen;
            }
        }
    }
}

// The later tests override the earlier ones: the B flag wins over D, and D over a missing A. A
// member with D set and A unset therefore ends up defending, not tired.
void SceneScriptPlayer::SettleBracedMembers() {
    for (std::size_t slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        // Cleared for each member, braced or not, before the pose is looked at. SettlePoseSlots
        // would otherwise go on choosing the braced pose because of it.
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
    // An action that strikes again waits for the stage's timer before its results are shown.
    _state = _stage.Current()._targetSubStateBits != 0 ? SceneState::WaitTimer : SceneState::Resolve;
}

// Fetches once per pass and then advances the line. A script number of -1 fetches nothing and
// finishes the script instead.
void SceneScriptPlayer::StepScript(SceneRequest& scene) {
    if (scene._scriptNumber == -1) {
        FinishEventScript();
        return;
    }
    // A blow meant for a single target plays its one-target script.
    if (scene._scriptNumber == kGroupBlowScript && scene._targetSlots.size() == 1 &&
        scene._kind != SceneKind::EnemySkill) {
        // The change is made in the request itself, so later passes stay with script 240 and the
        // test above no longer holds.
        scene._scriptNumber = kSingleBlowScript;
    }
    FetchCommand(scene._scriptNumber + 1);
    _stage._line += 1;
}

// The early return for busy tweens keeps the state at Resolve, so the whole step is tried again on
// the next pass and nothing has been applied yet.
void SceneScriptPlayer::StepResolve(SceneRequest& scene) {
    // Skipping goes straight to the end: no unit status is refreshed and no sprite pass is
    // dispatched.
    if (GameState::SkipResolve) {
        _state = SceneState::EndEvent;
        _stepAgain = true;
        return;
    }
    for (const Tween& tween : _stage._slotTweens) {
        if (tween.IsBusy()) {
            return;
        }
    }
    // The results wait for a message: the message's scene hands them back once it has been read.
    if (const auto wait = std::ranges::find(scene._targetValues, value_codes::kWait);
        wait != scene._targetValues.end()) {
        // The code must go, because EndEvent later sends this same scene back to Resolve; finding
        // the code again would make it wait once more. Only the first one is erased.
        scene._targetValues.erase(wait);
        GameState::MessagePending = true;
        _state = SceneState::EndEvent;
        return;
    }
    _stage.RefreshUnitStatus(scene);
    _stage.RestoreSlotPalettes();
    _unitSpritePass.DispatchTargets(scene);
    // A finishing blow may have ended the presentation.
    if (_state == SceneState::Resolve) {
        _state = SceneState::Results;
    }
}

// Only the head is worked on. A finished head is destroyed and removed, and the next message waits
// for a message scene to start it.
void SceneScriptPlayer::StepMessageQueue() {
    if (_messageQueue.empty()) {
        return;
    }
    MessageBoxWindow& head = _messageQueue.front();
    if (head.IsFinished()) {
        head.Destroy();
        _messageQueue.pop_front();
        // The reference points into the queue and is no longer valid after the pop, so the update
        // below must not be reached.
        return;
    }
    head.Update();
}

// Called until nothing holds it back: first the stage's tweens, then a message that is still busy.
// After that it either returns to the scene before a message or tidies up and moves to the next
// scene.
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
    if (!_messageQueue.empty()) {
        if (!_messageQueue.front().IsIdle()) {
            return;
        }
        // In battle 31 it is the banner scene that gives the results back, elsewhere the message
        // scene.
        const SceneKind handsBack =
            GameState::EventBattleCode == kMessageBannerBattle ? SceneKind::Kind28 : SceneKind::Message;
        if (GameState::MessagePending && scene._kind == handsBack && _participantIndex > 0) {
            // The message has been read: the scene before it shows its results now.
            GameState::MessagePending = false;
            // With a blow, its message and a third scene in the list, index 1 is erased and the
            // index falls to 0: the blow resolves, and the third scene follows it. StepEvent still
            // holds the erased message, so the scene reference does not dangle.
            _participants.erase(_participants.begin() + _participantIndex);
            --_participantIndex;
            _stage.SetCurrent(_participants[static_cast<std::size_t>(_participantIndex)].get());
            _state = SceneState::Resolve;
            return;
        }
    }
    const int first = scene._actorSlots.empty() ? kNoActors : scene._actorSlots[0];
    // Only the first actor is tested for the two negative marks; a scene that carries one of them
    // also leaves its poses unsettled.
    if (!GameState::KeepRenderQueues && IsScriptKind(scene._kind) && first != kNoActors && first != kNoMarkers) {
        for (const int actor : scene._actorSlots) {
            if (CharacterSprite* sprite = _stage.Sprite(actor)) {
                sprite->SetRenderQueue(stage_queues::kMember);
            } else if (MapModel* model = _stage.Model(actor)) {
                model->SetRenderQueue(stage_queues::kModel);
            }
        }
        SettlePoseSlots(scene._flaggedTargetsD);
    }
    ++_participantIndex;
    // The next scene's caption is shown only while the line is 0, so a count left over from the
    // script would suppress it.
    _stage._line = 0;
    _state = SceneState::Start;
}

// A value from kSideSlots upwards stands for a member too: kSideSlots + 1 makes slot 1 weak,
// whatever its flags. Lower values choose a pose by flags, in the order braced, defending, ready,
// tired.
void SceneScriptPlayer::SettlePoseSlots(const std::vector<int>& slots) {
    for (const int value : slots) {
        const auto slot = static_cast<std::size_t>(value % SceneStage::kSideSlots);
        // The remainder above is taken before this test. For a negative value it may be a huge
        // index, so nothing may use the slot until the range has been checked.
        if (value < 0 || value >= SceneStage::kSlotCount) {
            continue;
        }
        int& pose = _stage._unitStates[slot];
        if (value >= SceneStage::kSideSlots) {
            pose = stage_poses::kWeak;
        } else if (_stage._slotFlagsB[slot] || _stage._slotFlagsC[slot]) {
            pose = stage_poses::kBraced;
        } else if (_stage._slotFlagsD[slot]) {
            pose = stage_poses::kDefending;
        } else if (_stage._slotFlagsA[slot]) {
            pose = stage_poses::kReady;
        } else {
            pose = stage_poses::kTired;
        }
    }
}

}  // namespace ember
