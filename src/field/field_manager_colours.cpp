// FieldManager: colours laid over the map and the figures, timed tints, and the captured map that moves on the screen.

#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"
#include "render/sprites/character_sprite.h"

namespace ember {
namespace {

// Lays darkening colours over the field and map, fades tints on map layers and named figures, and
// draws the captured map through moving waves. A Start method fills in a fade record, and the
// matching Step method advances it and writes the blended colour to its targets. Fading in and
// fading back share one record, so the way back begins at the target left by the way in.
constexpr float kFieldColourSteps = 31.0f;
constexpr float kColourSteps = 255.0f;

/// Script colours say how much to darken: 0 keeps a channel as it is.
engine::Color Darkening(int r, int g, int b, float steps) {
    // The scale runs against a usual channel value: with 255 steps, 51 gives 1 - 51/255 = 0.8, and
    // 255 gives 0.
    return {1.0f - static_cast<float>(r) / steps, 1.0f - static_cast<float>(g) / steps,
            1.0f - static_cast<float>(b) / steps, 1.0f};
}

/// Advances a fade by two; false once it has reached its end, whose colour is not shown.
bool Advance(int& counter, int length, bool& active) {
    // With a length of 5 the counter goes 2, 4, 5: the clamp lets odd lengths meet the equality
    // test. A length of 0 ends on the first call.
    counter = std::min(counter + 2, length);
    if (counter == length) {
        active = false;
        return false;
    }
    return true;
}

// Call it after Advance has returned true: that rules out a length of 0, which would divide by
// zero here.
engine::Color Between(engine::Color from, engine::Color to, int counter, int length) {
    engine::Color colour = engine::Lerp(from, to, static_cast<float>(counter) / static_cast<float>(length));
    colour.a = 1.0f;
    return colour;
}

}  // namespace

void FieldManager::SetFieldColour(int r, int g, int b) {
    const engine::Color colour = Darkening(r, g, b, kFieldColourSteps);
    _fieldColour.r = colour.r;
    _fieldColour.g = colour.g;
    _fieldColour.b = colour.b;
    // Sets the lowest bit and keeps the others; ChangeMap puts the whole mode back to 0.
    _colourMode |= 1;
}

void FieldManager::SetMapColour(int r, int g, int b) {
    const engine::Color colour = Darkening(r, g, b, kColourSteps);
    _mapColour.r = colour.r;
    _mapColour.g = colour.g;
    _mapColour.b = colour.b;
}

// Begins at white whatever tint the map shows now. The target stays in the record after the end,
// for StartMapTintFadeBack.
void FieldManager::StartMapTintFade(int r, int g, int b, int frames, int layer) {
    _mapTint = {
        .from = engine::kWhite, .to = Darkening(r, g, b, kColourSteps), .active = true, .counter = 0, .length = frames};
    _mapTintLayer = layer;
}

void FieldManager::StartMapTintFadeBack(int frames, int layer) {
    // The new record is built in full before it is assigned, so .from still reads the target of
    // the earlier fade.
    _mapTint = {.from = _mapTint.to, .to = engine::kWhite, .active = true, .counter = 0, .length = frames};
    _mapTintLayer = layer;
}

void FieldManager::StartObjectTintFade(int r, int g, int b, int frames, std::string_view name) {
    _objectTint = {
        .from = engine::kWhite, .to = Darkening(r, g, b, kColourSteps), .active = true, .counter = 0, .length = frames};
    _objectTintName = name;
}

void FieldManager::StartObjectTintFadeBack(int frames, std::string_view name) {
    _objectTint = {.from = _objectTint.to, .to = engine::kWhite, .active = true, .counter = 0, .length = frames};
    _objectTintName = name;
}

void FieldManager::StartCaptureEffect(float ax, float ay, float az, float bx, float by, float bz) {
    _captureEffectOn = true;
    _capture.a = {ax, ay, az};
    _capture.b = {bx, by, bz};
}

void FieldManager::StopCaptureEffect() {
    _captureEffectOn = false;
    _capture.a = {};
    _capture.b = {};
}

void FieldManager::StepMapTintFade() {
    if (!Advance(_mapTint.counter, _mapTint.length, _mapTint.active)) {
        return;
    }
    const engine::Color colour = Between(_mapTint.from, _mapTint.to, _mapTint.counter, _mapTint.length);
    // Layer -1, or an index past the last layer, tints the whole map.
    if (_mapTintLayer != -1 && _mapTintLayer < std::ssize(_tileMap->layers)) {
        _tileMap->layers[static_cast<std::size_t>(_mapTintLayer)].colour = colour;
    } else {
        _tileMap->SetColour(colour);
    }
}

void FieldManager::StepObjectTintFade() {
    // Advance stands first, so the fade also runs out when no name is set.
    if (!Advance(_objectTint.counter, _objectTint.length, _objectTint.active) || _objectTintName.empty()) {
        return;
    }
    const engine::Color colour = Between(_objectTint.from, _objectTint.to, _objectTint.counter, _objectTint.length);
    for (const auto& object : _tileMap->mapObjects) {
        // Several figures may share the name, so the loop goes on after a match.
        if (object->name != _objectTintName) {
            continue;
        }
        if (object->sprite) {
            object->sprite->SetColor(colour);
        }
        if (object->childMap) {
            object->childMap->SetColour(colour);
        }
    }
    _tileMap->ForModelsNamed(_objectTintName,
                             [&](ModelObject& model) { model.SetTint(colour.r, colour.g, colour.b, colour.a); });
}

void FieldManager::DrawCaptureEffect() {
    constexpr int kCaptureQueue = 2601;
    // The map must be updated and rendered into camera 0 before that camera's texture is drawn
    // below.
    ScreenManager::BeginCamera(0);
    _tileMap->Update();
    ScreenManager::RenderCamera(0);
    _capture.rectA[0] = _capture.a[0];
    _capture.rectA[1] = _capture.a[1];
    // The third value adds up from draw to draw: a step of 0.1 moves it from 0 to 0.3 in three
    // draws. The first two are copied afresh.
    _capture.rectA[2] += _capture.a[2];
    _capture.rectB[0] = _capture.b[0];
    _capture.rectB[1] = _capture.b[1];
    _capture.rectB[2] += _capture.b[2];
    // The two rectangles are the waves, sideways and up and down, through which the captured map is drawn.
    const auto wave = [](const std::array<float, 4>& rect) { return engine::Vec4(rect[0], rect[1], rect[2], rect[3]); };
    ScreenManager::DrawTextureEffect(0, 0, ScreenManager::GetCameraTexture(0), kCaptureQueue, engine::kWhite,
                                     wave(_capture.rectA), wave(_capture.rectB));
}

}  // namespace ember
