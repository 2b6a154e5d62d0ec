#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "field/models/screen_flash.h"
#include "render/fades/color_fade.h"
#include "render/fades/map_tint_fade.h"
#include "render/images/palette.h"
#include "script/scene/command_queue.h"
#include "script/scene/command_table.h"
#include "script/scene/effects/two_slot_state.h"
#include "script/scene/one_shot_model_list.h"
#include "script/scene/scene_script_table.h"
#include "script/scene/scene_stage.h"
#include "script/scene/shared_motion.h"
#include "script/scene/unit_event_group.h"
#include "text/windows/message_box_window.h"

namespace ember {

class BattleUnit;
struct SceneRequest;
class ScriptFlowCommands;
class ActorMoveCommands;
class PoseCommands;
class HitReactionCommands;
class SoundCommands;
class ScreenFadeCommands;
class GuardedCommands;
class EffectSpriteCommands;
class GuardMarkCommands;
class SlotHitCommands;
class DrawOrderCommands;
class ActorSwingCommands;
class StepOutCommands;
class LargeFlashCommands;
class EffectRunnerCommands;
class CueRepeatCommands;
class PaletteCycleCommands;
class PaletteRestoreCommands;
class SideReactionCommands;
class SlotDisplayCommands;
class LargeEffectCommands;
class EffectAnimationCommands;
class MarkerSpriteCommands;
class UnitLeapCommands;
class ActorEffectCommands;
class AnimationSpriteCommands;
class AfterImageCommands;
class TargetRecoilCommands;
class ScreenJoltCommands;
class ScreenCaptureCommands;
class CameraCommands;
class VolleyCommands;
class ActorCueCommands;
class CaptureLayerCommands;
class OrbitCommands;
class MemberPlacementCommands;
class ThrowCommands;
class TargetSweepCommands;
class UnitScatterCommands;
class KindMarkerCommands;
class ModelSwapCommands;
class ActorShadowCommands;
class EffectSlotAnimCommands;
class SpriteSweepCommands;
class SingleUnitEffectCommands;
class UnitIconCommands;
class MemberSequenceCommands;
class EffectModelCommands;
class NumberedHitCommands;
class OrbitLoopCommands;
class SlotAnimationCommands;
class ActorSpriteCommands;
class SpinRouteCommands;
class StrikeSpriteCommands;
class CachedEffectCommands;
class ProjectileCommands;
class ArcFlightCommands;
class TargetMoveCommands;
class ActorWalkCommands;
class GroupMoveCommands;
class ModelDisplayCommands;
class OverlayModelCommands;
class SideEffectCommands;
class SpriteFadeCommands;
class TargetJitterCommands;
class ReactionCueCommands;
class TrailImageCommands;
class SlotBurstCommands;
class ArcShotCommands;
class EffectArcShotCommands;
class ThrowShotCommands;
class ShotTrailCommands;
class BlinkStrikeCommands;
class DashAttackCommands;
class OrbitSequenceCommands;
class MultiHitCommands;
class EffectStreamCommands;
class TargetSequenceCommands;
class CueTimelineCommands;
class EffectBurstCommands;
class ActorApproachCommands;
class ModelScalingCommands;
class CirclingCommands;
class PullThrowCommands;
class FigureHopCommands;
class CharacterDoubleCommands;
class SpriteStreamCommands;
class SpriteEffectPlayer;
class LandingVolleySequence;
class VolleySequence;
class AimedShotSequence;
class ScreenEffectPlayer;
class DisplayObject;
class CharacterSprite;

/// The steps of one action's presentation. The values are those that scripts and sequences set, so they are fixed.
enum class SceneState {
    Start = 0,
    PreMarkers = 1,
    WaitPreMarkers = 2,
    Caption = 3,
    PostMarkers = 4,
    WaitPostMarkers = 5,
    Script = 6,
    Idle = 7,
    WaitTimer = 8,
    Resolve = 9,
    Results = 10,
    AfterScript = 14,
    FinishResults = 20,
    /// The guest's cursor figure rises beside the actor, and sinks away again.
    CursorEntry = 21,
    CursorExit = 22,
    /// The challenger's final form: a long staged sequence on the timer.
    CutIn = 23,
    /// What came of the action for each target: the flashes, their wait, and the shades.
    AfterScriptEnd = 24,
    TargetEffects = 25,
    ShadeEffects = 26,
    /// The first enemy changes form, a step each frame.
    Transformation = 30,
    WaitThenGoOn = 31,
    EndEvent = 33,
};

/// Presents a battle's actions on the stage. The battle hands it a list of scenes; for each it shows the markers and
/// the caption, plays the action's script a column a frame, shows the results, and goes on to the next. `Update`
/// reports once when the whole list has been shown.
class SceneScriptPlayer {
public:
    /// Render queues of the screen-wide fades.
    static constexpr int kMainFadeQueue = 2620;
    /// The flash of a hit.
    static constexpr engine::Color32 kHitFlashColor{255, 255, 255, 96};
    static constexpr int kSecondFadeQueue = 2622;
    static constexpr std::array<int, 3> kExtraFadeQueues{2620, 2670, 5010};

