/*
 * Scrolls a picture behind the battle, either a tile that wanders in both directions or a reel
 * that runs to the right. The slot owns the current layer and hands calls on to it, so a layer
 * must be started before the others are of use. Its update moves the layer and then draws it at
 * once. Both layers keep a wrapped position and hide the wrap by drawing a further picture beside
 * the first.
 */
#include "render/components/background_layers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/common.hpp>

#include "core/util/game_util.h"
#include "engine/graphics/texture.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using engine::TextureHandle;

constexpr float kLayerScale = 2;

constexpr int kTileSize = 2048;
constexpr float kWanderRange = 2 * kTileSize;
constexpr float kSteadyDrift = 10;

constexpr int kReelLength = 2064;
constexpr int kReelTop = -36;
constexpr int kReelSpeed = 64;
/// The strip's left edge lies this far left of the reel's position. Its repeat and the end picture overlap it by one.
constexpr int kStripLead = 516;
constexpr int kEndWidth = 1032;

void DrawLayer(int x, int y, const TextureHandle& texture, int queue) {
    ScreenManager::DrawTexture(x, y, texture, queue, DrawFlags::kFlipY, kLayerScale);
}

TextureHandle LoadSharp(std::string_view name) {
    TextureHandle texture = FileUtil::LoadTexture(name);
    texture->filterMode = engine::FilterMode::Point;
    texture->wrapMode = engine::WrapMode::Clamp;
    return texture;
}

}  // namespace

void WanderingBackground::Load() {
    _texture = FileUtil::LoadTexture("backgrounds/mist.png");
    _mode = Mode::Wander;
}

void WanderingBackground::Release() {
    FileUtil::ReleaseTexture(_texture);
}

void WanderingBackground::Update() {
    engine::Vec2 motion{-kSteadyDrift, 0};
    if (_mode == Mode::Wander) {
        motion = Wander();
    } else if (_mode == Mode::DriftUp) {
        motion = {0, -kSteadyDrift};
    }
    // The floored modulo keeps both coordinates from 0 up to 4096 even when moving left or up: 0 -
    // 10 becomes 4086, which the drawing reduces to 2038.
    _position = glm::mod(_position + motion, kWanderRange);
}

void WanderingBackground::ChangePace() {
    constexpr int kIntervalUnit = 30;
    constexpr float kSpeedUnit = 0.5f;
    constexpr float kTopSpeed = 3;
    _framesAtPace = 0;
    _paceInterval = kIntervalUnit * GameUtil::RandomRange(4, 8);
    const int change = GameUtil::RandomRange(0, 4) - 2;
    // The lower limit keeps the circling from stopping: at speed 1, a change of -2 gives 0, which
    // is raised to 0.5.
    _speed = std::clamp(_speed + kSpeedUnit * static_cast<float>(change), kSpeedUnit, kTopSpeed);
}

engine::Vec2 WanderingBackground::Wander() {
    constexpr float kStep = 24;
    constexpr float kAngularStep = 0.016f;
    constexpr float kDriftStep = 0.5f;
    constexpr float kMostDrift = 8;
    if (++_framesAtPace > _paceInterval) {
        ChangePace();
    }
    // Step and turn both grow with the speed, so the circle keeps a radius of about 24 / 0.016 =
    // 1500 pixels and only the pace along it varies.
    const engine::Vec2 circling = engine::Vec2(std::cos(_angle), std::sin(_angle)) * kStep * _speed;
    _drift = glm::clamp(_drift + glm::sign(circling) * kDriftStep, -kMostDrift, kMostDrift);
    _angle = std::fmod(_angle + kAngularStep * _speed, 2 * engine::kPi);
    return _drift + circling;
}

void WanderingBackground::Draw() const {
    // The corner lies from 0 to 2047, so copies there and one tile before it, on each axis, cover
    // everything from 0 to 2047.
    const glm::ivec2 corner = glm::ivec2(_position) % kTileSize;
    ScreenManager::TexelInset = 0.5f;
    for (const int y : {corner.y - kTileSize, corner.y}) {
        for (const int x : {corner.x - kTileSize, corner.x}) {
            DrawLayer(x, y, _texture, RenderQueue::kBackgroundLayer);
        }
    }
    ScreenManager::TexelInset = 0;
}

void ReelBackground::Load() {
    _strip = LoadSharp("backgrounds/reel_strip.png");
    _end = LoadSharp("backgrounds/reel_end.png");
    _state = State::Running;
    _speed = kReelSpeed;
}

void ReelBackground::Release() {
    FileUtil::ReleaseTexture(_strip);
    FileUtil::ReleaseTexture(_end);
}

void ReelBackground::Update() {
    if (value != 0) {
        return;
    }
    _position = (_position + _speed) % kReelLength;
    if (_state == State::Slowing && _speed > 0) {
        --_speed;
    }
    // Below 516 the strip's left edge is still left of x = 0, and so is whatever follows it. The
    // end picture can thus take the repeat's place unseen.
    if (_stopRequested && _position < kStripLead) {
        _state = State::Arriving;
    }
    // Stops on the last step before the end picture would be fully in. At speed 64 the limit is
    // 1032 - 64 = 968: position 1472 gives 956 and moves on, 1536 gives 1020 and stops.
    if (_state == State::Arriving && _position - kStripLead >= kEndWidth - _speed) {
        _speed = 0;
        _state = State::Stopped;
    }
}

void ReelBackground::Draw() const {
    const int left = _position - kStripLead;
    DrawLayer(left, kReelTop, _strip, RenderQueue::kBackgroundLayer);
    if (_state == State::Running || _state == State::Slowing) {
        DrawLayer(left - kReelLength + 1, kReelTop, _strip, RenderQueue::kBackgroundLayer - 1);
    } else {
        DrawLayer(left - kEndWidth + 1, kReelTop, _end, RenderQueue::kBackgroundLayer - (IsStopped() ? 1 : 2));
    }
}

void BackgroundLayerSlot::Start(Kind kind) {
    if (kind == Kind::Wandering) {
        _layer = std::make_unique<WanderingBackground>();
    } else if (kind == Kind::Reel) {
        _layer = std::make_unique<ReelBackground>();
    }
    // With an empty slot, an unknown kind throws here.
    Layer().Load();
}

void BackgroundLayerSlot::Update() {
    Layer().Update();
    Draw();
}

void BackgroundLayerSlot::Draw() const {
    Layer().Draw();
}

void BackgroundLayerSlot::Release() {
    if (_layer) {
        _layer->Release();
        _layer.reset();
    }
}

BackgroundLayer& BackgroundLayerSlot::Layer() const {
    if (!_layer) {
        throw std::logic_error("no background layer has been started");
    }
    return *_layer;
}

}  // namespace ember
