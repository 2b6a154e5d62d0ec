// The staged sequences that no script shows: changes of form, the challenger's final form, the dims of a lost fight
// and the words of a round's first move.

#include <algorithm>
#include <array>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "field/tilemap/tile_map.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/virtual_screen.h"
#include "script/scene/effects/screen_effect_player.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"
#include "text/sources/message_table.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

constexpr int kFlashSound = 181;
constexpr int kSequenceFlashFrames = 16;
// The flashes differ only in their starting alpha: 196 leaves the stage faintly visible, while the
// cut-in's 255 covers it fully. Both fade to alpha 0 and stay white, so no tint shows on the way.
constexpr engine::Color32 kSequenceFlashFrom{255, 255, 255, 196};
constexpr engine::Color32 kCutInFlashFrom{255, 255, 255, 255};
constexpr engine::Color32 kFlashTo{255, 255, 255, 0};
// Names for the last argument of the screen fade, which chooses its colour.
constexpr bool kWhite = true;
constexpr bool kBlack = false;

/// The change of form: its last model, and the animation that the old one plays before it gives way.
constexpr int kLastFormModel = 311;
constexpr int kBreakAnimation = 2;
constexpr int kBreakSound = 38;
/// Pauses of the change, counted on the script line.
constexpr int kFirstPauseLines = 8;
constexpr int kSecondPauseLines = 20;

/// The challenger's final form.
constexpr int kCutInFrames = 500;
// Has to lie within kCutInFrames, since the event on this frame is what ends the sequence.
constexpr int kCutInEndFrame = 413;
constexpr std::string_view kCutInModel = "models/effects/cut_in.mdl";
constexpr int kCutInQueue = 2651;
constexpr int kCutInStartFrame = 120;
/// The lamps of the battle map that the final form puts out and lights again.
constexpr std::string_view kMapObjectA = "stage_lamps";
constexpr std::string_view kMapObjectB = "stage_dark";
constexpr int kDarkenSound = 43;
/// The light that rises where the party vanishes.
constexpr std::string_view kVanishModel = "models/effects/vanish.mdl";
constexpr int kVanishQueue = 2651;
constexpr float kEffectScale = 2.25F;
constexpr int kMapDarkenLength = 20;
constexpr int kMapRestoreLength = 36;

/// A leader's change of form.
constexpr int kTransformModel = 295;
// Longer than the last event of the sequence, at frame 177, so the new form has time to be seen.
constexpr int kFlashSequenceFrames = 360;
constexpr int kDissolveFrames = 128;
constexpr int kDissolveSound = 234;
constexpr int kChangeSound = 154;

/// The dims of a lost fight, and the caption window that a round's first words use.
constexpr int kDimLength = 18;
constexpr int kCaptionX = 145;
constexpr int kCaptionY = 5;
/// The challenge's last fall.
constexpr int kChallengeEndScript = 212;
constexpr int kFallMusicFadeMs = 1500;

/// The words of who moves first in a round, by the closing kind, with the sound of their side.
struct Closing {
    // Compared with GameState::ClosingKind; a kind without an entry in the table shows no words
    // and plays no sound.
    int kind;
    // Number of the text within the battle lines of the message table.
    int line;
    int sound;
};
constexpr std::array<Closing, 2> kClosings{{{1, 46, 5}, {2, 47, 2}}};

void PlaySceneSound(int category, int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(category, number));
}

// Does nothing while the preset has no background. The value is set on the current map, so it must
// be set again after a background is loaded.
void SetBattleMapObject(std::string_view name, bool shown) {
    if (TileMap* map = GameMain::Preset().Background()) {
        map->SetObjectValueByName(name, shown);
    }
}

}  // namespace

// ---- The change of form between flashes.

void SceneScriptPlayer::BeginTransformation() {
    _state = SceneState::Transformation;
    _transformStep = 1;
}