    SceneScriptPlayer();
    ~SceneScriptPlayer();
    SceneScriptPlayer(const SceneScriptPlayer&) = delete;
    SceneScriptPlayer& operator=(const SceneScriptPlayer&) = delete;

    // ---- What the battle calls (scene_script_player.cpp).

    /// Loads the script tables, and sets the stage up: the enemies at their places, the party ready to run in.
    void Initialize();
    /// The script table of the shipped text resource of that name, its scripts checked as `CheckScripts` does.
    static SceneScriptTable LoadScriptTable(std::string_view name);
    /// Uses these tables instead of the shipped ones.
    void SetScriptTables(std::array<SceneScriptTable, 3> tables) { _scriptTables = std::move(tables); }
    void SetParticipants(std::vector<std::shared_ptr<SceneRequest>> participants, bool active);
    /// The guest's run-in and run-off before the party's, in the battle that has one; true once it is over.
    bool UpdateGuestEntrance();
    /// The party's run-in; true once it is over.
    bool UpdateEntrance();
    /// Once a frame after the battle has been decided; true once the party has left the stage or cheered.
    bool UpdateBattleResults();
    /// One frame. 1 on the frame on which the last scene of the list has been shown, else 0.
    int Update();
    /// Ends the presentation of the list.
    int End();
    void Release();

    // ---- The members' entrance tracks (scene_script_player_member_entrances.cpp).

    /// How place `k` comes into view: standing still for the common run-in, or along one of the four tracks that the
    /// battle's flags choose.
    void StartMemberEntrance(int k);
    /// Place `k` hops to the left into the line; the first place's landing lets the battle go on.
    void MemberEntranceHop(int k);
    /// Places 0 to 2 slide in from 640 pixels to the right.
    void MemberEntranceSlideIn();
    /// Place 0 drifts down from the upper right, trembling.
    void MemberEntranceDrift();
    /// Place `k` runs in from beyond the right edge under a black cover, which the first place lifts.
    void MemberEntranceRun(int k);

    // ---- The party's poses while the player commands it (scene_stage_poses.cpp).

    /// One count of a member's step forward to take a command; true on the eleventh call.
    bool StepForwardPose(int slot);
    /// One count of the step forward of every slot of the list together, on the same counter; true on the eleventh
    /// call.
    bool AdvanceLine(const std::vector<int>& slots);
    /// The performers of a party action wait in line: defending for the actions 48 to 64, else tired, braced in a
    /// stance (`SceneStage::SetPosesForList`).
    void MarkSlotsForAction(const std::vector<int>& slots, int actionId);
    /// The performers of a party action that was taken back stand as they stood before
    /// (`SceneStage::ResetPosesForList`).
    void ResetSlotList(const std::vector<int>& slots);
    /// One member stands fallen, weak or braced by its state, else in `pose` (`SceneStage::RefreshMemberPose`).
    void ResetSlot(int slot, int pose);
    /// The member settles: `active` while it is still to act (it stepped back to choose again), `braced` after the
    /// party's special command, `defending` after a gear action.
    void SetSlotState(int slot, bool active, bool braced, bool defending);
    /// The allies who still stand stand ready again (`SceneStage::ReadyAllies`).
    void ReadyAllies();

