// The gimmicks that move things every frame.

#include "field/gimmicks/motion_gimmicks.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_object.h"
#include "field/field_manager.h"
#include "field/gimmicks/leader_drop_gimmick.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"
#include "text/panels/behaviour_util.h"

namespace ember {
namespace {

FieldManager& Field() {
    return GameMain::Field();
}

TileMap& Map() {
    return Field().GetTileMap();
}

void ForEachFigure(const std::function<void(CharacterSprite&)>& change) {
    for (int index = 0; index < Field().GetFieldObjectCount(); ++index) {
        change(*Field().GetFieldObject(index));
    }
}

/// (cos - 1) times the amplitude: 0 at rest, down to twice the amplitude below.
float Dip(float angle, float amplitude) {
    // With amplitude 4 this gives 0 at angle 0, -4 at a quarter turn and -8 at a half turn. A
    // caller that adds pi / 24 an update needs 48 updates for a full cycle, one that adds pi / 36
    // needs 72.
    return (std::cos(angle) - 1) * amplitude;
}

}  // namespace

// ---- The child map that follows.

void FollowChildMapGimmick::Begin() {
    // This is a component on a scene object, not a gimmick in the field's slot, so it can run
    // beside one. The menu button stays off until an update after the latch.
    engine::SceneObjectHandle effect = engine::SceneObject::Create(LeaderDropGimmick::kMapEffectObject);
    effect->AddComponent<FollowChildMapGimmick>();
    Field().SetMenuButtonEnabled(false);
}

void FollowChildMapGimmick::OnDestroy() {
    // The map can change before the latch, so the button is turned on here too, provided the field
    // still exists.
    if (GameRegistry::Get().field) {
        Field().SetMenuButtonEnabled(true);
    }
}

void FollowChildMapGimmick::Update() {
    constexpr int kQueue = 2649;
    constexpr int kLatchY = -187;
    const MapObject* object = Map().FindObjectByName(gimmick_names::kFollowingObject);
    if (object == nullptr || !object->childMap) {
        return;
    }
    const bool onField = GameMain::State() == MainState::Field;
    if (!_latched) {
        if (!object->childMap->layers.empty()) {
            object->childMap->layers.front().SetRenderQueue(kQueue);
        }
        // The map must not show the object itself, because its child map is drawn below at a
        // position of its own.
        Map().SetObjectsVisibleByName(gimmick_names::kFollowingObject, false);
        const CharacterSprite& leader = Field().GetLeader();
        // With the leader at screen y 207, _y is 0; at 394 it is -187, which latches. The position
        // of that update is kept, since later ones no longer come here.
        _x = leader.GetScreenX() - 544;
        _y = 207 - leader.GetScreenY();
        _latched = _y <= kLatchY;
    } else {
        Field().SetMenuButtonEnabled(true);
    }
    if (onField) {
        TileMap::DrawChildMapAtScreen(*object->childMap, _x, _y);
    }
}

// ---- The scene with particles.

ParticleSceneGimmick::ParticleSceneGimmick() {
    for (const std::shared_ptr<MapObject>& object : Map().mapObjects) {
        if (object->childMap) {
            object->childMap->wrapX = true;
        }
    }
    // The map must be loaded before this gimmick is made. A name that is not found leaves null,
    // which each later use tests. The raw pointers do not keep the objects alive; the map has to.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        _objects[i] = Map().FindObjectByName(gimmick_names::kSceneObjects[i]);
    }
    if (_objects[0] != nullptr) {
        _objects[0]->visible = false;
    }
    // These places are the fixed bases from which Update computes each position afresh, so
    // rounding does not build up. A missing object counts as 0.
    const auto savedY = [this](std::size_t index) { return _objects[index] != nullptr ? _objects[index]->y : 0; };
    const auto savedX = [this](std::size_t index) { return _objects[index] != nullptr ? _objects[index]->x : 0; };
    _savedY3 = savedY(3);
    _savedY4 = savedY(4);
    _savedY0 = savedY(0);
    _savedX4 = savedX(4);
    _savedX3 = savedX(3);
    _savedX0 = savedX(0);

