// A figure's graphic, its place and its steps.

#include "render/sprites/character_sprite.h"

#include <algorithm>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "core/util/checked.h"
#include "core/util/math_util.h"
#include "data/battle/game_state.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "render/sprites/palette_table.h"
#include "render/virtual_screen.h"
#include "storage/file_util.h"

namespace ember {
namespace {

static_assert(CharacterRecord::kLastFigure == sprite_files::kInvisibleGraphic,
              "a character's figure is one of the graphics, the last of which shows nothing");

/// By speed: the frames that a pose of the walk lasts, less one, and the map pixels that a frame covers.
constexpr std::array<std::int16_t, 11> kAnimationPeriods{9, 6, 3, 2, 2, 1, 1, 1, 1, 1, 1};
// Up to speed 8 each value divides the 8 pixels of a tile, so a step ends exactly on a tile: the
// default speed 1 takes four frames.
constexpr std::array<std::int16_t, 9> kStepPixels{1, 2, 4, 8, 8, 8, 8, 8, 8};

/// In one run of battles, this graphic wears another's looks.
constexpr int kDisguisedGraphic = 108;
constexpr int kDisguiseGraphic = 7;
constexpr int kFirstDisguiseBattle = 200;
constexpr int kLastDisguiseBattle = 216;

/// Figures of these sheets also block the two tiles above their own.
constexpr std::array kTallFileNumbers{130, 131, 137, 138};
constexpr int kTallFootprint = 2;

constexpr glm::ivec2 kWholeSheetOffset{-19, 36};
constexpr glm::ivec2 kPlainTextureOffset{-16, 54};
constexpr const char* kPlainTextureName = "field/wagon.png";

/// The bits of `_passThrough`.
constexpr int kPassAlways = 1;
// Kept apart from the lasting bit, so that a new step can clear its own permission without ending
// the other.
constexpr int kPassThisStep = 2;

/// In tiles.
constexpr int kLongPace = 10;
constexpr int kShortPace = 5;

/// From the anchor to the middle of its tile, on the screen.
constexpr int kHalfTile = 9;

void SetBit(int& bits, int bit, bool on) {
    bits = on ? bits | bit : bits & ~bit;
}

}  // namespace

// This also destroys the battle sprites' meshes. Clearing the map afterwards leaves no destroyed
// handles behind, and the next user of a key builds its mesh again.
void CharacterSprite::ReleaseAll() {
    for (const auto& [key, mesh] : _meshCache) {
        engine::DestroyNow(mesh);
    }
    _meshCache.clear();
}

int CharacterSprite::GetFileNumber(int graphic) {
    return PaletteTable::GetGraphic(graphic).fileNumber;
}

void CharacterSprite::SetGraphic(int graphic) {
    const bool disguised = graphic == kDisguisedGraphic &&
                           MathUtil::InRange(GameState::EventBattleCode, kFirstDisguiseBattle, kLastDisguiseBattle);
    LoadGraphic(disguised ? kDisguiseGraphic : graphic, true);
}

void CharacterSprite::LoadGraphic(int graphic, bool reset) {
    ReleaseGraphic();
    _graphic = graphic;
    // The footprint is set before the range check, so the invisible graphic also gets one: its own
    // tile alone.
    _footprintHalfWidth = graphic == kInvisibleGraphic ? 0 : 1;
    _footprintHeight = 0;
    if (MathUtil::OutOfRange(graphic, 0, kInvisibleGraphic - 1)) {
        return;
    }
    _fileNumber = GetFileNumber(graphic);
    if (std::ranges::count(kTallFileNumbers, _fileNumber) != 0) {
        _footprintHeight = kTallFootprint;
    }
    if (reset) {
        // The image comes first because SetUpSpecialGraphic may throw it away again and reuse the
        // renderer made with it. Passing false lets a graphic marked kOwnPalette keep the colours
        // of its sheet.
        LoadImage(false);
        ResetDisplayState();
        SetUpSpecialGraphic();
    }
}

// Unlike LoadGraphic, this leaves footprint, draw offsets and the special-graphic flag alone. A
// pending step direction is still dropped, by ReleaseGraphic.
void CharacterSprite::ChangeGraphic(int graphic) {
    ReleaseGraphic();
    _graphic = graphic;
    // The invisible graphic passes this check, unlike in LoadGraphic, so for the player it is
    // remembered as well.
    if (MathUtil::OutOfRange(graphic, 0, kInvisibleGraphic)) {
        return;
    }
    _fileNumber = GetFileNumber(graphic);
    if (IsPlayer()) {
        RememberPlayerGraphic();
    }
    // Forces the table's palette, even on a graphic marked kOwnPalette.
    LoadImage(true);
}

void CharacterSprite::ReloadGraphic() {
    if (!_image) {
        return;
    }
    // A copy, because the image is released before the name is used.
    const std::string name = _image->GetName();
    _image->Release();
    _image->LoadByName(name);
    ShowImage(false);
}

void CharacterSprite::ReleaseGraphic() {
    ReleaseImage();
    if (_renderer) {
        _renderer->Release();
    }
    _image.reset();
    _renderer.reset();
    // The count, the mode and _moving stay as they were.
    _stepDirection = kNoStep;
}

void CharacterSprite::ReleaseImage() {
    if (_image) {
        _image->Release();
    }
}

void CharacterSprite::SetPalette(int number) {
    // LoadImage makes the renderer together with the image, so testing the image covers both. The
    // reverse does not hold: the plain-texture graphic has a renderer and no image.
    if (_image) {
        _image->UpdatePalette(PaletteTable::Get(number));
        _renderer->SetPaletteTexture(_image->GetPaletteTexture());
    }
}

void CharacterSprite::LoadImage(bool forcePalette) {
    _frameSet = PaletteTable::GetGraphic(_graphic).frameSet;
    const std::string name = sprite_files::SheetName(_fileNumber);
    // Without the sheet the frame set is still taken, but image and renderer stay null after
    // ReleaseGraphic, and the figure shows nothing.
    if (!FileUtil::Exists(name)) {
        return;
    }
    // Loaded into a local first, so that _image is not touched if loading throws.
    auto image = std::make_unique<PaletteImage>();
    image->LoadByName(name);
    _image = std::move(image);
    _renderer = std::make_unique<CharacterSpriteRenderer>();
    _renderer->CreateDefaultMaterials();
    ShowImage(forcePalette);
}

void CharacterSprite::ShowImage(bool forcePalette) {
    const int palette = PaletteTable::GetGraphic(_graphic).palette;
    if (forcePalette || palette != GraphicRecord::kOwnPalette) {
        _image->UpdatePalette(PaletteTable::Get(palette));
    }
    _renderer->SetMainTexture(_image->GetIndexTexture());
    _renderer->SetPaletteTexture(_image->GetPaletteTexture());
}

void CharacterSprite::ResetDisplayState() {
    SetFacing(Facing::kDown);
    _speed = kDefaultSpeed;
    _label.clear();
    _renderQueueOverride = 0;
}

// Ordinary graphics return before the offsets are written and keep whatever offsets the figure
// had.
void CharacterSprite::SetUpSpecialGraphic() {
    _specialGraphic = _graphic == kWholeSheetGraphic || _graphic == kPlainTextureGraphic;
    if (!_specialGraphic) {
        return;
    }
    const glm::ivec2 offset = _graphic == kWholeSheetGraphic ? kWholeSheetOffset : kPlainTextureOffset;
    _drawOffsetX = offset.x;
    _drawOffsetY = offset.y;
    if (_graphic == kPlainTextureGraphic && _renderer) {
        // With the image gone, SetPalette and ReloadGraphic do nothing, and the texture keeps its
        // own colours.
        ReleaseImage();
        _image.reset();
        _renderer->UseTexture(kPlainTextureName);
    }
}

void CharacterSprite::RememberPlayerGraphic() const {
    // The field may not exist; then just the record of the party's first member is updated, if
    // that place is filled.
    if (GameRegistry::Get().field) {
        GameMain::Field()._leaderGraphic = _fileNumber;
    }
    if (const int leader = GameMain::Progress()._members[0]; leader != kNoCharacter) {
        GameMain::Character(leader).SetFigure(_fileNumber);
    }
}

void CharacterSprite::SetTilePosition(int x, int y) {
    _tileX = x;
    _tileY = y;
    SyncPixelFromTile();
}

void CharacterSprite::SyncPixelFromTile() {
    _pixelX = _tileX * kTilePixels;
    _pixelY = _tileY * kTilePixels;
}

void CharacterSprite::SnapToTile() {
    // Division drops the part of a tile already walked: pixel 23 becomes tile 2, and the pixel
    // position goes back to 16.
    SetTilePosition(_pixelX / kTilePixels, _pixelY / kTilePixels);
}

void CharacterSprite::SetScreenPosition(int x, int y) {
    // The pixel fields now hold screen coordinates and no longer match the tile.
    // SyncPixelFromTile, which StartStep calls, replaces them with map pixels.
    _pixelX = x;
    _pixelY = y;
    SetSpriteOffset(x - kScreenCentreX, kScreenCentreY - y);
}

void CharacterSprite::SetSpriteOffset(int x, int y) {
    if (_renderer) {
        _renderer->SetOffset(x, y);
    }
}

glm::ivec2 CharacterSprite::AnchorOnScreen() const {
    if (!_renderer) {
        return {kScreenCentreX, kScreenCentreY};
    }
    // Reverses the conversion in SetScreenPosition, then adds the draw offset. Without a renderer
    // there is no offset to read, and the screen's centre stands in.
    return {kScreenCentreX + _renderer->_offsetX + _drawOffsetX, kScreenCentreY - _renderer->_offsetY + _drawOffsetY};
}

int CharacterSprite::GetScreenX() const {
    return AnchorOnScreen().x + kHalfTile;
}

int CharacterSprite::GetScreenY() const {
    return AnchorOnScreen().y + kHalfTile;
}

void CharacterSprite::StartStep(int direction, int count, bool passThrough, int mode) {
    // Starts from the exact tile, dropping any leftover pixels of an earlier move.
    SyncPixelFromTile();
    _stepCount = count;
    _stepMode = mode;
    _stepDirection = direction;
    SetBit(_passThrough, kPassThisStep, passThrough);
    // Must follow the assignment of _stepMode, which AimAtPaceEnd replaces with kToTarget.
    if (MathUtil::InRange(_motionType, MotionType::kPaceFarRight, MotionType::kPaceRight)) {
        AimAtPaceEnd(direction);
    }
    _moving = true;
}

void CharacterSprite::AimAtPaceEnd(int direction) {
    _stepMode = StepMode::kToTarget;
    // A pace runs from the figure's home tile, where the map placed it.
    if (const FieldMapData* data = GameRegistry::Get().field ? GameMain::Field().GetMapData() : nullptr;
        data != nullptr && _objectId >= 0 && _objectId < std::ssize(data->objects)) {
        _targetTileX = data->objects[static_cast<std::size_t>(_objectId)].p0;
        _targetTileY = data->objects[static_cast<std::size_t>(_objectId)].p1;
    }
    // Each pace has home at one end. With home at x = 20, kPaceFarRight runs between 20 and 30,
    // kPaceRight between 20 and 25, and kPaceLeft between 15 and 20. A direction other than left
    // counts as right.
    if (direction == Facing::kLeft) {
        _targetTileX -= _motionType == MotionType::kPaceLeft ? kShortPace : 0;
    } else if (_motionType != MotionType::kPaceLeft) {
        _targetTileX += _motionType == MotionType::kPaceFarRight ? kLongPace : kShortPace;
    }
}

void CharacterSprite::ClearStep() {
    _stepDirection = 0;
    _stepCount = 0;
    _stepMode = StepMode::kPlain;
}

void CharacterSprite::ResetMotion() {
    _frameCounter = 0;
    // IsIdle looks for kNoStep, since 0 would mean up. It also needs _moving to be false, which
    // this leaves to the caller.
    _stepDirection = kNoStep;
    _stepCount = 0;
}

void CharacterSprite::SetSpeed(int speed) {
    // Checked against the shorter of the two speed tables, so an accepted speed is a valid index
    // in both: 9 falls back to 1.
    _speed = HasIndex(kStepPixels, speed) ? speed : kDefaultSpeed;
}

int CharacterSprite::GetStepPixels() const {
    return At(kStepPixels, _speed);
}

void CharacterSprite::SetPassThrough(bool passThrough) {
    SetBit(_passThrough, kPassAlways, passThrough);
}

void CharacterSprite::UpdateMotion() {
    // Counts down before the early returns, so a held or frozen figure also gets its colours back.
    // A count that starts at 0 never reaches this restore, and the silhouette stays.
    if (_whitenFrames > 0 && --_whitenFrames == 0 && _image) {
        _image->UpdatePalette(PaletteTable::GetForGraphic(_graphic));
    }
    // A held pose wins over kFrozen, and both returns also pause a dissolve.
    if (_holdFrame) {
        _frameCounter = _heldFrame;
        return;
    }
    if (_motionType == MotionType::kFrozen) {
        _frameCounter = 0;
        return;
    }
    if ((_flags & SpriteFlags::kDissolving) != 0) {
        DissolveStep();
    }
    if (_moving || _motionType == MotionType::kAlwaysAnimated || (_flags & SpriteFlags::kStepsInPlace) != 0) {
        Animate();
    } else if (_motionType == MotionType::kPlain) {
        _frameCounter = 0;
    }
}

void CharacterSprite::Animate() {
    int period = _fast ? 1 : At(kAnimationPeriods, _speed);
    if ((_flags & SpriteFlags::kHalfSpeed) != 0) {
        period *= 2;
    }
    // The tick restarts at 1 after an advance, so a pose lasts period + 1 calls: 7 at the default
    // speed, 2 when fast. kHalfSpeed doubles the period and not the sum, which makes 13 of the 7.
    if (_tick > period) {
        _frameCounter += (_flags & SpriteFlags::kDoubleStep) != 0 ? 2 : 1;
        _tick = 0;
    }
    ++_tick;
}

}  // namespace ember