    // ---- The poses in which the party shows the orders of a round that it fights by party order
    // (scene_stage_poses.cpp).

    void SetOrderPose(int slot, int pose);
    /// The member guards: it settles in the steady pose.
    void MarkOrderGuarding(int slot);
    /// The member uses a technique: it settles in the technique pose.
    void MarkOrderTechnique(int slot);
    /// Keeps the poses of places 0 to 4 in entries 10 to 14, which the return from a line-up jump takes back.
    void KeepOrderPoses();
    /// Notes, for each ally slot 0 to 9, whether no unit of the round's ready allies holds it.
    void MarkAbsentAllySlots(const std::vector<BattleUnit*>& units);

    // ---- Between the entrance and the first commands (scene_script_player_start_cues.cpp).

    /// What the battle passes to `UpdateStartCues`: the first actors step forward only with this mode.
    static constexpr int kFirstActorsStep = -1;
    int _startCueMode = kFirstActorsStep;
    /// No enemy is still moving.
    bool AreModelTweensDone();
    /// One frame of the cues of a battle without menus: the members settle group by group, the first actors step
    /// forward, and all stand idle; true once they are over. Other battles have none.
    bool UpdateStartCues(int mode);
    void SetIdlePose(int slot);
    bool StepFirstActorsPose();
    void SetAllIdlePoses();
    /// The words over the stage for a battle that began from behind or by surprise, until the commands begin.
    void ShowOpeningMessage();
    void HideOpeningMessage();
    int CueStep() const { return _cueStep; }

    // ---- What commands call (scene_script_player_dispatch.cpp).

    void QueueCommand(std::string name, std::string argument);
    /// Runs one pending command once; true when it has finished.
    bool Dispatch(const std::string& name, const std::string& argument);
    /// Both texts hold the alternative marker.
    static bool HasAlternatives(std::string_view name, std::string_view argument);
    /// The version of the text for the side of the first target.
    std::string ChooseAlternative(const std::string& text) const;
    /// Appends the commands of the script's current column and runs a pass over the queue.
    int FetchCommand(int row);
    /// Ends the action's script; false while a command that ends it is still pending.
    bool FinishEventScript();
    /// Once an action's script has ended its actors rest or stand guard, as its kind says.
    void SettleActors(const SceneRequest& scene);
    /// In the pair battle, the party's scripts that start with a run to the target and end with the run home stand
    /// still: these are the columns that the fetch then passes over, or none.
    static std::vector<int> GetSkippedColumns(const SceneScriptTable& table, int row);
    static bool MatchesSkipPattern(const std::vector<std::string>& cells);
    static std::vector<int> FindSkipPair(const std::vector<std::string>& cells);
    /// The column before the last label marker with this label, or -1.
    int FindScriptLine(std::string_view label) const;

    // ---- Questions about the action being shown (scene_script_player_dispatch.cpp).

    /// The action being shown; throws ScriptError when there is none.
    std::shared_ptr<const SceneRequest> GetCurrentParticipant() const;
    /// The target was missed.
    bool ParticipantHasMarkA(int id) const;
    /// The target's second mark, and either of its marks.
    bool ParticipantHasMarkB(int id) const;
    bool ParticipantHasMark(int id) const;
    /// The target is on the action's second tag list: it took the blow for another.
    bool ParticipantHasSecondTag(int id) const;
    bool ParticipantHasMarkOrTag(int id) const;
    /// Every target was missed; true without targets.
    bool AllTargetsMarkedA() const;
    /// Every target carries the second mark; false while no action is being shown.
    bool AllTargetsMarkedB() const;
    /// The target at that place of the list was neither missed nor left out, nor, when asked, marked.
    bool IsTargetAvailable(int place, bool checkMarkB) const;
    /// The target is on the action's first tag list: it was singled out.
    bool ParticipantHasTag(int id) const;
    /// Whether the action lies outside the first or the second set of the party's actions that some commands treat
    /// apart: every action of the other tables is outside the first, and only the enemies' are outside the second.
    bool IsSubjectOutsideSetA() const;
    bool IsSubjectOutsideSetB() const;
    /// 7 when the effect kind of actor `place` is 3 or 4, else 5 (also for a place the action lacks).
    int EffectKindCode(int place) const;
    /// The animation variant of the action by its group and the first actor's effect kind; 0 without effect kinds.
    int GetActorVariant() const;
    /// The target's result is not 0; throws ScriptError for a unit that is not a target.
    bool TargetHasResult(int unit) const;
    /// The first actor; an enemy's offset in mode 8 moves by (-30, -15). Throws ScriptError without actors.
    int FirstActorWithOffset(engine::Vec2& offset, int mode) const;
    /// Every target is an enemy; true without targets.
    bool AllTargetsPass() const;
    const std::vector<std::shared_ptr<SceneRequest>>& GetParticipants() const { return _participants; }
    /// The first target is a member of the party, or one of the two enemies that are presented apart.
    bool IsFirstTargetSpecial() const;
    /// The stage's own sounds of hits are silenced.
    bool IsSeSilenced() const { return _motion._seSilenced; }
    /// Added to an enemy's point where shots aim at it.
    static constexpr engine::Vec2 kAimOffset{13, -13};