// Runs at most one step per call. A step that has to wait leaves next false and is tried again on
// the following call; steps that start a fade advance at once, and the step after them waits for
// it.
void SceneScriptPlayer::UpdateTransformation() {
    auto flash = [this] {
        _screenFade.InitFrom(255, 8, kWhite);
        PlaySceneSound(2, kFlashSound);
        return true;
    };
    // Counts calls in _stage._line and leaves it at 0 for the next pause. From 0 with a limit of
    // 8, eight calls count up to 8 and the ninth wraps to 0 and reports the end, so a pause takes
    // one call more than its limit.
    auto pause = [this](int lines) {
        _stage._line = _stage._line + 1 > lines ? 0 : _stage._line + 1;
        return _stage._line == 0;
    };
    bool next = false;
    switch (_transformStep) {
        case 1:
            next = true;
            break;
        case 2:
        case 7:
            next = flash();
            break;
        case 4:
        case 9:
            _screenFade.InitTo(255, 20, kWhite);
            next = true;
            break;
        // The waiting steps share one test, since each follows a step that has just started a
        // fade.
        case 3:
        case 5:
        case 8:
        case 10:
        case 14:
        case 18:
            next = _screenFade.IsDone();
            break;
        case 6:
            next = pause(kFirstPauseLines);
            break;
        case 11:
            next = BreakFirstForm();
            break;
        case 12:
            next = ShowLastForm();
            break;
        case 13:
            _screenFade.InitFrom(255, 12, kBlack);
            next = true;
            // The preset is looked up only after step 14 has seen the black fade finish, and step
            // 17 starts the opposite fade after a pause.
            break;
        case 15:
            GameMain::Preset().LookupPresetByName();
            next = true;
            break;
        case 16:
            next = pause(kSecondPauseLines);
            break;
        case 17:
            _screenFade.InitTo(255, 12, kBlack);
            next = true;
            break;
        // Returns without the increment below, so the step stays 0, which has no case and leaves
        // further calls idle.
        case 19:
            _state = SceneState::EndEvent;
            _transformStep = 0;
            return;
        default:
            return;
    }
    if (next) {
        ++_transformStep;
    }
}

// Lets the current animation finish before it starts the breaking one. Returns false until then.
// With no model there is nothing to wait for, and the sound still plays.
bool SceneScriptPlayer::BreakFirstForm() {
    MapModel* first = _stage.Model(SceneStage::kSideSlots);
    if (first != nullptr && !first->IsAnimationDone()) {
        return false;
    }
    if (first != nullptr) {
        first->PlayAnimation(kBreakAnimation);
    }
    PlaySceneSound(0, kBreakSound);
    return true;
}

// Waits for the animation that BreakFirstForm started, so it must come after it. Returns false
// while that runs.
bool SceneScriptPlayer::ShowLastForm() {
    MapModel* first = _stage.Model(SceneStage::kSideSlots);
    if (first != nullptr && !first->IsAnimationDone()) {
        return false;
    }
    // The new form is set up completely before the old one is released.
    auto model = std::make_unique<MapModel>();
    model->Load(kLastFormModel);
    const glm::ivec2 home = _stage._slotBasePositions[SceneStage::kSideSlots];
    model->SetPositionOffset(home.x, home.y);
    model->SetRenderQueue(stage_queues::kModel);
    model->SetLoop(true);
    model->PlayAnimation(0);
    if (first != nullptr) {
        first->Release();
    }
    // The assignment destroys the old model, so first must not be used from here on.
    _stage._slotModels[0] = std::move(model);
    // Cuts off whatever is left of the breaking sound.
    AudioManager::StopAllSe();
    return true;
}

// ---- The challenger's final form.

