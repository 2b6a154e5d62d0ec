// The battle scene player: setting up, the frame, and taking down.

#include "script/scene/scene_script_player.h"

#include "field/models/map_model.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/progress/progress_record.h"
#include "effects/popups/number_popup.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/commands/actor_approach_commands.h"
#include "script/scene/commands/actor_cue_commands.h"
#include "script/scene/commands/actor_effect_commands.h"
#include "script/scene/commands/actor_move_commands.h"
#include "script/scene/commands/actor_shadow_commands.h"
#include "script/scene/commands/actor_sprite_commands.h"
#include "script/scene/commands/actor_swing_commands.h"
#include "script/scene/commands/actor_walk_commands.h"
#include "script/scene/commands/after_image_commands.h"
#include "script/scene/commands/animation_sprite_commands.h"
#include "script/scene/commands/arc_flight_commands.h"
#include "script/scene/commands/arc_shot_commands.h"
#include "script/scene/commands/blink_strike_commands.h"
#include "script/scene/commands/cached_effect_commands.h"
#include "script/scene/commands/camera_commands.h"
#include "script/scene/commands/capture_layer_commands.h"
#include "script/scene/commands/character_double_commands.h"
#include "script/scene/commands/circling_commands.h"
#include "script/scene/commands/cue_repeat_commands.h"
#include "script/scene/commands/cue_timeline_commands.h"
#include "script/scene/commands/dash_attack_commands.h"
#include "script/scene/commands/draw_order_commands.h"
#include "script/scene/commands/effect_animation_commands.h"
#include "script/scene/commands/effect_arc_shot_commands.h"
#include "script/scene/commands/effect_burst_commands.h"
#include "script/scene/commands/effect_model_commands.h"
#include "script/scene/commands/effect_runner_commands.h"
#include "script/scene/commands/effect_slot_anim_commands.h"
#include "script/scene/commands/effect_sprite_commands.h"
#include "script/scene/commands/effect_stream_commands.h"
#include "script/scene/commands/figure_hop_commands.h"
#include "script/scene/commands/group_move_commands.h"
#include "script/scene/commands/guard_mark_commands.h"
#include "script/scene/commands/guarded_commands.h"
#include "script/scene/commands/hit_reaction_commands.h"
#include "script/scene/commands/kind_marker_commands.h"
#include "script/scene/commands/large_effect_commands.h"
#include "script/scene/commands/large_flash_commands.h"
#include "script/scene/commands/marker_sprite_commands.h"
#include "script/scene/commands/member_placement_commands.h"
#include "script/scene/commands/member_sequence_commands.h"
#include "script/scene/commands/model_display_commands.h"
#include "script/scene/commands/model_scaling_commands.h"
#include "script/scene/commands/model_swap_commands.h"
#include "script/scene/commands/multi_hit_commands.h"
#include "script/scene/commands/numbered_hit_commands.h"
#include "script/scene/commands/orbit_commands.h"
#include "script/scene/commands/orbit_loop_commands.h"
#include "script/scene/commands/orbit_sequence_commands.h"
#include "script/scene/commands/overlay_model_commands.h"
#include "script/scene/commands/palette_cycle_commands.h"
#include "script/scene/commands/palette_restore_commands.h"
#include "script/scene/commands/pose_commands.h"
#include "script/scene/commands/projectile_commands.h"
#include "script/scene/commands/pull_throw_commands.h"
#include "script/scene/commands/reaction_cue_commands.h"
#include "script/scene/commands/screen_capture_commands.h"
#include "script/scene/commands/screen_fade_commands.h"
#include "script/scene/commands/screen_jolt_commands.h"
#include "script/scene/commands/script_flow_commands.h"
#include "script/scene/commands/shot_trail_commands.h"
#include "script/scene/commands/side_effect_commands.h"
#include "script/scene/commands/side_reaction_commands.h"
#include "script/scene/commands/single_unit_effect_commands.h"
#include "script/scene/commands/slot_animation_commands.h"
#include "script/scene/commands/slot_burst_commands.h"
#include "script/scene/commands/slot_display_commands.h"
#include "script/scene/commands/slot_hit_commands.h"
#include "script/scene/commands/sound_commands.h"
#include "script/scene/commands/spin_route_commands.h"
#include "script/scene/commands/sprite_fade_commands.h"
#include "script/scene/commands/sprite_stream_commands.h"
#include "script/scene/commands/sprite_sweep_commands.h"
#include "script/scene/commands/step_out_commands.h"
#include "script/scene/commands/strike_sprite_commands.h"
#include "script/scene/commands/target_jitter_commands.h"
#include "script/scene/commands/target_move_commands.h"
#include "script/scene/commands/target_sequence_commands.h"
#include "script/scene/commands/target_sweep_commands.h"
#include "script/scene/commands/throw_commands.h"
#include "script/scene/commands/throw_shot_commands.h"
#include "script/scene/commands/trail_image_commands.h"
#include "script/scene/commands/unit_icon_commands.h"
#include "script/scene/commands/unit_leap_commands.h"
#include "script/scene/commands/unit_scatter_commands.h"
#include "script/scene/commands/volley_commands.h"
#include "script/scene/effects/screen_effect_player.h"
#include "script/scene/effects/sprite_effect_player.h"
#include "script/scene/effects/step_in_sequences.h"
#include "script/scene/scene_caches.h"
#include "script/scene/scene_command_names.h"
#include "sound/audio_manager.h"
#include "storage/text_resource.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