    // ---- The sprite effects that commands start, updated while the stage is drawn.

    static constexpr int kSpriteEffectSlots = 5;
    std::array<std::unique_ptr<SpriteEffectPlayer>, kSpriteEffectSlots> _spriteEffects;
    std::unique_ptr<LandingVolleySequence> _landingVolley;
    std::unique_ptr<VolleySequence> _volley;
    std::unique_ptr<AimedShotSequence> _aimedShot;

    SceneStage& Stage() { return _stage; }
    const SceneStage& Stage() const { return _stage; }
    SharedMotion& Motion() { return _motion; }
    CommandQueue& Queue() { return _queue; }
    const CommandTable& Commands() const { return _commands; }
    UnitEventGroup& Results() { return _unitSpritePass; }
    const AfterImageCommands& AfterImages() const { return *_afterImages; }
    const PaletteCycleCommands& PaletteCycles() const { return *_paletteCycles; }
    ActorEffectCommands& ActorEffects() { return *_actorEffects; }
    /// The copies of figures that trails and doubles show.
    TrailImageCommands& TrailImages() { return *_trailImages; }
    const PaletteRestoreCommands& PaletteRestores() const { return *_paletteRestores; }
    /// The amounts of the background's layers, which the battle's drawing pass reads.
    const ScreenCaptureCommands& ScreenCaptures() const { return *_screenCaptures; }
    /// The script table of a kind of scene (the party's, the enemies', the plans'), or null for another kind.
    const SceneScriptTable* TableOf(int kind) const;
    /// The background's view stands where the map puts it again.
    static void ResetScreenOffset();
    /// In place of an effect on the struck foes when only members were struck: a wait of so many frames, then the
    /// members' shake.
    void QueueNumberCommand(int frames);

    /// Models that play once over the stage and vanish.
    OneShotModelList& OneShotModels() { return _oneShotModels; }
    /// The sparkles over the party that close the repeat of the challenge's last fight; the battle waits until they
    /// have played, then closes.
    int ClosingSparkleCount() const { return _closingSparkles.Count(); }
    /// The two veils that close some scenes.
    TwoSlotState& SpecialEffect() { return _specialEffect; }
    /// Enemy slot `index` runs to the lower left corner, where a burst flares over the screen.
    void MoveModelToCorner(int index);

    // ---- Staged sequences (scene_script_player_sequences.cpp).