void SceneScriptPlayer::StartSpecialSequence() {
    // Further calls do nothing while the sequence runs; the event at frame 413 clears the flag and
    // allows another start.
    if (_cutInStarted) {
        return;
    }
    _cutInStarted = true;
    TweenStep& step = StartTimeline(kCutInFrames);
    for (const int frame : {12, 35, 51}) {
        step.AddFrameEvent(frame, [this] {
            _screenFlash.Start(kSequenceFlashFrames, kCutInFlashFrom, kFlashTo);
            PlaySceneSound(2, kFlashSound);
        });
    }
    // The black fade takes 18 frames from 73, so it is over by 91 and the map can be changed at 93
    // unseen. The opposite fade starts at 97 and ends near 117, before the cut-in model appears at
    // 123.
    step.AddFrameEvent(73, [this] { _screenFade.InitFrom(255, 18, kBlack); });
    step.AddFrameEvent(93, [] {
        // Comes before the two object changes because they act on the map that is the background
        // at that moment.
        GameMain::Preset().LoadDefaultBackground();
        SetBattleMapObject(kMapObjectA, false);
        SetBattleMapObject(kMapObjectB, true);
        PlaySceneSound(0, kDarkenSound);
    });
    step.AddFrameEvent(95, [this] { _mapTint.StartDarkenKeepingBlue(kMapDarkenLength); });
    step.AddFrameEvent(97, [this] { _screenFade.InitTo(255, 20, kBlack); });
    step.AddFrameEvent(123, [this] {
        if (_cutInObject) {
            _cutInObject->Release();
        }
        _cutInObject = std::make_unique<DisplayObject>();
        // On failure the object is dropped, so DrawCutIn finds nothing to draw and the rest of the
        // sequence goes on without it.
        if (!_cutInObject->CreateModel(kCutInModel)) {
            _cutInObject.reset();
            return;
        }
        _cutInObject->SetPosition(kScreenCentreX, kScreenCentreY);
        _cutInObject->SetRenderQueue(kCutInQueue);
        _cutInObject->SetLoop(false);
        // The animation is entered at frame 120, skipping its beginning, and without a loop so
        // that DrawCutIn can tell when it is over.
        _cutInObject->SetFrame(kCutInStartFrame);
    });
    step.AddFrameEvent(257, [] { SetBattleMapObject(kMapObjectB, false); });
    step.AddFrameEvent(373, [this] {
        _mapTint.StartRestore(kMapRestoreLength);
        SetBattleMapObject(kMapObjectA, true);
    });
    // Hands over to the event's end and undoes what the stage still carries. The cut-in model
    // isn't touched here: it goes when its own animation is done.
    step.AddFrameEvent(kCutInEndFrame, [this] {
        _cutInStarted = false;
        _state = SceneState::EndEvent;
        _stage.RestoreSpritePalettes();
        _stage.ReleaseStatusMarks();
    });
}

void SceneScriptPlayer::DrawCutIn() {
    if (!_cutInObject) {
        return;
    }
    // Updated, drawn and only then tested, so the last frame of the animation still reaches the
    // screen before the object is released.
    _cutInObject->Update();
    _cutInObject->Draw();
    if (_cutInObject->IsAnimationDone()) {
        _cutInObject->Release();
        _cutInObject.reset();
    }
}

// Once the tint is no longer active the map isn't touched, so it keeps the last colour set here.
void SceneScriptPlayer::UpdateMapTint() {
    if (!_mapTint.IsActive()) {
        return;
    }
    const engine::Color tint = _mapTint.Update();
    SceneStage::LowerMapModels(GameMain::Preset().Background());
    if (TileMap* map = GameMain::Preset().Background()) {
        map->SetColour(tint);
    }
}

// ---- A leader's change of form.

void SceneScriptPlayer::StartEventSequence(int slot, int model, int motion) {
    // Tested before the flags below, so this one form shows its change in whatever battle it
    // occurs; slot, model and motion aren't needed for it.
    if (model == kTransformModel) {
        PlayTransformSequence();
        return;
    }
    // Only the pair battle and the battles that ask for it show the change; elsewhere the new form simply stands where
    // the old one fell.
    if (GameState::AltSequenceFlag || GameState::EventCode21 || GameState::ModelSceneFlag) {
        PlayFlashSequence(slot, model, motion);
    }
}

void SceneScriptPlayer::FlashSequenceModels() {
    _screenFlash.Start(kSequenceFlashFrames, kSequenceFlashFrom, kFlashTo);
    PlaySceneSound(2, kFlashSound);
}

// The flashes last 16 frames each, so they run over frames 12 to 28 and 35 to 51, and the new
// model is requested at 57, after both. The slot counts from 0 on the foes' side, which is why
// kSideSlots is added.
void SceneScriptPlayer::PlayFlashSequence(int slot, int model, int motion) {
    TweenStep& step = StartTimeline(kFlashSequenceFrames);
    step.AddFrameEvent(12, [this] { FlashSequenceModels(); });
    step.AddFrameEvent(35, [this] { FlashSequenceModels(); });
    step.AddFrameEvent(57, [this, slot, model, motion] {
        // Looked up when the event fires, so a model removed since the start is skipped.
        if (MapModel* changing = _stage.Model(SceneStage::kSideSlots + slot)) {
            changing->RequestLoad(model, motion);
        }
    });
    step.AddFrameEvent(147, [] { PlaySceneSound(0, kChangeSound); });
    // The change sound is stopped first so that it doesn't run into the dissolve.
    step.AddFrameEvent(177, [] {
        AudioManager::StopAllSe();
        PlaySceneSound(0, kDissolveSound);
    });
}