/// The two sounds of each pair that an effect puts aside.
constexpr std::array<std::array<int, 2>, 7> kSoundPairs{
    {{69, 61}, {70, 70}, {67, 62}, {66, 63}, {71, 60}, {72, 59}, {65, 64}}};

/// Sounds that every battle plays, loaded before the first action.
constexpr std::array kPreloadedSounds{68, 74, 63, 66, 82, 222, 88};

}  // namespace

// Builds the command groups, then enters their commands into _commands. Members are initialised in
// the order in which the class declares them, not the order of this list, so _paletteCycles and
// _trailImages must be declared before the groups that take a reference to them. Each group
// receives the player while it is still being built, so a group's constructor must not use members
// that come later. The two callbacks of _unitSpritePass capture this, which ties them to this one
// object.
SceneScriptPlayer::SceneScriptPlayer()
    : _unitSpritePass(_stage, {.endPresentation = [this] { _state = SceneState::EndEvent; },
                               .resetPresentation = [this] { PlayFlashTimeline(); }}),
      _screenEffects(std::make_unique<ScreenEffectPlayer>(*this)),
      _scriptFlow(std::make_unique<ScriptFlowCommands>(*this)),
      _actorMoves(std::make_unique<ActorMoveCommands>(*this)),
      _poses(std::make_unique<PoseCommands>(*this)),
      _hitReactions(std::make_unique<HitReactionCommands>(*this)),
      _sounds(std::make_unique<SoundCommands>(*this)),
      _screenFades(std::make_unique<ScreenFadeCommands>(*this)),
      _guarded(std::make_unique<GuardedCommands>(*this)),
      _effectSprites(std::make_unique<EffectSpriteCommands>(*this)),
      _guardMarks(std::make_unique<GuardMarkCommands>(*this)),
      _slotHits(std::make_unique<SlotHitCommands>(*this)),
      _drawOrder(std::make_unique<DrawOrderCommands>(*this)),
      _actorSwings(std::make_unique<ActorSwingCommands>(*this)),
      _stepOuts(std::make_unique<StepOutCommands>(*this)),
      _largeFlash(std::make_unique<LargeFlashCommands>(*this)),
      _effectRunners(std::make_unique<EffectRunnerCommands>(*this)),
      _cueRepeats(std::make_unique<CueRepeatCommands>(*this)),
      _actorEffects(std::make_unique<ActorEffectCommands>(*this)),
      _animationSprites(std::make_unique<AnimationSpriteCommands>(*this)),
      _afterImages(std::make_unique<AfterImageCommands>(*this)),
      _targetRecoil(std::make_unique<TargetRecoilCommands>(*this)),
      _sideReactions(std::make_unique<SideReactionCommands>(*this)),
      _paletteCycles(std::make_unique<PaletteCycleCommands>(*this)),
      _paletteRestores(std::make_unique<PaletteRestoreCommands>(*this, *_paletteCycles)),
      _slotDisplays(std::make_unique<SlotDisplayCommands>(*this)),
      _largeEffects(std::make_unique<LargeEffectCommands>(*this)),
      _effectAnimations(std::make_unique<EffectAnimationCommands>(*this)),
      _markerSprites(std::make_unique<MarkerSpriteCommands>(*this)),
      _unitLeaps(std::make_unique<UnitLeapCommands>(*this)),
      _screenJolts(std::make_unique<ScreenJoltCommands>(*this)),
      _screenCaptures(std::make_unique<ScreenCaptureCommands>(*this)),
      _camera(std::make_unique<CameraCommands>(*this)),
      _volleys(std::make_unique<VolleyCommands>(*this)),
      _actorCues(std::make_unique<ActorCueCommands>(*this)),
      _captureLayers(std::make_unique<CaptureLayerCommands>(*this)),
      _orbits(std::make_unique<OrbitCommands>(*this)),
      _memberPlacements(std::make_unique<MemberPlacementCommands>(*this)),
      _throws(std::make_unique<ThrowCommands>(*this)),
      _targetSweeps(std::make_unique<TargetSweepCommands>(*this)),
      _unitScatters(std::make_unique<UnitScatterCommands>(*this)),
      _arcFlights(std::make_unique<ArcFlightCommands>(*this)),
      _targetMoves(std::make_unique<TargetMoveCommands>(*this)),
      _actorWalks(std::make_unique<ActorWalkCommands>(*this)),
      _groupMoves(std::make_unique<GroupMoveCommands>(*this)),
      _modelDisplays(std::make_unique<ModelDisplayCommands>(*this)),
      _overlayModels(std::make_unique<OverlayModelCommands>(*this)),
      _sideEffects(std::make_unique<SideEffectCommands>(*this)),
      _spriteFades(std::make_unique<SpriteFadeCommands>(*this)),
      _targetJitters(std::make_unique<TargetJitterCommands>(*this)),
      _reactionCues(std::make_unique<ReactionCueCommands>(*this)),
      _trailImages(std::make_unique<TrailImageCommands>(*this)),
      _slotBursts(std::make_unique<SlotBurstCommands>(*this, *_trailImages)),
      _arcShots(std::make_unique<ArcShotCommands>(*this)),
      _effectArcShots(std::make_unique<EffectArcShotCommands>(*this)),
      _throwShots(std::make_unique<ThrowShotCommands>(*this)),
      _shotTrails(std::make_unique<ShotTrailCommands>(*this)),
      _blinkStrikes(std::make_unique<BlinkStrikeCommands>(*this)),
      _dashAttacks(std::make_unique<DashAttackCommands>(*this)),
      _orbitSequences(std::make_unique<OrbitSequenceCommands>(*this)),
      _multiHits(std::make_unique<MultiHitCommands>(*this)),
      _effectStreams(std::make_unique<EffectStreamCommands>(*this)),
      _targetSequences(std::make_unique<TargetSequenceCommands>(*this)),
      _cueTimelines(std::make_unique<CueTimelineCommands>(*this)),
      _effectBursts(std::make_unique<EffectBurstCommands>(*this)),
      _strikeSprites(std::make_unique<StrikeSpriteCommands>(*this)),
      _cachedEffects(std::make_unique<CachedEffectCommands>(*this)),
      _projectiles(std::make_unique<ProjectileCommands>(*this)),
      _actorApproaches(std::make_unique<ActorApproachCommands>(*this)),
      _spinRoutes(std::make_unique<SpinRouteCommands>(*this)),
      _kindMarkers(std::make_unique<KindMarkerCommands>(*this)),
      _modelSwaps(std::make_unique<ModelSwapCommands>(*this)),
      _actorShadows(std::make_unique<ActorShadowCommands>(*this)),
      _effectSlotAnims(std::make_unique<EffectSlotAnimCommands>(*this)),
      _spriteSweeps(std::make_unique<SpriteSweepCommands>(*this)),
      _singleUnitEffects(std::make_unique<SingleUnitEffectCommands>(*this)),
      _unitIcons(std::make_unique<UnitIconCommands>(*this)),
      _modelScaling(std::make_unique<ModelScalingCommands>(*this)),
      _circling(std::make_unique<CirclingCommands>(*this, *_trailImages)),
      _pullThrows(std::make_unique<PullThrowCommands>(*this)),
      _figureHops(std::make_unique<FigureHopCommands>(*this, *_trailImages)),
      _characterDoubles(std::make_unique<CharacterDoubleCommands>(*this, *_trailImages)),
      _spriteStreams(std::make_unique<SpriteStreamCommands>(*this)),
      _memberSequences(std::make_unique<MemberSequenceCommands>(*this)),
      _effectModels(std::make_unique<EffectModelCommands>(*this)),
      _numberedHits(std::make_unique<NumberedHitCommands>(*this)),
      _orbitLoops(std::make_unique<OrbitLoopCommands>(*this, *_trailImages)),
      _slotAnimations(std::make_unique<SlotAnimationCommands>(*this, *_trailImages)),
      _actorSprites(std::make_unique<ActorSpriteCommands>(*this, *_trailImages)) {
    // Registration waits for the constructor's body, when all groups exist. A new group needs both
    // an entry in the list above and a Register call here; without the call its commands do not
    // get into _commands.
    _scriptFlow->Register(_commands);
    _actorMoves->Register(_commands);
    _poses->Register(_commands);
    _hitReactions->Register(_commands);
    _sounds->Register(_commands);
    _screenFades->Register(_commands);
    _guarded->Register(_commands);
    _effectSprites->Register(_commands);
    _guardMarks->Register(_commands);
    _slotHits->Register(_commands);
    _drawOrder->Register(_commands);
    _actorSwings->Register(_commands);
    _stepOuts->Register(_commands);
    _largeFlash->Register(_commands);
    _effectRunners->Register(_commands);
    _cueRepeats->Register(_commands);
    _actorEffects->Register(_commands);
    _animationSprites->Register(_commands);
    _afterImages->Register(_commands);
    _targetRecoil->Register(_commands);
    _sideReactions->Register(_commands);
    _paletteCycles->Register(_commands);
    _paletteRestores->Register(_commands);
    _slotDisplays->Register(_commands);
    _largeEffects->Register(_commands);
    _effectAnimations->Register(_commands);
    _markerSprites->Register(_commands);
    _unitLeaps->Register(_commands);
    _screenJolts->Register(_commands);
    _screenCaptures->Register(_commands);
    _camera->Register(_commands);
    _volleys->Register(_commands);
    _actorCues->Register(_commands);
    _captureLayers->Register(_commands);
    _orbits->Register(_commands);
    _memberPlacements->Register(_commands);
    _throws->Register(_commands);
    _targetSweeps->Register(_commands);
    _unitScatters->Register(_commands);
    _strikeSprites->Register(_commands);
    _cachedEffects->Register(_commands);
    _projectiles->Register(_commands);
    _arcFlights->Register(_commands);
    _targetMoves->Register(_commands);
    _actorWalks->Register(_commands);
    _groupMoves->Register(_commands);
    _modelDisplays->Register(_commands);
    _overlayModels->Register(_commands);
    _sideEffects->Register(_commands);
    _spriteFades->Register(_commands);
    _targetJitters->Register(_commands);
    _reactionCues->Register(_commands);
    _trailImages->Register(_commands);
    _slotBursts->Register(_commands);
    _arcShots->Register(_commands);
    _effectArcShots->Register(_commands);
    _throwShots->Register(_commands);
    _shotTrails->Register(_commands);
    _blinkStrikes->Register(_commands);
    _dashAttacks->Register(_commands);
    _orbitSequences->Register(_commands);
    _multiHits->Register(_commands);
    _effectStreams->Register(_commands);
    _targetSequences->Register(_commands);
    _cueTimelines->Register(_commands);
    _effectBursts->Register(_commands);
    _actorApproaches->Register(_commands);
    _spinRoutes->Register(_commands);
    _kindMarkers->Register(_commands);
    _modelSwaps->Register(_commands);
    _actorShadows->Register(_commands);
    _effectSlotAnims->Register(_commands);
    _spriteSweeps->Register(_commands);
    _singleUnitEffects->Register(_commands);
    _unitIcons->Register(_commands);
    _modelScaling->Register(_commands);
    _circling->Register(_commands);
    _pullThrows->Register(_commands);
    _figureHops->Register(_commands);
    _characterDoubles->Register(_commands);
    _spriteStreams->Register(_commands);
    _memberSequences->Register(_commands);
    _effectModels->Register(_commands);
    _numberedHits->Register(_commands);
    _orbitLoops->Register(_commands);
    _slotAnimations->Register(_commands);
    _actorSprites->Register(_commands);
    // The stage gets a plain pointer, while _screenEffects keeps the ownership. It is set only
    // here, so command group constructors cannot count on reaching the screen effects through the
    // stage.
    _stage._screenEffects = _screenEffects.get();
}