    /// The first enemy changes form between white flashes, and the stage dims to black and back.
    void BeginTransformation();
    /// One step of that change; the scene ends at its last step.
    void UpdateTransformation();
    /// Once the first enemy's animation is over, it breaks apart; true when it has begun.
    bool BreakFirstForm();
    /// Once the break is over, the first enemy slot shows the last form; true when it stands.
    bool ShowLastForm();
    /// The challenger's final form: flashes, the map darkening, a picture over the stage; once a scene.
    void StartSpecialSequence();
    /// A scene of kind 5 with its three numbers: a leader's change of form.
    void StartEventSequence(int slot, int model, int motion);
    /// The first enemy flashes, becomes model `model` once its animation ends and plays `motion`.
    void PlayFlashSequence(int slot, int model, int motion);
    /// A wait of 14 frames on the timer with a faint white flash on its first and sixth frames.
    void StartShortWait();
    /// The title's fade-in, 105 frames on the timer: the first extra fade whitens the screen over 30 frames from its
    /// first frame, the third whitens from frame 31 and, from frame 91, lifts from black over 15 frames.
    void PlayTitleFadeIn();
    /// The first enemy glows white through its animation and becomes the model of its last form.
    void PlayTransformSequence();
    /// At the end of a battle the party vanishes: the lamps go out, a light rises over the stage, the first enemy
    /// stands still and the members fade out one after another. Enemy slot `index` carries the track.
    void PlayVanishSequence(int index);
    /// The same after a white flash in which the lamps are lit.
    void PlayVanishSequenceWithFlash(int index);
    int TransformStep() const { return _transformStep; }
    /// The map behind the stage.
    MapTintFade& MapTint() { return _mapTint; }

    /// The full-screen effect on the first enemy.
    ScreenEffectPlayer& ScreenEffects() { return *_screenEffects; }

    ColorFade& ScreenFade() { return _screenFade; }
    ColorFade& ScreenFade2() { return _screenFade2; }
    /// Over the stage and the map's models.
    ScreenFlash& Flash() { return _screenFlash; }
    ColorFade& ExtraFade(int index);
    /// A flash over the whole stage, drawn for this frame only.
    void RequestHitFlash(engine::Color32 color = kHitFlashColor) { _hitFlash = color; }

    // ---- Sounds put aside by the effects, which the sound pair command plays (scene_script_player.cpp).

    /// The pairs that effects put aside, as (first, second) sound numbers.
    enum class SoundPair { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6 };
    static constexpr int kSoundPairSlots = 5;
    /// Puts the pair into the first free slot; with all slots in use the pair is dropped.
    void AddSoundPair(SoundPair pair);
    void AddSoundPairA() { AddSoundPair(SoundPair::A); }
    void AddSoundPairB() { AddSoundPair(SoundPair::B); }
    void AddSoundPairC() { AddSoundPair(SoundPair::C); }
    void AddSoundPairD() { AddSoundPair(SoundPair::D); }
    void AddSoundPairE() { AddSoundPair(SoundPair::E); }
    void AddSoundPairF() { AddSoundPair(SoundPair::F); }
    void AddSoundPairG() { AddSoundPair(SoundPair::G); }
    /// The effect of the actor's effect code: the object plays the code's animation and the code's pair is put
    /// aside. A slot that is not among the actors shows the effect of no code.
    void ShowUserEffect(DisplayObject& effect, int userSlot);
    /// Frees every slot.
    void ResetSoundPairs();
    /// A slot whose first number is negative is free.
    std::array<int, kSoundPairSlots> _soundPairFirst{-1, -1, -1, -1, -1};
    std::array<int, kSoundPairSlots> _soundPairSecond{-1, -1, -1, -1, -1};

    SceneState State() const { return _state; }
    bool IsCursorPresent() const { return _cursor.present; }
    bool IsCursorShown() const { return _cursor.shown; }
    bool IsCursorEntering() const { return _cursor.entering; }
    bool IsCursorLeaving() const { return _cursor.leaving; }
    void SetState(SceneState state) { _state = state; }
    int ParticipantIndex() const { return _participantIndex; }
    bool IsActive() const { return _active; }
    /// 13 once a list of scenes has been shown, unless the game was in mode 6 then.
    int EndCode() const { return _endCode; }
    /// Whether the current scene's script has ended.
    bool IsPlayingScript() const { return _state == SceneState::Script; }

    /// Every member stands guard once its action is over.
    void SetAllSlotFlagsA();

    /// The windows that the battle's rules have to say, each shown by the next message scene in turn.
    std::deque<MessageBoxWindow> _messageQueue;

private:
    friend class SpriteFadeInSteps;
    friend class SpriteFadeOutSteps;