// Builds three steps on the stage's timer: wait for the animation to finish, flash during one more
// stretch of its length, then dissolve into the new form.
void SceneScriptPlayer::PlayTransformSequence() {
    MapModel* first = _stage.Model(SceneStage::kSideSlots);
    const int end = first != nullptr ? first->GetEndFrame() : 0;
    const int current = first != nullptr ? first->GetFrame() : 0;
    Tween& timer = _stage._tween;
    timer.Clear();
    timer = Tween(0, 0);
    TweenStep toStart(0, 0);
    // The rest of the current pass: an end frame of 100 with the model at 70 waits 30 frames. The
    // maximum keeps the length from going negative if the model is past its end, and with no model
    // it is 0.
    toStart.SetWait(std::max(end - current, 0));
    toStart.AddFrameEvent(std::max(end - current, 0), [this] {
        if (MapModel* model = _stage.Model(SceneStage::kSideSlots)) {
            model->SetFrame(0);
        }
    });
    timer.AddStep(std::move(toStart));
    TweenStep flashes(0, 0);
    flashes.SetWait(end);
    flashes.AddFrameEvent(12, [this] { FlashSequenceModels(); });
    flashes.AddFrameEvent(35, [this] { FlashSequenceModels(); });
    timer.AddStep(std::move(flashes));
    TweenStep glow(0, 0);
    glow.SetWait(kDissolveFrames);
    glow.AddFrameEvent(1, [this] {
        MapModel* model = _stage.Model(SceneStage::kSideSlots);
        if (model != nullptr) {
            model->SetFrame(0);
        }
        // Switched on only for the dissolve; the event on the step's last frame switches it off
        // again, even when the model is gone.
        _screenEffects->_active = true;
        _screenEffects->StartDissolveOut(0);
    });
    glow.AddFrameEvent(10, [] { PlaySceneSound(0, kDissolveSound); });
    glow.AddFrameEvent(kDissolveFrames, [this] {
        if (MapModel* model = _stage.Model(SceneStage::kSideSlots)) {
            // Frame and position are read before the load and put back after it, so the new form
            // takes over exactly where the old one stood in place and in time.
            const int frame = model->GetFrame();
            const engine::Vec2 position = model->GetPosition();
            model->Load(kTransformModel);
            model->SetPosition(position.x, position.y);
            model->SetLoop(true);
            model->SetFrame(frame);
            model->SetRenderQueue(stage_queues::kModel);
        }
        _screenEffects->_active = false;
    });
    timer.AddStep(std::move(glow));
}

// ---- The party vanishing at the end of a battle.

void SceneScriptPlayer::PlayVanishSequence(int index) {
    InstallVanishTrack(index, false);
}

void SceneScriptPlayer::PlayVanishSequenceWithFlash(int index) {
    InstallVanishTrack(index, true);
}