    const std::optional<engine::Prefab> prefab = engine::Prefab::Load(kParticlePrefab);
    // Without the prefab or its particle system _particles stays empty, and Update then returns at
    // once: no scenery moves and event mode is not entered.
    if (!prefab) {
        return;
    }
    engine::SceneObjectHandle instance = prefab->Instantiate();
    engine::ParticleSystemHandle particles = instance->GetComponent<engine::ParticleSystem>();
    if (!particles) {
        engine::DestroyNow(instance);
        return;
    }
    // It waits, empty, until the scene is told to play; a map change takes it away with the map's other effects.
    particles->maxParticles = 0;
    particles->Stop();
    instance->SetName(LeaderDropGimmick::kMapEffectObject);
    _particleObject = std::move(instance);
    _particles = std::move(particles);
}

void ParticleSceneGimmick::Control(int argument) {
    if (argument == 0) {
        if (_objects[0] != nullptr) {
            _objects[0]->visible = true;
        }
    } else if (_particles) {
        _particles->Play();
        // The falling particles stand still while the quit dialog is open.
        if (_particleObject && !_particleObject->GetComponent<ParticlePauseOnQuit>()) {
            _particleObject->AddComponent<ParticlePauseOnQuit>();
        }
    }
}

void ParticleSceneGimmick::Update() {
    constexpr int kMostParticles = 1000;
    constexpr float kModelLift = -56;
    constexpr int kSideRest = -500;
    constexpr int kSecondCompanionGap = 28;
    if (!_particles) {
        return;
    }
    // The limit grows from 0 by one an update while the particles play, so the full 1000 takes
    // 1000 updates.
    if (_particles->IsPlaying() && _particles->maxParticles < kMostParticles) {
        ++_particles->maxParticles;
    }
    if (!Map().models.empty()) {
        ModelObject& model = *Map().models.front();
        model.SetBaseOffset(model.GetBaseOffset().x, kModelLift);
    }
    // The nearer a thing stands, the more of the camera's movement it follows.
    const glm::ivec2 camera = Field().GetCameraOffset();
    const auto setX = [this](std::size_t index, int x) {
        if (_objects[index] != nullptr) {
            _objects[index]->x = x;
        }
    };
    const auto setY = [this](std::size_t index, int y) {
        if (_objects[index] != nullptr) {
            _objects[index]->y = y;
        }
    };
    // Object 3 takes 7/8 of the camera's movement, objects 0 and 4 take 3/4. With camera.y at 80,
    // object 3 lies at 80 - 10 + 122 = 192 plus its saved y, the other two at 80 - 20 + 160 = 220
    // plus theirs.
    setY(3, camera.y - camera.y / 8 + _savedY3 + 122);
    const int nearY = camera.y - camera.y / 4 + 160;
    setY(4, nearY + _savedY4);
    setY(0, nearY + _savedY0);
    // This replaces the initial -600 before it is first read, so objects 0, 2 and 4 are shifted by
    // -500.
    _sideOffset = kSideRest;
    setX(1, kSideRest - camera.x);
    setX(3, camera.x - camera.x / 8 + _savedX3);
    const int nearX = camera.x - camera.x / 4 + 16;
    setX(4, nearX + _savedX4 + _sideOffset);
    setX(0, nearX + _savedX0 + _sideOffset);
    setX(2, _sideOffset);
    if (CharacterSprite* first = Field().GetFieldObject(1)) {
        first->_drawOffsetX = _partyOffset;
    }
    if (CharacterSprite* second = Field().GetFieldObject(2)) {
        second->_drawOffsetX = _partyOffset - kSecondCompanionGap;
    }
    // Repeated on each update, so event mode returns even if something else has left it in
    // between.
    GameMain::EnterEventMode();
}

// ---- The ship.

void ShipScrollGimmick::Start() {
    constexpr int kStartSpeed = 1024;
    constexpr int kSlowStoryValue = 128;
    constexpr int kSlowUntil = 7;
    auto gimmick = std::make_unique<ShipScrollGimmick>();
    // The first name in the list that the map has wins. With none, the name stays empty and Update
    // moves no ship.
    for (const std::string_view name : gimmick_names::kShips) {
        if (const MapObject* ship = Map().FindObjectByName(name)) {
            gimmick->_shipName = name;
            gimmick->_baseX = ship->x;
            gimmick->_baseY = ship->y;
            break;
        }
    }
    const FieldMapData* data = Field().GetMapData();
    gimmick->_attributes = data != nullptr ? data->attributes & 0xFFFF : 0;
    // Bits 10 and 11 choose the motion. Value 2 starts at 1024, four pixels a frame, and loses 4
    // an update, so the speed is 0 after 256 updates. Value 3 starts from rest and gains one pixel
    // a frame every 64 updates.
    switch (gimmick->_attributes >> 10 & 3) {
        case 2:
            gimmick->_speed = kStartSpeed;
            gimmick->_acceleration = -4;
            gimmick->_scrollX = (gimmick->_attributes & 4) != 0 ? -480 : 480;
            break;
        case 3:
            gimmick->_acceleration = 4;
            break;
        default:
            break;
    }
    if (GameMain::GetProgressValue(kSlowStoryValue) <= kSlowUntil && Map().mapName == gimmick_names::kSlowShipMap) {
        // For an accelerating ship, 4 becomes 2 and the speed starts at 128, half a pixel a frame.
        gimmick->_acceleration /= 2;
        gimmick->_speed = gimmick->_acceleration * 64;
    }
    Field().SetGimmick(std::move(gimmick));
}

