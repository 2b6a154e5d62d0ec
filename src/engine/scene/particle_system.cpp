/*
 * Simulates particles on the CPU and rebuilds one mesh of quads from them for each draw. Update
 * ages and moves the old particles first, then emits new ones, then draws, so a new particle is
 * first seen at age zero. The state steers this: paused skips both ageing and emitting, stopped
 * skips only emitting.
 */
#include "engine/scene/particle_system.h"

#include <glm/geometric.hpp>
#include <numeric>

#include "engine/app/time.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr int kDotSide = 16;

TextureHandle MakeSoftDot() {
    const TextureHandle dot = Texture::Create(kDotSide, kDotSide, TextureFormat::Alpha8);
    constexpr float kRadius = kDotSide / 2.0f;
    for (int y = 0; y < kDotSide; ++y) {
        for (int x = 0; x < kDotSide; ++x) {
            // Distance runs from the middle of the texture to the middle of the pixel, with 1 at
            // the rim. Pixel (8, 8) gives about 0.09 and an alpha of 0.99; pixel (0, 8) gives
            // about 0.94 and an alpha of 0.12.
            const float distance = glm::length(Vec2(x, y) + 0.5f - kRadius) / kRadius;
            dot->SetPixel(x, y, ToColor32({1.0f, 1.0f, 1.0f, 1.0f - distance * distance}));
        }
    }
    dot->wrapMode = WrapMode::Clamp;
    dot->Apply();
    return dot;
}

}  // namespace

// Each system makes its own material, so a change to it does not reach other systems.
ParticleSystem::ParticleSystem() : material(Material::Create(Shader::Particle)), _mesh(Mesh::Create()) {
    material->mainTexture = MakeSoftDot();
    material->state.depthTest = DepthTest::Always;
    material->state.depthWrite = false;
}

void ParticleSystem::Play() {
    SetStateOfHierarchy(State::Playing);
}

void ParticleSystem::Pause() {
    SetStateOfHierarchy(State::Paused);
}

void ParticleSystem::Stop() {
    SetStateOfHierarchy(State::Stopped);
}

void ParticleSystem::Update() {
    if (_state != State::Paused) {
        Advance(Time::GetDeltaTime());
    }
    if (_state == State::Playing) {
        Emit(Time::GetDeltaTime());
    }
    Draw();
}

void ParticleSystem::SetStateOfHierarchy(State state) {
    for (const ParticleSystemHandle& system : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        system->_state = state;
    }
}

void ParticleSystem::Advance(float seconds) {
    for (Particle& particle : _particles) {
        particle.velocity += settings.acceleration * seconds;
        particle.position += particle.velocity * seconds;
        particle.age += seconds;
    }
    // Whatever survives has an age below its lifetime, which keeps the colour blend in Draw short
    // of its end.
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::Emit(float seconds) {
    // At a rate of 60, a frame of 0.025 seconds owes 1.5: one particle comes out and 0.5 stays.
    // The next such frame owes 2 and emits two.
    _owed += settings.rate * seconds;
    for (; _owed >= 1.0f && GetParticleCount() < maxParticles; _owed -= 1.0f) {
        const Vec2 reach = settings.area / 2.0f;
        // Braces evaluate in order, so the same particles come out everywhere.
        _particles.push_back({.position{RandomIn({-reach.x, reach.x}), RandomIn({-reach.y, reach.y})},
                              .velocity{RandomIn(settings.velocityX), RandomIn(settings.velocityY)},
                              .size = RandomIn(settings.size),
                              .lifetime = RandomIn(settings.lifetime),
                              .age = 0.0f});
    }
    // When the limit ends the loop early, whole particles are still owed. Dropping them prevents a
    // burst once there is room again.
    _owed -= std::floor(_owed);
}

void ParticleSystem::Draw() {
    if (_particles.empty()) {
        return;
    }
    Mesh& mesh = *_mesh;
    mesh.Clear();
    for (const Particle& particle : _particles) {
        const Color32 color = ToColor32(Lerp(settings.startColor, settings.endColor, particle.age / particle.lifetime));
        // The corners go round the square, and each also serves as its texture coordinate. A
        // particle of size 8 at (10, 0) has its first corner at (6, 4).
        for (const Vec2 corner : {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)}) {
            mesh.vertices.emplace_back(particle.position + (corner - 0.5f) * particle.size, 0.0f);
            mesh.uv.push_back(corner);
            mesh.colors.push_back(color);
        }
    }
    std::vector<int> indices(mesh.vertices.size());
    std::iota(indices.begin(), indices.end(), 0);
    mesh.SetIndices(indices, Topology::Quads);

    const SceneObjectHandle object = GetSceneObject();
    Graphics::DrawMesh(_mesh, object->GetWorldMatrix(), material, object->GetLayer());
}

float ParticleSystem::RandomIn(Vec2 range) {
    return _random.Range(range.x, range.y);
}

}  // namespace engine