// Lays the whole ending on one track of the given foe: the optional flash, the end of the running
// animation, the rising light, the still pose, the two wipes and the members' fades. The stage
// sees nothing of it until the last line installs the track.
void SceneScriptPlayer::InstallVanishTrack(int index, bool flash) {
    constexpr int kFlashLength = 15;
    constexpr int kLightsFrames = 90;
    constexpr int kMusicFadeMs = 5500;
    constexpr int kVanishSound = 33;
    constexpr int kOverlayFrame = 84;
    constexpr int kStillAnimation = 4;
    constexpr int kMemberFadeFrames = 30;
    constexpr int kFadingMembers = 5;
    constexpr int kFadeSteps = 154;
    constexpr int kWipeLength = 36;
    // The battle map darkens as the light rises; after the white flash it has already gone dark, and faster.
    constexpr int kMapDarkenSlow = 30;
    constexpr int kMapDarkenFast = 10;
    const int slot = SceneStage::CheckedSlot(SceneStage::kSideSlots + index);
    const engine::Vec2 at = _stage._slotPositions[static_cast<std::size_t>(slot)];
    // The frame count runs from the start of the sequence.
    _stage._frameCounter = 0;
    Tween track(at.x, at.y);
    // Each step stands at the same point, so the track serves purely as a clock; the returned
    // reference is there to hang events on.
    auto wait = [&track, at](int frames) -> TweenStep& {
        TweenStep step(at.x, at.y);
        step.SetWait(frames);
        return track.AddStep(std::move(step));
    };
    if (flash) {
        TweenStep& lights = wait(kLightsFrames);
        // The white fade needs 15 frames, so the background is changed at 16, when it is complete.
        // The map then darkens over 10 frames from 17 and is dark at 27, just as the opposite fade
        // begins.
        lights.AddFrameEvent(1, [this] { _screenFade.InitFrom(255, kFlashLength, kWhite); });
        lights.AddFrameEvent(16, [] { GameMain::Preset().LoadDefaultBackground(); });
        lights.AddFrameEvent(17, [this] {
            SetBattleMapObject(kMapObjectA, true);
            SetBattleMapObject(kMapObjectB, false);
            _mapTint.StartDarken(kMapDarkenFast);
        });
        lights.AddFrameEvent(27, [this] { _screenFade.InitTo(255, kFlashLength, kWhite); });
    }
    const MapModel* first = _stage.Model(SceneStage::kSideSlots);
    // Measured while the track is built: an end frame of 100 with the model at 40 gives 61 frames.
    // Without a model a single frame is waited.
    wait(first != nullptr ? first->GetEndFrame() - first->GetFrame() + 1 : 1);
    TweenStep& rise = wait(180);
    // The background is loaded before its objects are set, because a value set earlier would have
    // gone to the previous map.
    rise.AddFrameEvent(1, [this] {
        AudioManager::FadeOutBgm(kMusicFadeMs);
        PlaySceneSound(0, kVanishSound);
        GameMain::Preset().LoadDefaultBackground();
        SetBattleMapObject(kMapObjectA, false);
        SetBattleMapObject(kMapObjectB, true);
        _oneShotModels.Spawn(kVanishModel, kVanishQueue, 0, kOverlayFrame, false, kScreenCentreX, kScreenCentreY,
                             kEffectScale, kEffectScale);
    });
    if (!flash) {
        rise.AddFrameEvent(2, [this] { _mapTint.StartDarken(kMapDarkenSlow); });
    }
    wait(180).AddFrameEvent(1, [this] {
        if (MapModel* model = _stage.Model(SceneStage::kSideSlots)) {
            model->PlayAnimation(kStillAnimation);
        }
    });
    // The light opens over the stage: first the half-clear wipe, then the whole one behind the figures.
    TweenStep& light = wait(40);
    light.AddFrameEvent(1, [this] { _specialEffect.Start(0, kWipeLength); });
    // Follows directly on the first wipe, which fills frames 1 to 36. It runs past the end of this
    // 40-frame step, so its tail overlaps the first member's fade.
    light.AddFrameEvent(37, [this] { _specialEffect.Start(1, kWipeLength); });
    // Each member fades out in its own thirty frames, the first one first.
    TweenStep& fades = wait(kFadeSteps);
    // Five members of 30 frames take 150, with member 1 starting at frame 31 and member 4 at 121;
    // the step's 154 frames leave four to spare. Changing either number means changing kFadeSteps.
    for (int member = 0; member < kFadingMembers; ++member) {
        const int start = kMemberFadeFrames * member + 1;
        // The fade reads its progress from the shared frame count, so the count goes back to 0 at
        // the start of each member. Without this, the second member would carry on from the first
        // one's count. It is added ahead of that frame's palette event for the same reason.
        fades.AddFrameEvent(start, [this] { _stage._frameCounter = 0; });
        for (int frame = start; frame < start + kMemberFadeFrames; ++frame) {
            fades.AddFrameEvent(frame, [this, member] { _stage.ApplyPalette(member, _stage._frameCounter); });
        }
    }
    _stage._modelTweens[static_cast<std::size_t>(index)] = std::move(track);
}

// ---- The dims of a lost fight and the words of a round's first move.

void SceneScriptPlayer::DimStage(int alpha, bool white, int memberQueue, int modelQueue) {
    // The caller's two queues decide where members and models are sorted while the stage is
    // dimmed. They overwrite the previous queues, which aren't saved here, so whoever ends the dim
    // must set them again.
    _screenFade.InitFrom(alpha, kDimLength, white);
    for (auto& sprite : _stage._characterSprites) {
        if (sprite) {
            sprite->SetRenderQueue(memberQueue);
        }
    }
    for (auto& model : _stage._slotModels) {
        if (model) {
            model->SetRenderQueue(modelQueue);
        }
    }
}

