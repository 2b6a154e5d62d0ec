#pragma once

#include <vector>

#include "engine/graphics/material.h"
#include "engine/platform/random.h"
#include "engine/scene/behaviour.h"

namespace engine {

/// What a particle system emits. Each particle draws its values evenly from between the two ends of a range.
struct ParticleSettings {
    float rate = 60.0f;         ///< Particles a second.
    Vec2 area{};                ///< Width and height of the box, around the object, in which they appear.
    Vec2 lifetime{1.0f, 1.0f};  ///< Seconds.
    Vec2 size{8.0f, 8.0f};      ///< World units.
    Vec2 velocityX{};           ///< World units a second.
    Vec2 velocityY{};
    Vec2 acceleration{};  ///< x and y, the same for all.
    Color startColor = kWhite;
    Color endColor = kWhite;
};

/// Small squares that drift in their object's space. It has its own random numbers, and leaves the game's alone.
class ParticleSystem final : public Behaviour {
public:
    ParticleSystem();

    // Each of the three also acts on the systems of the objects below.
    void Play();

    /// Freezes the particles where they are.
    void Pause();

    /// Emits no more; the particles live out their time.
    void Stop();

    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    int GetParticleCount() const { return static_cast<int>(_particles.size()); }

    void Update() override;

    ParticleSettings settings;
    int maxParticles = 1000;
    MaterialHandle material;  ///< Starts as a soft white dot.

private:
    enum class State { Stopped, Playing, Paused };

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float size;
        float lifetime;
        float age;
    };

    void SetStateOfHierarchy(State state);
    void Advance(float seconds);
    void Emit(float seconds);
    void Draw();
    float RandomIn(Vec2 range);

    State _state = State::Playing;
    std::vector<Particle> _particles;
    float _owed = 0.0f;  ///< The fraction of a particle carried over to the next frame.
    Random _random{1};
    MeshHandle _mesh;
};

}  // namespace engine
