// The parts that change colours: tints, fades, flashes, shades and palette cycles.

#include "battle/rules/effects/effect_parts.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "render/materials/material_library.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"
#include "render/sprites/battle_sprites.h"

namespace ember {
namespace {

constexpr int kTintQueue = 5000;
/// The battle area: our field spans the whole screen below the strip, so the tint does too (screen y 46 to 540).
constexpr int kAreaLeft = -480;
// Here y runs upwards from the middle of the screen, which is 540 high: 270 - 46 = 224 for the top
// edge, and 224 - 494 = -270 for the bottom.
constexpr int kAreaTop = 224;
constexpr int kAreaWidth = 960;
constexpr int kAreaHeight = 494;
// Ten steps of 25 shift each channel by 250 in all, nearly the full range of 255.
constexpr int kShadeStep = 25;
constexpr int kShadeFrames = 10;

// Red sits in the lowest five bits, then green, then blue. Times 8, the brightest value is 248,
// not 255. For example 0x0C1F gives red 31 * 8 = 248, green 0 and blue 3 * 8 = 24. Entry 0 is
// transparent whatever its colour.
engine::Color32 FromFifteenBits(std::uint16_t colour, int entry) {
    return {(colour & 31) * 8, (colour >> 5 & 31) * 8, (colour >> 10 & 31) * 8, entry == 0 ? 0 : 255};
}

}  // namespace

// ---- The tint.

void RectDrawer::Init() {
    // Lets Init run again without leaving the earlier material and mesh behind.
    Release();
    _material = MaterialLibrary::CreateMaterial(engine::Shader::Flat);
    MaterialLibrary::ApplyDefaults(_material);
    MaterialLibrary::SetCull(_material, engine::CullMode::Off);
    MaterialLibrary::SetZTest(_material, engine::DepthTest::LessEqual);
    MaterialLibrary::SetZWrite(_material, false);
    _material->renderQueue = kTintQueue;
    _mesh = ScreenManager::CreateMesh();
    // A unit quad that hangs down from its origin. Scaled by width and height in Draw, its origin
    // stays the top-left corner, so the mesh never needs rebuilding.
    AddQuad(*_mesh, {0, 0, 1, -1});
    FinishQuads(*_mesh);
}

void RectDrawer::Draw(int x, int y, int width, int height, engine::Color colour) {
    if (!_material || !_mesh) {
        return;
    }
    _matrix = engine::TrsMatrix({static_cast<float>(x), static_cast<float>(y), 0}, engine::kNoRotation,
                                {static_cast<float>(width), static_cast<float>(height), 1});
    _material->color = colour;
    ScreenManager::DrawMesh(_mesh, _matrix, _material);
}

void RectDrawer::Release() {
    engine::DestroyNow(_material);
    engine::DestroyNow(_mesh);
    _material = nullptr;
    _mesh = nullptr;
}

void ScreenTintPart::Setup() {
    // A repeated Setup must hand back a borrowed drawer before asking for another, or the first
    // would never be returned.
    Release();
    _state = 0;
    _drawer = Manager().BorrowDrawer();
    if (_drawer == nullptr) {
        _ownDrawer.Init();
        _drawer = &_ownDrawer;
    }
    colour_ = {1, 1, 1, 1};
}

void ScreenTintPart::Release() {
    // Only a borrowed drawer goes back to the manager; the part's own is recognised by its address
    // and released below.
    if (_drawer != nullptr && _drawer != &_ownDrawer) {
        Manager().ReturnDrawer(*_drawer);
    }
    _drawer = nullptr;
    _ownDrawer.Release();
}

bool ScreenTintPart::Step() {
    // Finish takes effect here, on the next step, which draws nothing and ends the part.
    if (_state == 1) {
        return false;
    }
    if (_state == 0 && _drawer != nullptr) {
        _drawer->Draw(kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight, colour_);
    }
    return true;
}

// ---- Fades and flashes.

void ColourFadePart::Setup(std::shared_ptr<ScreenTintPart> tint, int frames, int delay, engine::Color target) {
    _state = 0;
    _delay = delay;
    _frames = frames;
    _counter = 0;
    _tint = std::move(tint);
    // The start colour is read now, not after the delay. If something else recolours the tint
    // while the fade waits, the step size still comes from this earlier colour.
    _start = _tint ? _tint->GetColour() : engine::Color{};
    _end = target;
}

// Adds an equal share of the whole difference each frame, then sets the target exactly, so
// rounding never shows in the final colour. With 4 frames, three calls add a quarter each and the
// fourth sets _end and returns false.
bool ColourFadePart::FadeStep() {
    if (++_counter < _frames) {
        const auto frames = static_cast<float>(_frames);
        const engine::Color now = _tint->GetColour();
        _tint->SetColour({now.r + (_end.r - _start.r) / frames, now.g + (_end.g - _start.g) / frames,
                          now.b + (_end.b - _start.b) / frames, now.a + (_end.a - _start.a) / frames});
        return true;
    }
    _tint->SetColour(_end);
    _state = 3;
    return false;
}

bool ColourFadePart::Step() {
    switch (_state) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _state = 1;
            [[fallthrough]];
        case 1:
            // With no tint or zero frames the fade ends at once and the tint keeps its colour.
            // This also keeps FadeStep from using a null tint.
            if (!_tint || _frames == 0) {
                return false;
            }
            _state = 2;
            [[fallthrough]];
        case 2:
            return FadeStep();
        default:
            return false;
    }
}

