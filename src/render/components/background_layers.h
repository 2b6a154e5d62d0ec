#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/object/handle.h"

namespace ember {

/// A moving picture that some battles have in place of a map.
class BackgroundLayer {
public:
    virtual ~BackgroundLayer() = default;

    virtual void Load() = 0;
    virtual void Update() = 0;
    virtual void Draw() const = 0;
    virtual void Release() = 0;

    int value = 0;      ///< While it is not 0, a reel stands still.
    glm::ivec2 pair{};  ///< Kept for the layer's user.
};

/// A tile of 2048 pixels that circles and drifts at a changing pace.
class WanderingBackground final : public BackgroundLayer {
public:
    enum class Mode { Wander = 1, DriftLeft = 5, DriftUp = 6 };

    void Load() override;
    void Update() override;
    void Draw() const override;
    void Release() override;

    void SetMode(Mode mode) { _mode = mode; }
    engine::Vec2 GetPosition() const { return _position; }

private:
    void ChangePace();
    engine::Vec2 Wander();

    engine::TextureHandle _texture;
    Mode _mode = Mode::Wander;
    engine::Vec2 _position{};
    engine::Vec2 _drift{};
    float _angle = 0;
    float _speed = 1;
    int _framesAtPace = 0;
    int _paceInterval = 90;
};

/// An endless strip that rushes to the right, until a second picture rolls in and stops it.
class ReelBackground final : public BackgroundLayer {
public:
    enum class State { Running = 1, Slowing = 2, Arriving = 3, Stopped = 4 };

    void Load() override;
    void Update() override;
    void Draw() const override;
    void Release() override;

    /// The second picture follows the strip's next turn.
    void RequestStop() { _stopRequested = true; }
    void SlowDown() { _state = State::Slowing; }
    bool IsStopped() const { return _state == State::Stopped; }
    int GetSpeed() const { return _speed; }

private:
    engine::TextureHandle _strip;
    engine::TextureHandle _end;
    State _state = State::Running;
    int _position = 0;
    int _speed = 0;
    bool _stopRequested = false;
};

/// Holds a battle's background layer, if it has one. An order meant for the other kind of layer throws std::bad_cast.
class BackgroundLayerSlot {
public:
    enum class Kind { Wandering = 0, Reel = 1 };

    /// Makes and loads a layer. With an unknown kind, the present one is loaded again.
    void Start(Kind kind);
    /// One frame: moves the layer and draws it.
    void Update();
    /// Draws it without moving it.
    void Draw() const;
    void Release();

    void SetValue(int value) { Layer().value = value; }
    int GetValue() const { return Layer().value; }
    void SetValues(int first, int second) { Layer().pair = {first, second}; }

    void RequestStop() { dynamic_cast<ReelBackground&>(Layer()).RequestStop(); }
    void SlowDown() { dynamic_cast<ReelBackground&>(Layer()).SlowDown(); }
    bool IsStopped() const { return dynamic_cast<ReelBackground&>(Layer()).IsStopped(); }

    void SetVictoryMode() { SetWanderMode(WanderingBackground::Mode::DriftLeft); }
    void SetDefeatMode() { SetWanderMode(WanderingBackground::Mode::DriftUp); }

private:
    BackgroundLayer& Layer() const;
    void SetWanderMode(WanderingBackground::Mode mode) { dynamic_cast<WanderingBackground&>(Layer()).SetMode(mode); }

    std::unique_ptr<BackgroundLayer> _layer;
};

}  // namespace ember