// Defined in this file because unique_ptr needs the complete types to delete the command groups,
// and the includes above supply them.
SceneScriptPlayer::~SceneScriptPlayer() = default;

// Puts the pair's two sounds into the first free place. The pair's value must lie in 0 to 6, the
// rows of kSoundPairs; value 0, for example, stores 69 as the first sound and 61 as the second. A
// pair added twice takes two places, and one that finds no free place is dropped silently.
void SceneScriptPlayer::AddSoundPair(SoundPair pair) {
    const auto& sounds = kSoundPairs[static_cast<std::size_t>(pair)];
    for (std::size_t slot = 0; slot < _soundPairFirst.size(); ++slot) {
        // A negative first sound marks a free place, so the two arrays must be filled and emptied
        // together.
        if (_soundPairFirst[slot] < 0) {
            _soundPairFirst[slot] = sounds[0];
            _soundPairSecond[slot] = sounds[1];
            return;
        }
    }
}

// Marks every place free with -1. It has to run before the first AddSoundPair, which Initialize
// sees to, and End runs it again so that no pair carries over into the next list of scenes.
void SceneScriptPlayer::ResetSoundPairs() {
    _soundPairFirst.fill(-1);
    _soundPairSecond.fill(-1);
}

// Readies the player for a battle: sounds, models and script tables first, then the stage and the
// party, then the state left by earlier scenes is reset. It does not touch _active or the list of
// participants; SetParticipants sets those.
void SceneScriptPlayer::Initialize() {
    ResetSoundPairs();
    for (const int sound : kPreloadedSounds) {
        AudioManager::PreloadSe(AudioManager::MakeSoundName(0, sound));
    }
    // The glow over a unit and the spark where a blow lands serve so many commands that they are read before the
    // first scene, and stay read until the battle lets its models go.
    for (const std::string_view model :
         {SlotAnimationCommands::kFigureGlowModel, SlotAnimationCommands::kHitSparkModel}) {
        // The object serves only to get the model read, and is let go at the end of each pass.
        DisplayObject preloaded;
        if (preloaded.CreateModel(SceneModelPath(model), true)) {
            preloaded.Release();
        }
    }
    // Rows in the first table stand for all tables being loaded, so the scripts are read and
    // checked once for the player's lifetime. Release leaves the tables alone, and a second battle
    // skips this step.
    if (_scriptTables[0].RowCount() == 0) {
        for (std::size_t kind = 0; kind < kSceneScriptTableNames.size(); ++kind) {
            _scriptTables[kind] = LoadScriptTable(kSceneScriptTableNames[kind]);
        }
    }
    _stage.SetUpStage();
    _stage.SetUpParty();
    // Comes after SetUpParty, so that the sprites can be looked up; a place without a sprite gets
    // no entrance.
    for (int k = 0; k < SceneStage::kPartyPlaces; ++k) {
        if (_stage.Sprite(k) != nullptr) {
            StartMemberEntrance(k);
        }
    }
    // Runs after the stage and the party are set up, because it overrides positions, the unit
    // count and visibility for special battles.
    SetUpMemberLayout();
    _state = SceneState::Start;
    _participantIndex = 0;
    _queue.Clear();
    // Lets go of sprite effects, volleys and the aimed shot that an earlier scene may have left,
    // so that the first frame does not go on updating them.
    ReleaseEffects();
    _motion = {};
    _screenFade = {};
    _screenFade2 = {};
    _screenFlash = {};
    _extraFades = {};
    _mapTint = {};
    _transformStep = 0;
    _cutInStarted = false;
    ReleaseCursor();
    // Released before the pointer is reset, in the same order as in Release, so that the object
    // gives up what it holds while it still exists.
    if (_cutInObject) {
        _cutInObject->Release();
        _cutInObject.reset();
    }
    _stage.InitWaveParams();
    _screenEffects->Initialize();
    // Calls the command's handler directly with arguments made here, instead of going through a
    // script. It stands last, after the resets above, so that they do not undo it.
    if (GameState::EventCode21) {
        // The alternative presentation opens with sparkles over the middle of the stage.
        _effectAnimations->ShowEffectAnimation(
            CommandArgs(SceneCommandText(SceneCommand::SetupScene), EffectAnimationCommands::kOpeningEffect));
    }
}

