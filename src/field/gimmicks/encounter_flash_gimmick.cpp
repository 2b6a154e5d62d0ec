/*
 * Freezes one figure on its current frame and swells it between two full-screen fills, a
 * flickering colour behind it and a growing darkness in front. The last update gives the figure
 * its frame, scale, angle and queue back before it calls Finish.
 */
#include "field/gimmicks/encounter_flash_gimmick.h"

#include "core/game_main.h"
#include "field/field_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/character_sprite_renderer.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kSpecialDrawingKind = 48;
constexpr int kEncounterSound = 71;
constexpr int kFlashQueue = 7996;
constexpr int kTargetQueue = 7998;
constexpr int kDarknessQueue = 8000;
constexpr float kLargestScale = 8.0f;
constexpr float kTurnedAngle = -180.0f;  ///< Degrees: the reflected figure turns half round as it swells.
constexpr engine::Color32 kBlack{0, 0, 0, 255};
constexpr engine::Color32 kDarkRed{230, 0, 0, 255};

}  // namespace

void EncounterFlashGimmick::Start(CharacterSprite& target) {
    GameMain::Field().SetGimmick(std::make_unique<EncounterFlashGimmick>(target));
    AudioManager::PlaySe(AudioManager::MakeSoundName(1, kEncounterSound));
}

EncounterFlashGimmick::EncounterFlashGimmick(CharacterSprite& target) : _target(target) {
    // The figure is kept by reference, so it must live until the last update.
    _target._holdFrame = true;
    _target._heldFrame = _target._frameCounter;
    if (_target._kind == kSpecialDrawingKind) {
        _duration = kSpinningDuration;
    }
}

void EncounterFlashGimmick::Update() {
    // The counter runs from 0 to _duration inclusive, so a duration of 10 takes 11 updates. At
    // counter 5, t is 0.5 and the scale 4.5.
    const float t = static_cast<float>(_counter) / static_cast<float>(_duration);
    _target._fixedQueue = true;
    _target.SetRenderQueue(kTargetQueue);
    _target.SetScale(engine::Lerp(1.0f, kLargestScale, t));
    if (_target._kind == SpriteKind::kReflection && _target._renderer) {
        _target._renderer->_rollAngle = engine::Lerp(0.0f, kTurnedAngle, t);
    }
    // Bit 1 changes every two updates: counters 0 and 1 give black, 2 and 3 dark red, 4 and 5
    // black again.
    const engine::Color32 flash = (_counter & 2) == 0 ? kBlack : kDarkRed;
    ScreenManager::FillScreenColor(kFlashQueue, flash);
    ScreenManager::FillScreenColor(kDarknessQueue, {0, 0, 0, static_cast<std::uint8_t>(255.0f * std::min(t, 1.0f))});
    if (_counter == _duration) {
        _target._holdFrame = false;
        _target.SetScale(1.0f);
        if (_target._renderer) {
            _target._renderer->_rollAngle = 0;
        }
        _target._fixedQueue = false;
        _target.ClearRenderQueueOverride();
        Finish();
    }
    ++_counter;
}

}  // namespace ember
