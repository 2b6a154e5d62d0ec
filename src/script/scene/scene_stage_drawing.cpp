// Moving and drawing what stands on the battle stage, once a frame.

#include <cmath>

#include "data/battle/game_state.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "render/virtual_screen.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_stage.h"
#include "script/scene/slot_effect_steps.h"
#include "text/styles/text_style_tables.h"

namespace ember {

void SceneStage::StepMotion() {
    ++_frameCounter;
    for (int i = 0; i < kSideSlots; ++i) {
        Tween& tween = _slotTweens[static_cast<std::size_t>(i)];
        // The step that ends a tween also lands it on its last point.
        const bool moving = tween.IsPlaying();
        tween.Step();
        if (moving) {
            _slotPositions[static_cast<std::size_t>(i)] = tween.GetValue();
        }
    }
    for (int i = 0; i < kSideSlots; ++i) {
        Tween& tween = _modelTweens[static_cast<std::size_t>(i)];
        const bool moving = tween.IsPlaying();
        tween.Step();
        if (moving) {
            _slotPositions[static_cast<std::size_t>(kSideSlots + i)] = tween.GetValue();
        }
    }
    _tween.Step();
    for (RandomJitter& jitter : _memberJitters) {
        jitter.Step();
    }
    for (RandomJitter& jitter : _modelJitters) {
        jitter.Step();
    }
}

void SceneStage::Draw(bool statusMarksShown, bool effectsEndTogether) {
    DrawSilhouette();
    DrawSilhouetteSet();
    if (_unitsVisible) {
        if (statusMarksShown) {
            DrawStatusMarks();
        }
        DrawMembers();
    }
    DrawGuest();
    DrawModels();
    DrawScreenEffects();
    for (const auto& slot : _slots) {
        if (slot) {
            slot->Update();
            slot->Draw();
        }
    }
    auto drawCache = [](auto& cache) {
        for (const auto& object : cache) {
            if (object && object->HasModel() && object->IsVisible()) {
                object->Update();
                object->Draw();
            }
        }
    };
    drawCache(TextStyleTables::ModelCacheA);
    drawCache(TextStyleTables::ModelCacheB);
    drawCache(TextStyleTables::ModelCacheC);
    for (const auto* objects : {&_overlays, &_targetBursts, &_actorEffects}) {
        for (const auto& object : *objects) {
            if (object && object->HasModel()) {
                object->Update();
                object->Draw();
            }
        }
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (SlotEffectSteps(*this, slot).AdvanceEffectObject() && effectsEndTogether) {
            ReleaseEffectObjects();
            break;
        }
    }
}

void SceneStage::DrawMembers() {
    for (int i = 0; i < kSideSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        CharacterSprite* sprite = _characterSprites[slot].get();
        if (sprite == nullptr || sprite->IsGone()) {
            continue;
        }
        const engine::Vec2 shake = _memberJitters[slot].GetOffset();
        const int x = ToPixel(_slotPositions[slot].x) + static_cast<int>(shake.x);
        const int y = ToPixel(_slotPositions[slot].y) + static_cast<int>(shake.y);
        // A figure that a scene holds back is neither drawn nor animated.
        if (sprite->_suspended) {
            continue;
        }
        // In the battles whose members come in along tracks, pose 29 stands two pixels below the figure's point.
        constexpr int kLoweredPose = 29;
        const bool lowered = GameState::SpecialEffectMode && _unitStates[slot] == kLoweredPose;
        sprite->DrawPoseAt(x, lowered ? y + 2 : y, _unitStates[slot], _slotTurn[slot]);
        if (_paletteBlendActive[slot] && PaletteTable::_sceneTexture) {
            // A figure whose colours a timed blend holds shows its tint as a glow about its feet.
            const engine::TextureHandle& glow = PaletteTable::_sceneTexture;
            const glm::ivec2 feet = glm::ivec2(x, y) + kFeetFromPoint;
            ScreenManager::DrawTextureTinted(feet.x - glow->GetWidth() / 2, feet.y - glow->GetHeight() / 2, glow,
                                             sprite->GetRenderQueue(), DrawFlags::kNone, _slotTints[slot]);
        }
    }
}

void SceneStage::DrawModels() {
    // These two battles show only the model of slot 8.
    constexpr int kLoneModel = 8;
    const bool loneModel = GameState::EventBattleCode == 9 || GameState::EventBattleCode == 10;
    if (GameState::SceneFlagA) {
        // Below its line the fill darkens the stage almost to black; the first enemy, drawn behind it, shows above it.
        constexpr float kHiddenDepth = 0.98F;
        constexpr float kLineDepth = 0.97F;
        constexpr int kLineQueue = 2600;
        if (MapModel* first = _slotModels[0].get()) {
            first->SetOpacity(kHiddenDepth);
            first->SetZTest(engine::DepthTest::LessEqual);
        }
        const SceneValue& corner = _overlayPlacements[kSideSlots];
        ScreenManager::FillRect(corner.offsetX, corner.offsetY, kLineQueue, kScreenWidth, kScreenHeight, kLineDepth);
    }
    for (int i = 0; i < kSideSlots; ++i) {
        MapModel* model = _slotModels[static_cast<std::size_t>(i)].get();
        if (model == nullptr || (loneModel && i != kLoneModel)) {
            continue;
        }
        const engine::Vec2 point = _slotPositions[static_cast<std::size_t>(kSideSlots + i)] +
                                   _modelJitters[static_cast<std::size_t>(i)].GetOffset();
        model->SetPosition(point.x, point.y);
        const bool captured = RoutesThroughEffectCamera(i);
        if (captured) {
            ScreenManager::BeginCamera(kEffectCamera);
        }
        model->Update();
        model->Draw();
        if (captured) {
            ScreenManager::EndCamera();
        }
    }
}

void SceneStage::DrawGuest() {
    if (!_extraMemberSprite) {
        return;
    }
    // The guest faces the party's way: its poses are the mirrored ones.
    const auto guest = static_cast<std::size_t>(kGuestSlot);
    const int pose = _unitStates[guest];
    const int shift = pose >= 6 && pose <= 8 ? 3 : pose >= 15 && pose <= 17 ? -3 : 22;
    const engine::Vec2 point = _slotPositions[guest];
    _extraMemberSprite->DrawPoseAt(ToPixel(point.x), ToPixel(point.y), pose + shift, 0);
}

}  // namespace ember
