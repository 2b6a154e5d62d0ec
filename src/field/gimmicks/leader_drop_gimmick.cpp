/*
 * Begin raises the leader's picture, enters event mode and puts a component on a new effect
 * object. Update then lowers the picture, changes pose and queue by frame count and destroys its
 * own object, which leads to OnDestroy and the return of control.
 */
#include "field/gimmicks/leader_drop_gimmick.h"

#include "core/game_main.h"
#include "core/game_registry.h"
#include "engine/scene/scene_object.h"
#include "field/field_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kFallPixels = 16;
constexpr int kFallSound = 103;
constexpr int kLandingSound = 78;
constexpr int kLastTopMostFrame = 13;
constexpr int kLastGroundFrame = 15;
constexpr int kLastFrame = 24;
constexpr int kGroundQueue = 2650;

}  // namespace

void LeaderDropGimmick::Begin() {
    engine::SceneObjectHandle effect = engine::SceneObject::Create(kMapEffectObject);
    effect->AddComponent<LeaderDropGimmick>();
    GameMain::Field().GetLeader()._drawOffsetY = kStartHeight;
    GameMain::EnterEventMode();
    AudioManager::PlaySe(AudioManager::MakeSoundName(1, kFallSound));
}

void LeaderDropGimmick::Update() {
    CharacterSprite& leader = GameMain::Field().GetLeader();
    // From 256 at 16 a frame the offset reaches 0 on the 16th update, at counter 15. Later updates
    // skip this block, so the landing happens once.
    if (leader._drawOffsetY >= 1) {
        leader._drawOffsetY = std::max(0, leader._drawOffsetY - kFallPixels);
        if (leader._drawOffsetY == 0 && !(leader._poseOverride && leader._pose == kLandingPose)) {
            AudioManager::PlaySe(AudioManager::MakeSoundName(1, kLandingSound));
            leader.SetPose(kLandingPose);
        }
    }
    // Counters 0 to 13 keep the leader topmost, 14 and 15 use the ground queue, 16 to 23 set no
    // queue, and 24 ends the drop.
    if (_counter <= kLastTopMostFrame) {
        leader.SetRenderQueue(CharacterSprite::kTopMostQueue);
    } else if (_counter <= kLastGroundFrame) {
        leader.SetRenderQueue(kGroundQueue);
    } else if (_counter >= kLastFrame) {
        leader.ClearPose();
        engine::Destroy(GetSceneObject());
    }
    ++_counter;
}

void LeaderDropGimmick::OnDestroy() {
    // A script that runs keeps the control it took; a drop that no script asked for must not leave the player
    // without it.
    const GameRegistry& registry = GameRegistry::Get();
    if (registry.field && registry.events && !registry.events->IsEventRunning()) {
        GameMain::LeaveEventMode();
    }
}

}  // namespace ember