void FlashPart::Init(int kind, int delay) {
    _kind = kind;
    _delay = delay;
    _state = 0;
    _counter = 0;
}

bool FlashPart::Step() {
    switch (_state) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _state = 1;
            [[fallthrough]];
        case 1:
            // The tint is spawned only after the delay, so no drawer is borrowed while the flash
            // waits. A kind other than 0 or 1 keeps the opaque white that Setup gives.
            _tint = Manager().Spawn<ScreenTintPart>();
            _tint->Setup();
            if (_kind == 1) {
                _tint->SetColour({1, 0.15f, 0.15f, 0.55f});
            } else if (_kind == 0) {
                _tint->SetColour({1, 1, 1, 0.55f});
            }
            _state = 2;
            [[fallthrough]];
        case 2:
            // The step that spawns the tint falls through to here and counts as the first.
            // _counter is 0 and then 1 on the two steps that wait, and the third finishes the
            // tint.
            if (_counter++ < 2) {
                return true;
            }
            _tint->Finish();
            _state = 3;
            return false;
        default:
            return false;
    }
}

// ---- Shades.

void MarkShadePart::Init(int slot, EffectSide side, bool darken) {
    _mark = &Manager().GetMark(slot, side);
    _darken = darken;
    _state = 0;
    _counter = 0;
}

bool MarkShadePart::Step() {
    if (_state != 0) {
        return false;
    }
    ++_counter;
    if (_darken) {
        _mark->SubtractColor(kShadeStep, kShadeStep, kShadeStep);
    } else {
        _mark->AddColor(kShadeStep, kShadeStep, kShadeStep);
    }
    // The tenth step still changes the colour before it ends the part. Nothing here undoes the
    // shade, so the figure stays changed until other code resets it.
    if (_counter == kShadeFrames) {
        _state = 1;
        return false;
    }
    return true;
}

// ---- Palette cycles.

void UnitPalettePart::Setup(int slot, EffectSide side, int row, int duration) {
    _state = 0;
    _mark = &Manager().GetMark(slot, side);
    // A row outside the table takes the nearest one, so 5 becomes 1 and -1 becomes 0.
    _row = std::clamp(row, 0, static_cast<int>(kPaletteRows.size()) - 1);
    _duration = duration;
    _elapsed = 0;
    _tick = 0;
}

void UnitPalettePart::Finish() {
    // Only a running cycle can be finished; the next Step then clears the override. Before the
    // first step the call has no effect.
    if (_state == 1) {
        _state = 2;
    }
}

void UnitPalettePart::Rotate() {
    // Entry 0 stays where it is, as it is the transparent one. The other 15 move down one place
    // and entry 1 goes to the end, so 15 turns bring back the first order.
    std::rotate(_colours.begin() + 1, _colours.begin() + 2, _colours.end());
}

void UnitPalettePart::Release() {
    // A cycle cut short, or one without end, gives the figure its own colours back.
    if (_mark != nullptr && _state != 0) {
        // State 0 means this part has set no override yet, so it leaves the figure's palette
        // alone.
        _mark->ClearPaletteOverride();
    }
}

bool UnitPalettePart::Step() {
    if (_state == 0) {
        const auto& row = kPaletteRows[static_cast<std::size_t>(_row)];
        for (std::size_t entry = 0; entry < _colours.size(); ++entry) {
            _colours[entry] = FromFifteenBits(row[entry], static_cast<int>(entry));
        }
        _mark->SetPaletteOverride(_colours);
        _state = 1;
    }
    if (_state == 1) {
        // Turns the colours on every second step: _tick reaches 1, then 2, and starts again from
        // 0. A full round of 15 turns takes 30 steps.
        if (++_tick > 1) {
            Rotate();
            _mark->SetPaletteOverride(_colours);
            _tick = 0;
        }
        // A duration of 0 or less runs until Finish or Release. With 3, three steps return true
        // and the fourth clears the override and ends the part.
        if (_duration <= 0) {
            return true;
        }
        if (++_elapsed <= _duration) {
            return true;
        }
        _state = 2;
    }
    _mark->ClearPaletteOverride();
    return false;
}

}  // namespace ember
