#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/object/handle.h"
#include "engine/scene/behaviour.h"
#include "field/gimmicks/field_gimmick.h"

namespace ember {

struct MapObject;

/// The names on maps that these gimmicks look for. A map without them is left alone.
namespace gimmick_names {
inline constexpr std::string_view kFollowingObject = "following_floor";
inline constexpr std::array<std::string_view, 5> kSceneObjects{"scene_glow", "scene_far", "scene_side", "scene_mid",
                                                               "scene_near"};
inline constexpr std::array<std::string_view, 3> kShips{"ship", "ferry", "raft"};
/// On this map the ship starts at half the speed until the story has moved on.
inline constexpr std::string_view kSlowShipMap = "maps/crossing";
/// Models whose names hold this stay with the ship while the world slides past.
inline constexpr std::string_view kShipModelMark = "onboard";
inline constexpr std::string_view kBobbingPrefix = "bob_";
}  // namespace gimmick_names

/// A child map that comes along under the leader until the leader reaches the lower part of the screen, and then
/// stays where it was. It lives on the map's effect object.
class FollowChildMapGimmick : public engine::Behaviour {
public:
    static void Begin();
    void Update() override;
    void OnDestroy() override;
    /// Where the child map is drawn, from the screen's middle.
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    bool IsLatched() const { return _latched; }

private:
    int _x = 0;
    int _y = 0;
    bool _latched = false;
};

/// Scenery that moves with the camera at several rates, under a fall of particles that thickens once it plays. It keeps
/// the field in event mode while it runs.
class ParticleSceneGimmick : public FieldGimmick {
public:
    /// The particles of the scene, on a scene object that carries the map effect object's name.
    static constexpr const char* kParticlePrefab = "field/starfall";

    ParticleSceneGimmick();
    /// Type 2 of the map specials: 0 shows the glow, any other value plays the particles.
    void Control(int argument);
    void Update() override;
    engine::ParticleSystemHandle GetParticles() const { return _particles; }

private:
    /// The glow, the far scenery, the side, the middle and the near scenery, by their place in the names.
    std::array<MapObject*, 5> _objects{};
    int _savedY3 = 0;
    int _savedY4 = 0;
    int _savedY0 = 0;
    int _savedX4 = 0;
    int _savedX3 = 0;
    int _savedX0 = 0;
    int _partyOffset = -600;  ///< How far the two companions are drawn to the left.
    int _sideOffset = -600;
    engine::SceneObjectHandle _particleObject;
    engine::ParticleSystemHandle _particles;
};

/// A ship that bobs while the world slides past it, to rest or without end.
class ShipScrollGimmick : public FieldGimmick {
public:
    static void Start();
    void Update() override;
    int GetScrollX() const { return _scrollX; }

private:
    float _angle = 0;
    int _baseX = 0;
    int _baseY = 0;
    std::string _shipName;
    int _speed = 0;  ///< In 1/256 of a pixel a frame.
    int _acceleration = 0;
    int _attributes = 0;
    int _scrollX = 0;
    int _scrollY = 0;
};

/// The whole map sways up and down, and the figures with it.
class SwayGimmick : public FieldGimmick {
public:
    static void Start(float amplitude);
    void Update() override;

private:
    float _angle = 0;
    float _amplitude = 0;
};

/// The map bobs like a raft: the figures, three layers and the bobbing objects.
class BobGimmick : public FieldGimmick {
public:
    static void Start();
    void Update() override;

private:
    float _angle = 0;
};

}  // namespace ember