// Adjusts the freshly set up stage to the game state's flags. The three cases are independent and
// can apply together: one parks a fixed place, one parks the last member, and one starts a jitter
// on the first three units.
void SceneScriptPlayer::SetUpMemberLayout() {
    static constexpr engine::Vec2 kOffStage{1920, 1080};
    constexpr std::size_t kParkedPlace = 5;
    constexpr int kTrembling = 3;
    // Moves both the current and the base position off the stage, so that the two agree; with only
    // the current one moved, code that reads the base position would still find the place on the
    // stage.
    auto park = [this](std::size_t place) {
        _stage._slotPositions[place] = kOffStage;
        _stage._slotBasePositions[place] = glm::ivec2(kOffStage);
    };
    if (GameState::SkipCaption) {
        // The repeat of the challenge counts as many members as stood on the field then.
        if (GameState::EventBattleCode == SceneStage::kRepeatedChallengeBattle) {
            _stage._unitCount = GameState::SceneValueB;
        }
        park(kParkedPlace);
        _stage._unitsVisible = true;
    }
    // The index of the last member: 3 for a party of four, and -1 for an empty one, which the
    // range test below rejects before the index is cast.
    const int last = GameMain::Progress()._memberCount - 1;
    if ((GameState::EntryDelayOffA || GameState::EntryDelayOffB) && GameState::GuestVisible && last >= 0 &&
        last < SceneStage::kSideSlots) {
        park(static_cast<std::size_t>(last));
    }
    if (GameState::EventCode28) {
        // The escorted line trembles where it stands.
        for (std::size_t i = 0; i < kTrembling; ++i) {
            const BattleUnit* unit = _stage.Unit(static_cast<int>(i));
            // The first three slots may include one with no unit or with a vacant one, and those
            // are passed over.
            if (unit != nullptr && !unit->_isVacant) {
                _stage._memberJitters[i].Start(RandomJitter::kEndless, 0, 0, 1, 1);
            }
        }
    }
}