    // The per-scene steps (scene_script_player_events.cpp).
    /// Places that the battle's flags keep off the stage, and the escorted line's tremble.
    void SetUpMemberLayout();
    void StepEvent();
    /// The scene's first step; false where it is not a script's scene, whose event it has started or ended.
    bool StartBuiltInEvent(SceneRequest& scene);
    /// The scenes that the stage plays by itself, their event ended at once.
    void StartStagedScene(SceneRequest& scene);
    void StartMessageScene(const SceneRequest& scene);
    /// The list of scenes ends with the current one: the presentation is over on the next frame.
    void EndParticipantList();
    /// Frame `frame` of a cover that wards the blow off: the member shimmers in yellow, the timeline polling the
    /// shimmer itself.
    void StepCoverWard(int frame);
    void StartFormChange(const SceneRequest& scene);
    void StartMemberJoins(SceneRequest& joining);
    void StepStart(SceneRequest& scene, bool sameFrame);
    void StepPreMarkers(const SceneRequest& scene);
    void StepResults(const SceneRequest& scene);
    void StepCaption();
    void ShowCaption();
    void ShowCaptionAt(int x, int y, const std::string& text);
    /// The names of the acting enemies, for a tagged caption.
    void DrawActorNames();
    void RaiseActorRenderQueues();
    /// A target marker beside each slot, with its sound; false for none.
    bool PlaceMarkers(const std::vector<int>& slots, bool panned);
    /// True once one of the markers has played out.
    bool MarkersDone(const std::vector<int>& slots);
    void StepScript(SceneRequest& scene);
    void StepResolve(SceneRequest& scene);
    /// The head of the message queue speaks, and leaves the queue once it has closed.
    void StepMessageQueue();
    void EndEvent();
    /// The members of the list settle as their flags say; a slot plus 10 takes the weak pose.
    void SettlePoseSlots(const std::vector<int>& slots);
    void FinishScript();
    /// At the end of a round the members still braced from their commands settle as their flags say.
    void SettleBracedMembers();
    void DrawStage();
    /// What commands lay over the stage: the copy of the first target, the staged pictures, the after-images, the
    /// models that play once, the warp through the effect camera, the volley's objects, the full-screen effect, the
    /// shots of the sprite effects, and the stage's tint.
    void DrawOverlays();
    /// A fade or a hit flash draws over the stage in this frame.
    bool CoversStage() const;
    void UpdateSpriteEffects();
    // The timelines of the built-in scenes that play on the stage's timer (scene_script_player_timelines.cpp).
    void PlayEnemyDarken();
    void PlayEnemyWhiten();
    void PlayFlashTimeline();
    /// Covers the stage with the main fade and puts the party and the enemies on either side of it.
    void DimStage(int alpha, bool white, int memberQueue, int modelQueue);
    /// The words of a round's first move, shown for a moment.
    void PlayClosingTimeline();
    /// The challenge's last fall, with the shake of the first enemy.
    void PlayChallengeEnd(SceneRequest& scene);
    /// The flash of a staged sequence: white to clear over 16 frames, with its sound.
    void FlashSequenceModels();
    void UpdateMapTint();
    void InstallVanishTrack(int index, bool flash);
    // The guest's cursor figure (scene_script_player_cursor.cpp).
    void PlayCursorEntry(int slot);
    void PlayCursorExit(int slot);
    void CreateCursorSprite(int slot, const Palette& colours);
    void SetCursorPalette(const Palette& colours);
    /// The figure's last frame: it goes, and the script goes on.
    void DropCursor();
    void DrawCursor();
    void ReleaseCursor();
    // What came of the action for each target (scene_script_player_target_effects.cpp).
    void StartTargetEffects();
    void UpdateTargetEffects();
    void StartSilhouetteEffects();
    void DrawCutIn();
    /// A small flash on the screen flash: white at half strength to nothing in five frames.
    void FlashModels();
    /// The timer's tween replaced by one step that waits so many frames; the result takes its frame events.
    TweenStep& StartTimeline(int frames);
    void ReleaseEffects();

    /// A script that runs off its table, or names no row, ends as if it had reached its end.
    void EndBrokenScript(std::string_view why);