void ShipScrollGimmick::Update() {
    const int dip = static_cast<int>(Dip(_angle, 4));
    if (!_shipName.empty()) {
        // Map y grows downwards and a figure's draw offset upwards, so the ship subtracts the dip
        // that the figures below take as it is, and both sink together.
        Map().SetObjectPositionByName(_shipName, _baseX, _baseY - dip);
    }
    _angle += std::numbers::pi_v<float> / 24;
    ForEachFigure([dip](CharacterSprite& figure) { figure._drawOffsetY = dip; });
    // The floor of 0 keeps a slowing ship from running backwards. The division below drops the
    // fraction and does not carry it: a speed of 255 moves nothing, 256 moves one pixel.
    _speed = std::max(0, _speed + _acceleration);
    const int step = _speed / 256;
    if ((_attributes & 8) != 0) {
        _scrollX -= step;
    } else if ((_attributes & 4) != 0) {
        _scrollX += step;
    }
    for (TileMapLayer& layer : Map().layers) {
        layer.offsetX = _scrollX;
        layer.offsetY = _scrollY;
    }
    for (const std::shared_ptr<ModelObject>& model : Map().models) {
        if (model->GetName().find(gimmick_names::kShipModelMark) == std::string::npos) {
            model->SetBaseOffset(static_cast<float>(-_scrollX), static_cast<float>(-_scrollY));
        }
    }
}

// ---- Swaying and bobbing.

void SwayGimmick::Start(float amplitude) {
    auto gimmick = std::make_unique<SwayGimmick>();
    gimmick->_amplitude = amplitude;
    Field().SetGimmick(std::move(gimmick));
}

void SwayGimmick::Update() {
    constexpr int kSteadyGraphic = 120;
    const float dip = Dip(_angle, _amplitude);
    _angle += std::numbers::pi_v<float> / 24;
    ForEachFigure([dip](CharacterSprite& figure) {
        if (figure._graphic == kSteadyGraphic) {
            figure.SetZTest(engine::DepthTest::Always);
            // A steady figure with a pose of its own holds it: it neither walks nor sways.
            if (figure._pose != 0) {
                figure._poseOverride = true;
            }
        } else {
            figure._drawOffsetY = static_cast<int>(dip);
        }
    });
    // The layers get the same truncated value as the swaying figures, so the two do not slip
    // against each other.
    for (TileMapLayer& layer : Map().layers) {
        layer.offsetY = static_cast<int>(dip);
    }
}

void BobGimmick::Start() {
    Field().SetGimmick(std::make_unique<BobGimmick>());
}

void BobGimmick::Update() {
    constexpr std::size_t kFirstBobbingLayer = 3;
    constexpr std::size_t kLastBobbingLayer = 5;
    const int c = static_cast<int>(Dip(_angle, 4));
    _angle += std::numbers::pi_v<float> / 36;
    // As c runs from 0 to -8, figures and layers go from -8 to 0, while the named objects go from
    // 8 to 0 because their offset has the opposite sign.
    ForEachFigure([c](CharacterSprite& figure) { figure._drawOffsetY = -8 - c; });
    // The second test covers maps with fewer than six layers.
    for (std::size_t layer = kFirstBobbingLayer; layer <= kLastBobbingLayer && layer < Map().layers.size(); ++layer) {
        Map().layers[layer].floatOffsetY = static_cast<float>(-8 - c);
    }
    for (const std::shared_ptr<MapObject>& object : Map().mapObjects) {
        if (object->name.starts_with(gimmick_names::kBobbingPrefix)) {
            object->offsetY = c + 8;
        }
    }
}

}  // namespace ember