// Replaces the list and rewinds to its first scene. The unit sprites are cleared first, so that
// none of the former scenes' passes run on into the new list. With active false the list is only
// stored, and Update goes on drawing the stage without stepping any scene.
void SceneScriptPlayer::SetParticipants(std::vector<std::shared_ptr<SceneRequest>> participants, bool active) {
    _unitSpritePass.ClearAll();
    _endedParticipants.clear();
    _participants = std::move(participants);
    _participantIndex = 0;
    _state = SceneState::Start;
    _active = active;
}

bool SceneScriptPlayer::UpdateGuestEntrance() {
    return _stage.UpdateGuestEntrance();
}

bool SceneScriptPlayer::UpdateEntrance() {
    return _stage.UpdateEntrance();
}

bool SceneScriptPlayer::UpdateBattleResults() {
    return _stage.UpdateBattleResults(static_cast<int>(GameState::BattleOutcome));
}

// Runs one frame and draws the stage exactly once, whichever way it returns. The result is 1 only
// on the frame in which the list is found finished; End clears _active there, so the following
// calls return 0 until SetParticipants activates a new list.
int SceneScriptPlayer::Update() {
    // Motion, unit sprites and screen effects advance before the test of _active, so they keep
    // moving between scenes too.
    _stage.StepMotion();
    _unitSpritePass.StepAll();
    _screenEffects->Update();
    if (!_active) {
        DrawStage();
        return 0;
    }
    // Also true at once for an active but empty list, which then ends on its first frame.
    if (_participantIndex >= static_cast<int>(_participants.size())) {
        End();
        // Started before the draw, because DrawStage updates and draws _closingSparkles; the
        // sparkles therefore show on this same frame.
        StartClosingSparkles();
        DrawStage();
        return 1;
    }
    // Steps the event at least once, and again within the same frame for as long as a step leaves
    // _stepAgain set. The flag is cleared before each step, so every repeat has to be asked for
    // anew. The other two conditions stop the loop when a step ends the list: with two
    // participants, moving the index from 1 to 2 leaves the loop, and the next Update finishes.
    do {
        _stepAgain = false;
        StepEvent();
    } while (_stepAgain && _active && _participantIndex < static_cast<int>(_participants.size()));
    DrawStage();
    return 0;
}