    SceneStage _stage;
    SharedMotion _motion;
    CommandQueue _queue;
    CommandTable _commands;
    /// The arguments of the commands being dispatched, one for each level of a dispatch within a dispatch.
    std::vector<std::unique_ptr<CommandArgs>> _dispatchArgs;
    std::size_t _dispatchDepth = 0;
    UnitEventGroup _unitSpritePass;
    std::array<SceneScriptTable, 3> _scriptTables;

    std::vector<std::shared_ptr<SceneRequest>> _participants;
    /// A list that a scene ended early, kept until the next list comes, since the scene's own commands may still be
    /// running on it.
    std::vector<std::shared_ptr<SceneRequest>> _endedParticipants;
    int _participantIndex = 0;
    SceneState _state = SceneState::Start;
    SceneState _nextState = SceneState::Start;
    bool _stepAgain = false;
    bool _active = false;
    int _endCode = 0;
    /// Cleared when a scripted presentation starts.
    bool _pauseFlag = false;
    std::optional<engine::Color32> _hitFlash;

    ColorFade _screenFade;
    ColorFade _screenFade2;
    ScreenFlash _screenFlash;
    std::unique_ptr<ScreenEffectPlayer> _screenEffects;
    OneShotModelList _oneShotModels;
    OneShotModelList _closingSparkles;
    /// Starts the closing sparkles of the challenge's repeat once its list has been shown, and hands the battle over
    /// to waiting for them.
    void StartClosingSparkles();
    TwoSlotState _specialEffect;
    std::array<ColorFade, 3> _extraFades;
    MapTintFade _mapTint;

    /// The guest's cursor figure, its point while its tween is idle, and its own colours.
    struct Cursor {
        std::unique_ptr<CharacterSprite> sprite;
        engine::Vec2 point{};
        Palette palette{};
        bool shown = false;
        bool entering = false;
        bool leaving = false;
        /// From the end of the rise to the end of the sinking.
        bool present = false;
    };
    Cursor _cursor;

    /// The step of the start cues, 0 to 33.
    int _cueStep = 0;
    /// The step of the change of form, 1 to 19; 0 when none runs.
    int _transformStep = 0;
    /// The staged sequence of the challenger's final form has started, and its picture.
    bool _cutInStarted = false;
    std::unique_ptr<DisplayObject> _cutInObject;

