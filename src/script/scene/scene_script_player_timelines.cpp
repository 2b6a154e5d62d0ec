// The built-in scenes that play on the stage's timer: the first enemy darkens or whitens, or flashes and leaves.

#include "field/models/map_model.h"
#include "render/virtual_screen.h"
#include "script/scene/effects/screen_effect_player.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kSilhouetteFrames = 128;
constexpr int kFlashTimelineFrames = 220;
constexpr int kDissolveSound = 234;
constexpr int kFlashSound = 181;
constexpr int kLeaveSound = 183;
constexpr int kFlashFrames = 5;
constexpr engine::Color32 kFlashFrom{255, 255, 255, 128};
constexpr engine::Color32 kFlashTo{255, 255, 255, 0};
/// The first enemy breaks up before it leaves.
constexpr int kBreakUpMotion = 9;

void PlaySceneSound(int category, int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(category, number));
}

}  // namespace

// Replaces whatever ran on the stage's single timer with one wait of that many frames. The tween
// moves nothing and serves as a clock. The step returned is the one the timer holds, so callers
// hang their frame events on it after it was added.
TweenStep& SceneScriptPlayer::StartTimeline(int frames) {
    Tween& timer = _stage._tween;
    timer.Clear();
    timer = Tween(0, 0);
    TweenStep wait(0, 0);
    wait.SetWait(frames);
    return timer.AddStep(std::move(wait));
}

void SceneScriptPlayer::FlashModels() {
    _screenFlash.Start(kFlashFrames, kFlashFrom, kFlashTo);
    PlaySceneSound(2, kFlashSound);
}

// Without a model in the first enemy slot nothing is shown or heard, but the timer still runs its
// 128 frames, so the scene lasts equally long.
void SceneScriptPlayer::PlayEnemyDarken() {
    StartTimeline(kSilhouetteFrames).AddFrameEvent(1, [this] {
        // Model takes a stage slot, and the enemies' slots begin at kSideSlots, so this is the
        // first enemy.
        MapModel* model = _stage.Model(SceneStage::kSideSlots);
        if (model == nullptr) {
            return;
        }
        model->SetVisible(false);
        // The dissolve starts from the animation frame that the model had reached, so that it
        // matches the figure just hidden.
        _screenEffects->StartDissolveIn(model->GetFrame());
        PlaySceneSound(0, kDissolveSound);
    });
}

void SceneScriptPlayer::PlayEnemyWhiten() {
    TweenStep& step = StartTimeline(kSilhouetteFrames);
    step.AddFrameEvent(1, [this] {
        const MapModel* model = _stage.Model(SceneStage::kSideSlots);
        _screenEffects->_active = true;
        // Unlike the darkening, this plays even when there is no model, and then starts from frame
        // 0.
        _screenEffects->StartDissolveOut(model != nullptr ? model->GetFrame() : 0);
        PlaySceneSound(0, kDissolveSound);
    });
    // On the last frame of the wait the model is shown and the effect switched off in one event,
    // so the figure takes over where the effect ends. PlayEnemyDarken has no such event and leaves
    // the model hidden.
    step.AddFrameEvent(kSilhouetteFrames, [this] {
        if (MapModel* model = _stage.Model(SceneStage::kSideSlots)) {
            model->SetVisible(true);
        }
        _screenEffects->_active = false;
    });
}

// Flashes come on frames 12, 44, 52 and 92. The last also starts the shaking, and on frame 108 the
// enemy breaks up and slides away, which leaves 112 of the 220 frames for its exit.
void SceneScriptPlayer::PlayFlashTimeline() {
    TweenStep& step = StartTimeline(kFlashTimelineFrames);
    for (const int frame : {12, 44, 52}) {
        step.AddFrameEvent(frame, [this] { FlashModels(); });
    }
    step.AddFrameEvent(92, [this] {
        _screenFlash.Start(kFlashFrames, kFlashFrom, kFlashTo);
        // The jitter has no end of its own and goes on after this timeline until something else
        // stops or resets it, as SetUpStage does.
        _stage._modelJitters[0].Start(RandomJitter::kEndless, 0, 4, 0, 4);
        PlaySceneSound(2, kFlashSound);
    });
    step.AddFrameEvent(108, [this] {
        PlaySceneSound(2, kLeaveSound);
        if (MapModel* model = _stage.Model(SceneStage::kSideSlots)) {
            model->PlayMotion(kBreakUpMotion);
        }
        _stage.SlideModelOutLeft(0);
    });
}

void SceneScriptPlayer::StartShortWait() {
    constexpr int kShortWaitFrames = 14;
    constexpr int kFaintFlashFrames = 4;
    TweenStep& step = StartTimeline(kShortWaitFrames);
    // A flash of 4 frames that starts on frame 1 is over before the next one starts on frame 6.
    for (const int frame : {1, 6}) {
        step.AddFrameEvent(frame, [this] { _screenFlash.Start(kFaintFlashFrames, kHitFlashColor, kFlashTo); });
    }
}

void SceneScriptPlayer::PlayTitleFadeIn() {
    constexpr int kFadeInFrames = 105;
    constexpr int kWhitenFrames = 30;
    constexpr int kLiftFrames = 15;
    constexpr int kLiftFrame = 91;
    constexpr int kOpaque = 255;
    // The three events follow on from one another: fade 0 gets frames 1 to 30, fade 2 starts on
    // frame 31, and the lift starts on frame 91. Its 15 frames end on frame 105, the last of the
    // wait, so changing one length means moving the others.
    TweenStep& step = StartTimeline(kFadeInFrames);
    step.AddFrameEvent(1, [this] { ExtraFade(0).Start(255, 255, 255, kOpaque, kWhitenFrames); });
    step.AddFrameEvent(kWhitenFrames + 1, [this] { ExtraFade(2).Start(255, 255, 255, kOpaque, kWhitenFrames); });
    step.AddFrameEvent(kLiftFrame, [this] { ExtraFade(2).InitTo(kOpaque, kLiftFrames, false); });
}

// Runs enemy `index` from where it stands now to the corner in 15 frames and holds it there for
// 35. It uses the model's own tween and not the stage timer, so it can run beside a timeline;
// AreModelTweensDone looks at these tweens.
void SceneScriptPlayer::MoveModelToCorner(int index) {
    constexpr engine::Vec2 kCorner{-240, 405};
    constexpr const char* kBurstModel = "models/effects/burst.mdl";
    constexpr int kBurstQueue = 5000;
    constexpr int kBurstSound = 189;
    const auto slot = static_cast<std::size_t>(SceneStage::CheckedSlot(SceneStage::kSideSlots + index));
    const engine::Vec2 from = _stage._slotPositions[slot];
    // _slotPositions counts the slots of both sides, while _modelTweens holds the enemies' alone,
    // hence the subtraction.
    Tween& tween = _stage._modelTweens[slot - SceneStage::kSideSlots];
    tween.Clear();
    tween = Tween(from.x, from.y);
    TweenStep run(from.x, from.y);
    run.SetMove(15, TweenEase::Linear, from, kCorner, {-960, 0}, {-960, 0});
    tween.AddStep(std::move(run));
    TweenStep wait(kCorner.x, kCorner.y);
    wait.SetWait(35);
    // Counted within the wait, so the burst comes about 45 frames after the run began, while the
    // model is already in the corner.
    wait.AddFrameEvent(30, [this] {
        _oneShotModels.Spawn(kBurstModel, kBurstQueue, 0, 0, false, kScreenCentreX, kScreenCentreY, 1, 1);
        PlaySceneSound(2, kBurstSound);
    });
    tween.AddStep(std::move(wait));
}

}  // namespace ember