SceneScriptTable SceneScriptPlayer::LoadScriptTable(std::string_view name) {
    // The name goes along with the text to the parser and to the check. Both run before the table
    // is returned, so if either throws, the caller's table keeps its former content.
    SceneScriptTable table = SceneScriptTable::Parse(ReadTextResource(name), name);
    table.CheckScripts(name);
    return table;
}

// Closes the list of scenes and leaves the player idle, ready for SetParticipants. The
// participants themselves stay in their list until they are replaced or Release clears them. The
// result is always 1.
int SceneScriptPlayer::End() {
    constexpr int kKeptEndCodeMode = 6;
    constexpr int kShownEndCode = 13;
    // In mode 6 the end code set earlier is kept; every other mode overwrites it with 13.
    if (GameState::ModeCode != kKeptEndCodeMode) {
        _endCode = kShownEndCode;
    }
    ResetSoundPairs();
    _participantIndex = 0;
    _active = false;
    // The stage must not go on pointing at a request whose scene is over. Tests such as
    // ParticipantHasTag ask HasCurrent first for this reason.
    _stage.SetCurrent(nullptr);
    return 1;
}

// Puts one sparkle on each party slot that has a sprite, then moves the preset's script on. It
// does so only in battle 217, with the preset active and the outcome decided; in all other cases
// nothing happens.
void SceneScriptPlayer::StartClosingSparkles() {
    constexpr int kChallengeRepeat = 217;
    constexpr std::string_view kSparkleModel = "models/effects/sparkles.mdl";
    constexpr int kSparkleQueue = 5000;
    constexpr float kSparkleScale = 2.0F;
    if (GameState::EventBattleCode != kChallengeRepeat || !GameState::PresetActive ||
        GameState::BattleOutcome == BattleResult::Undecided) {
        return;
    }
    for (int slot = 0; slot < SceneStage::kSideSlots; ++slot) {
        if (_stage._characterSprites[static_cast<std::size_t>(slot)]) {
            const engine::Vec2 place = _stage._slotPositions[static_cast<std::size_t>(slot)];
            // Animation 0 from frame 0 without looping, so each sparkle plays through once and is
            // then dropped by the list itself.
            _closingSparkles.Spawn(kSparkleModel, kSparkleQueue, 0, 0, false, place.x, place.y, kSparkleScale,
                                   kSparkleScale);
        }
    }
    // Called once after the loop, even when no slot had a sprite, so the preset's progress does
    // not depend on a sparkle being shown.
    GameMain::Preset().GoToScriptStateC();
}

