// The gimmicks that draw over the field or change its colours.

#include "field/gimmicks/screen_effect_gimmicks.h"

#include <algorithm>
#include <memory>

#include "core/game_main.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "render/hsv_color.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "render/virtual_screen.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

FieldManager& Field() {
    return GameMain::Field();
}

engine::Color32 Mix(engine::Color32 a, engine::Color32 b, float t) {
    const auto channel = [t](std::uint8_t x, std::uint8_t y) {
        // The difference is taken as int, so it may be negative, and the clamp makes a t past 1
        // give b exactly. From 200 to 100 at t = 0.25 a channel becomes 175.
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

/// A quad of the captured screen from screen points and texel coordinates, drawn with the screen's offset.
void DrawCapturedQuad(const engine::TextureHandle& capture, int queue, float alpha,
                      const std::array<engine::Vec2, 4>& at, const std::array<engine::Vec2, 4>& texels) {
    engine::MaterialHandle material = ScreenManager::CreateMaterial(engine::Shader::Textured);
    material->state.depthTest = engine::DepthTest::Always;
    material->state.cull = engine::CullMode::Off;
    material->state.depthWrite = false;
    material->mainTexture = capture;
    material->renderQueue = queue;
    material->color.a = alpha;
    engine::MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    // Corner i takes texel i. The corners must go round the edge in order, because the two
    // triangles share the diagonal from 0 to 2.
    for (std::size_t i = 0; i < at.size(); ++i) {
        mesh->vertices.push_back({at[i].x, at[i].y, 0});
        mesh->uv.push_back(texels[i]);
    }
    constexpr std::array<int, 6> kQuad{0, 1, 2, 0, 2, 3};
    mesh->SetIndices(kQuad, engine::Topology::Triangles);
    // This puts the origin at the screen's top left corner, so callers give points whose y runs
    // from 0 down to negative values.
    ScreenManager::DrawMesh(mesh, engine::TranslationMatrix({-kScreenCentreX, kScreenCentreY, 0}), material);
}

}  // namespace

// ---- The beam.

void LeaderBeamGimmick::Start(int mode) {
    constexpr int kBeamSound = 171;
    auto gimmick = std::make_unique<LeaderBeamGimmick>();
    LeaderBeamGimmick& beam = *gimmick;
    Field().SetGimmick(std::move(gimmick));
    const CharacterSprite& leader = Field().GetLeader();
    if (leader._image) {
        beam._hasPalette = true;
        const auto& palette = leader._image->GetPalette();
        std::copy_n(palette.begin(), beam._initialPalette.size(), beam._initialPalette.begin());
        for (std::size_t i = 0; i < beam._greyPalette.size(); ++i) {
            const engine::Color32 c = beam._initialPalette[i];
            HsvColor hsv = HsvColor::FromRgb(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
            hsv.saturation = 0;
            beam._greyPalette[i] = engine::ToColor32(hsv.ToColor(c.a / 255.0f));
        }
    }
    beam._mode = mode;
    // Colouring applies its first blend at once, without waiting for the field's next update; the
    // other modes open with the sound instead.
    if (mode == Mode::kColouring) {
        beam.Update();
    } else {
        AudioManager::PlaySe(AudioManager::MakeSoundName(1, kBeamSound));
    }
}

void LeaderBeamGimmick::ApplyPalette(const std::array<engine::Color32, 16>& from,
                                     const std::array<engine::Color32, 16>& to) {
    CharacterSprite& leader = Field().GetLeader();
    // A leader without an image has no palette to blend. The modes still run to their end, since
    // Update advances _t itself.
    if (!_hasPalette || !leader._image) {
        return;
    }
    std::array<engine::Color32, 16> work{};
    for (std::size_t i = 0; i < work.size(); ++i) {
        work[i] = Mix(from[i], to[i], _t);
    }
    leader._image->UpdatePalette(work);
}

void LeaderBeamGimmick::Update() {
    // Greying leads to beaming, beaming to rising, and rising finishes. Colouring is entered only
    // through Start and blends from grey back to the stored colours in about 30 updates; it
    // returns before StepBeam, so it neither captures the leader nor marks it as drawn by the
    // effect.
    switch (_mode) {
        case Mode::kGreying:
            _t += 1.0f / 15;
            ApplyPalette(_initialPalette, _greyPalette);
            if (_t >= 1) {
                _mode = Mode::kBeaming;
            }
            break;
        case Mode::kBeaming:
            _beamStrength = 1;
            _fadeValue -= 0.1f;
            _footLine = 0.5f;
            _beamSpeed += 0.5f;
            if (_fadeValue < -0.5f) {
                _mode = Mode::kRising;
            }
            break;
        case Mode::kRising:
            _fadeValue -= 0.1f;
            _beamSpeed += 4;
            // The offset tested is the one the previous update left, and StepBeam below still
            // draws once after Finish.
            if (_beamOffset > 200) {
                Finish();
            }
            break;
        case Mode::kColouring:
            _t += 1.0f / 30;
            ApplyPalette(_greyPalette, _initialPalette);
            if (_t >= 1) {
                Finish();
            }
            return;
        default:
            break;
    }
    StepBeam();
}

void LeaderBeamGimmick::StepBeam() {
    constexpr int kBeamQueue = 5000;
    // Once the beam has taken the leader only its copy is seen, until the next map brings a new leader.
    CharacterSprite& leader = Field().GetLeader();
    // The flag has to be down while the leader draws itself for camera 0, or the capture would
    // lack it, and up again afterwards so that only the copy shows.
    leader._drawnByEffect = false;
    ScreenManager::BeginCamera(0);
    leader.Update();
    ScreenManager::RenderCamera(0);
    leader._drawnByEffect = true;
    const engine::TextureHandle capture = ScreenManager::GetCameraTexture(0);
    const auto y = static_cast<float>(leader.GetScreenY());
    // Stepped before the capture test, so the effect reaches its end even when there is no
    // capture.
    _beamOffset += _beamSpeed;
    // At -1 and a strength of 1 the copy's alpha is 0; at -0.5 it is half transparent.
    _fadeValue = std::max(_fadeValue, -1.0f);
    _footLine = (y + 8) / kScreenHeight;
    if (!capture) {
        return;
    }
    // The figure's column is pulled up from its feet towards the top: the higher the offset, the thinner it grows.
    const auto w = static_cast<float>(capture->GetWidth());
    // The rows from _beamOffset to y + 8 are stretched over the whole height from the screen's top
    // to the feet. With y at 112 and an offset of 60, rows 60 to 120 fill 120 pixels, twice their
    // own height.
    DrawCapturedQuad(capture, kBeamQueue, std::clamp(1 + _fadeValue * _beamStrength, 0.0f, 1.0f),
                     {engine::Vec2{0, 0}, {0, -8 - y}, {w, -8 - y}, {w, 0}},
                     {engine::Vec2{0, _beamOffset}, {0, y + 8}, {w, y + 8}, {w, _beamOffset}});
}

// ---- The glow of the lamps.

void PaletteGlowGimmick::Start(int flag) {
    auto gimmick = std::make_unique<PaletteGlowGimmick>();
    // Thirty steps of 0.0125 make 0.375: a set flag fades the full glow to none, a clear one
    // raises it from none to full.
    gimmick->_brightness = flag != 0 ? 0.375f : 0.0f;
    gimmick->_step = flag != 0 ? -0.0125f : 0.0125f;
    Field().SetGimmick(std::move(gimmick));
}

void PaletteGlowGimmick::Update() {
    constexpr int kFrames = 30;
    // Updates 1 to 30 change the colours; the 31st only finishes and leaves the last palette in
    // place.
    if (_counter++ >= kFrames) {
        Finish();
        return;
    }
    _brightness += _step;
    // Each update starts from the table's palette, not from the figure's current one, so the
    // brightness is not added twice.
    const Palette& base = PaletteTable::Get(kGlowPalette);
    std::array<engine::Color32, 16> glowing{};
    for (std::size_t i = 0; i < glowing.size(); ++i) {
        const engine::Color32 c = base[i];
        HsvColor hsv = HsvColor::FromRgb(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
        hsv.value += _brightness;
        glowing[i] = engine::ToColor32(hsv.ToColor(c.a / 255.0f));
        glowing[i].a = c.a;
    }
    for (int index = 0; index < Field().GetFieldObjectCount(); ++index) {
        CharacterSprite& figure = *Field().GetFieldObject(index);
        if (figure._graphic == kGlowingGraphic && figure._image) {
            figure._image->UpdatePalette(glowing);
        }
    }
}

// ---- The streaks.

void ColumnWipeGimmick::Start(int flag) {
    auto gimmick = std::make_unique<ColumnWipeGimmick>();
    gimmick->_noFade = flag;
    // A set flag moves the row from top to bottom without a fade; a clear one moves it from bottom
    // to top and fades to black.
    gimmick->_startRow = flag != 0 ? 0.0f : static_cast<float>(kScreenHeight);
    gimmick->_endRow = flag != 0 ? static_cast<float>(kScreenHeight) : 0.0f;
    Field().SetGimmick(std::move(gimmick));
}

void ColumnWipeGimmick::Update() {
    constexpr int kFadeAt = 15;
    constexpr int kFadeLength = 20;
    constexpr int kWipeQueue = 2920;
    constexpr int kFigureQueue = 2921;
    // Only the tile map is updated between BeginCamera and RenderCamera. The figures follow later,
    // one queue above the wipe, so they stay whole in front of the streaks.
    ScreenManager::BeginCamera(0);
    Field().GetTileMap().Update();
    ScreenManager::RenderCamera(0);
    const engine::TextureHandle capture = ScreenManager::GetCameraTexture(0);
    _row = engine::Lerp(_startRow, _endRow, std::clamp(static_cast<float>(_counter) / kFrames, 0.0f, 1.0f));
    ++_counter;
    // The test for equality starts the fade once, on the 15th update.
    if (_noFade == 0 && _counter == kFadeAt) {
        ScreenManager::FadeOutToBlack(kFadeLength);
    }
    if (_counter >= kFrames) {
        GameMain::Flags().mapSpecialDone = true;
        Finish();
    }
    for (int index = 0; index < Field().GetFieldObjectCount(); ++index) {
        CharacterSprite& figure = *Field().GetFieldObject(index);
        figure.SetRenderQueue(kFigureQueue);
        figure.Update();
    }
    if (!capture) {
        return;
    }
    // Every column below the row repeats the row's own pixel.
    const auto w = static_cast<float>(capture->GetWidth());
    const auto h = static_cast<float>(capture->GetHeight());
    const float s = _row;
    // All four corners sample row s, while the quad covers s down to the capture's height. With s
    // at 60 and a height of 240, the lower 180 rows all show row 60.
    DrawCapturedQuad(capture, kWipeQueue, 1, {engine::Vec2{0, -s}, {0, -h}, {w, -h}, {w, -s}},
                     {engine::Vec2{0, s}, {0, s}, {w, s}, {w, s}});
}

}  // namespace ember