void SceneScriptPlayer::PlayClosingTimeline() {
    // A lineup change among the participants shortens the lead-in, not the reading time: the words
    // show from frame 1 to 19 or from 12 to 30, which is 18 frames either way.
    const bool quick = std::ranges::any_of(
        _participants, [](const auto& scene) { return scene && scene->_kind == SceneKind::LineupChange; });
    const int frames = quick ? 19 : 30;
    TweenStep& step = StartTimeline(frames);
    step.AddFrameEvent(quick ? 1 : 12, [] {
        for (const Closing& closing : kClosings) {
            if (closing.kind == GameState::ClosingKind) {
                const std::string text = MessageTable::GetText(MessageCategory::BattleLine, closing.line);
                // The window is sized to the measured text plus 40 pixels, so it fits whichever
                // line is shown.
                WindowPool::ShowListItemPx(SceneStage::kCaptionWindow, kCaptionX, kCaptionY,
                                           ScreenManager::MeasureText(text) + 40, 2, text);
                PlaySceneSound(1, closing.sound);
            }
        }
    });
    // Hides the caption even when no entry matched, and sets the line count back to 0 for the next
    // count that uses it.
    step.AddFrameEvent(frames, [this] {
        WindowPool::HideWindow(SceneStage::kCaptionWindow);
        _stage._line = 0;
    });
}

// Lays out 55 frames of lead-in and 180 of falling, then turns the request into an enemy skill
// with the ending's script. The steps play later; the music fade and the changes to the request
// and state happen at once.
void SceneScriptPlayer::PlayChallengeEnd(SceneRequest& scene) {
    constexpr int kShakeSound = 248;
    constexpr int kRumbleSound = 249;
    TweenStep& first = StartTimeline(55);
    first.AddFrameEvent(55, [this] {
        _stage._modelJitters[0].Start(32, 1, 3, 1, 3);
        PlaySceneSound(0, kShakeSound);
        PlaySceneSound(0, kRumbleSound);
    });
    TweenStep fall(0, 0);
    fall.SetWait(180);
    // The challenger's wide aura rises and grows as it falls. The timeline steps it itself, so the step that the
    // aura's start queues for a script is dropped: no script runs now, and the next one must not find it.
    constexpr int kAuraFirstFrame = 32;
    constexpr int kAuraLastFrame = 165;
    fall.AddFrameEvent(kAuraFirstFrame, [this] {
        Dispatch(std::string(SceneCommandText(SceneCommand::ActorAuraWide)), "");
        _queue.Clear();
    });
    // The first step shares frame 32 with the aura's start and is added after it, since there must
    // be an aura to step. Frames 32 to 165 make 134 steps.
    for (int frame = kAuraFirstFrame; frame <= kAuraLastFrame; ++frame) {
        fall.AddFrameEvent(frame,
                           [this] { Dispatch(std::string(SceneCommandText(SceneCommand::ActorAuraWideStep)), ""); });
    }
    // The model goes out of sight early in the fall, while the aura keeps growing until frame 165.
    fall.AddFrameEvent(48, [this] {
        if (MapModel* model = _stage.Model(SceneStage::kSideSlots)) {
            model->SetVisible(false);
        }
    });
    // Comes after the last aura step, so the overlay is no longer needed when it is released.
    fall.AddFrameEvent(180, [this] {
        if (auto& overlay = _stage._overlays[0]) {
            overlay->Release();
            overlay.reset();
        }
        _stage._frameCounter = 0;
        _state = SceneState::EndEvent;
    });
    // Appended after the lead-in that StartTimeline set up, so its frames count from the end of
    // those 55.
    _stage._tween.AddStep(std::move(fall));
    AudioManager::FadeOutBgm(kFallMusicFadeMs);
    scene._kind = SceneKind::EnemySkill;
    scene._scriptNumber = kChallengeEndScript;
    scene._actorName = scene_tags::kFoes;
    // The state to go on to is set along with the waiting state, and it is the same one that the
    // fall's last event sets.
    _nextState = SceneState::EndEvent;
    _state = SceneState::WaitThenGoOn;
}

}  // namespace ember