void SceneScriptPlayer::ReleaseCursor() {
    // The graphic is released while the sprite still exists; the assignment below then resets the
    // whole cursor. A second call finds no sprite and does nothing more, so Initialize and Release
    // can both call this freely.
    if (_cursor.sprite) {
        _cursor.sprite->ReleaseGraphic();
    }
    _cursor = {};
}

void SceneScriptPlayer::Release() {
    // The figures' frame meshes go with the battle; whatever the field still shows builds its own again.
    CharacterSprite::ReleaseAll();
    // Takes down what this player owns before the shared caches further down are emptied. The
    // script tables are kept for the next battle.
    ReleaseEffects();
    ReleaseCursor();
    if (_cutInObject) {
        _cutInObject->Release();
        _cutInObject.reset();
    }
    // Both lists are cut short here; models still playing are released without waiting for their
    // animations.
    _oneShotModels.Clear();
    _closingSparkles.Clear();
    _specialEffect.StopAll();
    _screenEffects->Release();
    _unitSpritePass.ClearAll();
    _queue.Clear();
    // Windows that no scene showed go with the battle.
    for (MessageBoxWindow& window : _messageQueue) {
        // Each window is destroyed explicitly before the queue drops it.
        window.Destroy();
    }
    _messageQueue.clear();
    _stage.Release();
    // These caches are static and shared, so they are emptied only after the player's own effects,
    // models and stage have been let go.
    MapModel::ReleaseShared();
    TextStyleTables::ReleaseCaches();
    NumberPopup::Clear();
    WordPopup::Clear();
    DisplayObject::ReleaseModelCache();
    // A shake or a pan that the battle cut short would leave the field's view displaced.
    if (const engine::CameraHandle camera = engine::Camera::Main()) {
        camera->GetSceneObject()->SetPosition(ScreenManager::MainCameraPosition);
    }
    // Nor may a scene that held the battle still keep the next one from hearing the player.
    GamePreset::InputLocked = false;
    // Drops the player's shared ownership of the requests; one that is held elsewhere lives on.
    _participants.clear();
    _endedParticipants.clear();
    _active = false;
}

// Gives a command one of the extra fades to change. The reference points into the player's own
// array, which DrawStage updates each frame, so a change shows at the next draw. An index outside
// the array is reported as a script error instead of reading past the end.
ColorFade& SceneScriptPlayer::ExtraFade(int index) {
    if (index < 0 || index >= static_cast<int>(_extraFades.size())) {
        throw ScriptError("there is no screen fade " + std::to_string(index));
    }
    return _extraFades[static_cast<std::size_t>(index)];
}