    std::unique_ptr<ScriptFlowCommands> _scriptFlow;
    std::unique_ptr<ActorMoveCommands> _actorMoves;
    std::unique_ptr<PoseCommands> _poses;
    std::unique_ptr<HitReactionCommands> _hitReactions;
    std::unique_ptr<SoundCommands> _sounds;
    std::unique_ptr<ScreenFadeCommands> _screenFades;
    std::unique_ptr<GuardedCommands> _guarded;
    std::unique_ptr<EffectSpriteCommands> _effectSprites;
    std::unique_ptr<GuardMarkCommands> _guardMarks;
    std::unique_ptr<SlotHitCommands> _slotHits;
    std::unique_ptr<DrawOrderCommands> _drawOrder;
    std::unique_ptr<ActorSwingCommands> _actorSwings;
    std::unique_ptr<StepOutCommands> _stepOuts;
    std::unique_ptr<LargeFlashCommands> _largeFlash;
    std::unique_ptr<EffectRunnerCommands> _effectRunners;
    std::unique_ptr<CueRepeatCommands> _cueRepeats;
    std::unique_ptr<ActorEffectCommands> _actorEffects;
    std::unique_ptr<AnimationSpriteCommands> _animationSprites;
    std::unique_ptr<AfterImageCommands> _afterImages;
    std::unique_ptr<TargetRecoilCommands> _targetRecoil;
    std::unique_ptr<SideReactionCommands> _sideReactions;
    std::unique_ptr<PaletteCycleCommands> _paletteCycles;
    std::unique_ptr<PaletteRestoreCommands> _paletteRestores;
    std::unique_ptr<SlotDisplayCommands> _slotDisplays;
    std::unique_ptr<LargeEffectCommands> _largeEffects;
    std::unique_ptr<EffectAnimationCommands> _effectAnimations;
    std::unique_ptr<MarkerSpriteCommands> _markerSprites;
    std::unique_ptr<UnitLeapCommands> _unitLeaps;
    std::unique_ptr<ScreenJoltCommands> _screenJolts;
    std::unique_ptr<ScreenCaptureCommands> _screenCaptures;
    std::unique_ptr<CameraCommands> _camera;
    std::unique_ptr<VolleyCommands> _volleys;
    std::unique_ptr<ActorCueCommands> _actorCues;
    std::unique_ptr<CaptureLayerCommands> _captureLayers;
    std::unique_ptr<OrbitCommands> _orbits;
    std::unique_ptr<MemberPlacementCommands> _memberPlacements;
    std::unique_ptr<ThrowCommands> _throws;
    std::unique_ptr<TargetSweepCommands> _targetSweeps;
    std::unique_ptr<UnitScatterCommands> _unitScatters;
    std::unique_ptr<ArcFlightCommands> _arcFlights;
    std::unique_ptr<TargetMoveCommands> _targetMoves;
    std::unique_ptr<ActorWalkCommands> _actorWalks;
    std::unique_ptr<GroupMoveCommands> _groupMoves;
    std::unique_ptr<ModelDisplayCommands> _modelDisplays;
    std::unique_ptr<OverlayModelCommands> _overlayModels;
    std::unique_ptr<SideEffectCommands> _sideEffects;
    std::unique_ptr<SpriteFadeCommands> _spriteFades;
    std::unique_ptr<TargetJitterCommands> _targetJitters;
    std::unique_ptr<ReactionCueCommands> _reactionCues;
    std::unique_ptr<TrailImageCommands> _trailImages;
    std::unique_ptr<SlotBurstCommands> _slotBursts;
    std::unique_ptr<ArcShotCommands> _arcShots;
    std::unique_ptr<EffectArcShotCommands> _effectArcShots;
    std::unique_ptr<ThrowShotCommands> _throwShots;
    std::unique_ptr<ShotTrailCommands> _shotTrails;
    std::unique_ptr<BlinkStrikeCommands> _blinkStrikes;
    std::unique_ptr<DashAttackCommands> _dashAttacks;
    std::unique_ptr<OrbitSequenceCommands> _orbitSequences;
    std::unique_ptr<MultiHitCommands> _multiHits;
    std::unique_ptr<EffectStreamCommands> _effectStreams;
    std::unique_ptr<TargetSequenceCommands> _targetSequences;
    std::unique_ptr<CueTimelineCommands> _cueTimelines;
    std::unique_ptr<EffectBurstCommands> _effectBursts;
    std::unique_ptr<StrikeSpriteCommands> _strikeSprites;
    std::unique_ptr<CachedEffectCommands> _cachedEffects;
    std::unique_ptr<ProjectileCommands> _projectiles;
    std::unique_ptr<ActorApproachCommands> _actorApproaches;
    std::unique_ptr<SpinRouteCommands> _spinRoutes;
    std::unique_ptr<KindMarkerCommands> _kindMarkers;
    std::unique_ptr<ModelSwapCommands> _modelSwaps;
    std::unique_ptr<ActorShadowCommands> _actorShadows;
    std::unique_ptr<EffectSlotAnimCommands> _effectSlotAnims;
    std::unique_ptr<SpriteSweepCommands> _spriteSweeps;
    std::unique_ptr<SingleUnitEffectCommands> _singleUnitEffects;
    std::unique_ptr<UnitIconCommands> _unitIcons;
    std::unique_ptr<ModelScalingCommands> _modelScaling;
    std::unique_ptr<CirclingCommands> _circling;
    std::unique_ptr<PullThrowCommands> _pullThrows;
    std::unique_ptr<FigureHopCommands> _figureHops;
    std::unique_ptr<CharacterDoubleCommands> _characterDoubles;
    std::unique_ptr<SpriteStreamCommands> _spriteStreams;
    std::unique_ptr<MemberSequenceCommands> _memberSequences;
    std::unique_ptr<EffectModelCommands> _effectModels;
    std::unique_ptr<NumberedHitCommands> _numberedHits;
    std::unique_ptr<OrbitLoopCommands> _orbitLoops;
    std::unique_ptr<SlotAnimationCommands> _slotAnimations;
    std::unique_ptr<ActorSpriteCommands> _actorSprites;
};

}  // namespace ember
