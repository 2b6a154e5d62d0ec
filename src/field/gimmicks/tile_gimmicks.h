#pragma once

#include <string_view>

#include "field/gimmicks/field_gimmick.h"

namespace ember {

class CharacterSprite;
class ModelObject;
class TileMap;

/// The names on maps that these gimmicks look for. A map without them is left alone.
namespace gimmick_names {
inline constexpr std::string_view kRotatingObject = "turning_floor";
inline constexpr std::string_view kLiftedObject = "lift";
inline constexpr std::string_view kArrivalMarker = "arrival_marker";
inline constexpr std::string_view kParallaxSign = "far_sign";
}  // namespace gimmick_names

/// At an arrival the camera starts high above the leader and glides down to it; it then stays where it stopped.
class CameraPanDownGimmick : public FieldGimmick {
public:
    static void Start();
    CameraPanDownGimmick();
    void Update() override;
    bool IsDone() const { return _done != 0; }

private:
    CharacterSprite& _leader;
    int _counter = 0;
    int _done = 0;
};

/// Turns the special floors around the leader back into plain ground, once.
class AreaTileResetGimmick : public FieldGimmick {
public:
    static void Start();
    void Update() override;
};

/// Turns the first layer of a child map half a turn over 90 frames.
class ChildMapRotateGimmick : public FieldGimmick {
public:
    static void Start();
    void Update() override;

private:
    float _angle = 0;
};

/// The camera waits high above a leader who stands on the arrival tile, then glides down, and gives control back.
class ArrivalPanGimmick : public FieldGimmick {
public:
    static void Start();
    ArrivalPanGimmick();
    void Update() override;
    bool IsDone() const { return _done != 0; }

private:
    CharacterSprite& _leader;
    int _counter = 0;
    int _done = 0;
    ModelObject* _marker = nullptr;
};

/// A platform rises and opens the passage above it: slowly, with a pause, or at once.
class LiftObjectGimmick : public FieldGimmick {
public:
    static constexpr int kRise = 54;

    static void Start();
    static void StartAtOnce();
    void Update() override;

private:
    int _counter = 0;
};

/// The far background follows the leader at half its speed.
class ParallaxFollowGimmick : public FieldGimmick {
public:
    static void Start();
    ParallaxFollowGimmick();
    void Update() override;

private:
    CharacterSprite& _leader;
    ModelObject* _sign = nullptr;
};

/// A gate that shuts behind a party entering from one of two sides, and shows it shut once the leader steps on.
class EntryGateGimmick : public FieldGimmick {
public:
    static void Start();
    void Update() override;

private:
    int _entryColumn = 0;
    int _entryRow = 0;
    TileMap* _tileMap = nullptr;
};

}  // namespace ember