// Advances the effects that are present and skips empty places. It removes none of them, so an
// effect stays until its pointer is reset, as ReleaseEffects does for all.
void SceneScriptPlayer::UpdateSpriteEffects() {
    for (const auto& effect : _spriteEffects) {
        if (effect) {
            effect->Update();
        }
    }
    if (_landingVolley) {
        _landingVolley->Update();
    }
    if (_volley) {
        _volley->Update();
    }
    if (_aimedShot) {
        _aimedShot->Update();
    }
}

void SceneScriptPlayer::QueueNumberCommand(int frames) {
    _captureLayers->QueueNumberCommand(frames);
}

void SceneScriptPlayer::ResetScreenOffset() {
    GamePreset::ScreenOffset = {0, 0};
}

// Destroys exactly the effects that UpdateSpriteEffects steps. A new kind of effect pointer has to
// be added in both places, or it would outlive the battle that started it.
void SceneScriptPlayer::ReleaseEffects() {
    for (auto& effect : _spriteEffects) {
        effect.reset();
    }
    _landingVolley.reset();
    _volley.reset();
    _aimedShot.reset();
}

// Draws the layers that go over the figures. Several calls here also advance what they draw, among
// them UpdateAll and UpdateSpriteEffects, so this must run once a frame: a second call would make
// the one-shot models play at double speed.
void SceneScriptPlayer::DrawOverlays() {
    _paletteRestores->DrawFocusSprite();
    _trailImages->Draw();
    _effectSlotAnims->DrawGroundMask();
    DrawCutIn();
    _afterImages->DrawAfterImages();
    _oneShotModels.UpdateAll();
    _closingSparkles.UpdateAll();
    _actorEffects->DrawWarp();
    _stage.UpdateEffectGrid();
    _screenEffects->Draw();
    UpdateSpriteEffects();
    _stage.DrawScreenTint();
}

// Tells whether a fade or a hit flash is up this frame. _screenFlash does not count. The answer
// depends on _hitFlash, so it must be asked before DrawStage takes the flash out.
bool SceneScriptPlayer::CoversStage() const {
    return _screenFade.IsShown() || _screenFade2.IsShown() || _hitFlash.has_value() ||
           std::ranges::any_of(_extraFades, [](const ColorFade& fade) { return fade.IsShown(); });
}

// Draws the frame from the stage up to the popups, and advances the fades, messages and popups on
// the way. Update calls it once on each of its paths, also with no scene active, so these go on
// running between scenes.
void SceneScriptPlayer::DrawStage() {
    UpdateMapTint();
    // The flashes over the targets end together while they play: the state that shows them, and the frame that
    // leaves it for the shades.
    _stage.Draw(_state != SceneState::WaitPreMarkers && _state != SceneState::Script,
                _state == SceneState::TargetEffects || _state == SceneState::ShadeEffects);
    // The cursor and the special effect belong with the figures, and wait with them until the party is shown.
    if (_stage._unitsVisible) {
        DrawCursor();
        for (int slot = 0; slot < TwoSlotState::kSlots; ++slot) {
            _specialEffect.UpdateAndDraw(slot);
        }
    }
    DrawOverlays();
    // Asked before the fades are updated below, so it goes by the fades as the scene step left
    // them.
    if (CoversStage()) {
        SceneStage::LowerMapModels(GameMain::Preset().Background());
    }
    _screenFade.Update(kMainFadeQueue);
    _screenFade2.Update(kSecondFadeQueue);
    _screenFlash.Update();
    for (std::size_t i = 0; i < _extraFades.size(); ++i) {
        // Each fade has its own queue at the same index, so kExtraFadeQueues needs an entry for
        // every extra fade.
        _extraFades[i].Update(kExtraFadeQueues[i]);
    }
    // Takes the flash and leaves the member empty in one step, so a hit flash fills the screen for
    // a single frame unless it is set again. It shares the main fade's queue.
    if (const std::optional<engine::Color32> flash = std::exchange(_hitFlash, std::nullopt)) {
        ScreenManager::FillScreenColor(kMainFadeQueue, *flash);
    }
    StepMessageQueue();
    // The popups are static and not owned by the player. They are updated before they are drawn,
    // so the picture shows this frame's state.
    NumberPopup::Update();
    NumberPopup::Draw();
    WordPopup::Update();
    WordPopup::Draw();
    _stage.DrawBackdrop();
}

}  // namespace ember
