/*
 * Draws the field behind a battle: a background, a tile map whose view can scroll or shake, and
 * for two variants an overlay that opens, closes and blinks. Setup drops the former field, loads
 * the variant's pieces and stays in the loading state until the map is ready and ResetView can
 * place the view. The Start methods set a state and its starting values, and Update, which Draw
 * runs unless the battle is held, advances the one current state, so a newly started motion
 * replaces the last. View position and shake offset are kept apart and joined only for drawing.
 */
#include "battle/rules/view/battle_field_map.h"

#include <fmt/format.h>

#include "core/util/game_util.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_map.h"
#include "sound/audio_manager.h"
#include "storage/byte_stream.h"
#include "storage/delimited_text_table.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr std::string_view kMapTableHeader = "battle field maps";
constexpr int kBattleSoundCategory = 2;
constexpr int kOpenSound = 89;
constexpr int kCloseSound = 90;
/// Frames of the overlay's opening and closing at which it shows its half and its last frame.
constexpr int kHalfFrame = 4;
constexpr int kLastFrame = 24;
constexpr int kBlinkFrames = 3;
constexpr int kClosedTexture = 0;
constexpr int kHalfTexture = 1;
constexpr int kOpenTexture = 2;
constexpr int kBlinkTexture = 3;
// The overlay called right stands at the smaller x and is the one that CreateOverlay mirrors.
constexpr engine::Vec2 kRightOverlayPos{268, 86};
constexpr engine::Vec2 kLeftOverlayPos{629, 86};
constexpr int kShakeX = 10;
constexpr int kShakeY = 6;
/// Variants that have an overlay, and the one whose three map objects start hidden.
constexpr int kLeftOverlayVariant = 8;
constexpr int kRightOverlayVariant = 6;
constexpr int kObjectsVariant = 3;
constexpr int kVariantObjects = 3;

/// The map table's names, by variant + 1 (the first entry is the table's header).
std::vector<std::string> ReadMapNames() {
    std::vector<std::string> names{std::string(kMapTableHeader)};
    const std::unique_ptr<ByteStream> stream = FileUtil::OpenStream(BattleFieldMap::kMapTable);
    // With only the header in the list, no variant has a map.
    if (!stream) {
        return names;
    }
    DelimitedTextTable table;
    table.Parse(*stream, ',');
    for (const DelimitedTextTable::Row& row : table.rows) {
        // An empty row still takes its place, since leaving it out would shift the names of all
        // later variants by one.
        names.push_back(row.empty() ? std::string() : row.front());
    }
    return names;
}

/// The variant's map, or nothing.
std::optional<std::string> MapNameOf(const std::vector<std::string>& names, int variant) {
    const std::size_t entry = static_cast<std::size_t>(variant) + 1;
    // The sign test is needed although entry is unsigned: -1 converted and increased by one wraps
    // to 0, which would pass the other tests and yield the header as a map name.
    if (variant < 0 || entry >= names.size() || names[entry].empty()) {
        return std::nullopt;
    }
    return fmt::format("{}{}", BattleFieldMap::kMapPrefix, names[entry]);
}

std::string OverlayName(std::size_t frame) {
    return fmt::format("{}{}.png", BattleFieldMap::kOverlayPrefix, frame);
}

}  // namespace

BattleFieldMap::BattleFieldMap() : _mapNames(ReadMapNames()) {}

// Requests early decoding of the files that Setup loads for this variant. It reads the table
// afresh and uses _overlayTextures only for its type, so it needs no data of a constructed field.
void BattleFieldMap::DecodeSoon(int variant) {
    FileUtil::DecodeSoon(kBackgroundName);
    if (const std::optional<std::string> map = MapNameOf(ReadMapNames(), variant)) {
        TileMap::DecodePagesSoon(*map);
    }
    if (variant == kLeftOverlayVariant || variant == kRightOverlayVariant) {
        for (std::size_t frame = 0; frame < std::tuple_size_v<decltype(_overlayTextures)>; ++frame) {
            FileUtil::DecodeSoon(OverlayName(frame));
        }
    }
}

BattleFieldMap::~BattleFieldMap() {
    Release();
}

void BattleFieldMap::Setup(int variant, bool scrollIn) {
    // Releasing first lets Setup run again on a field in use, and leaves the texture handles empty
    // for CreateOverlay to fill.
    Release();
    _scrollingIn = scrollIn;
    _backgroundTexture = FileUtil::LoadTexture(kBackgroundName);
    if (_backgroundTexture) {
        // Clamping keeps the filtering at the picture's edges from taking in colour from the
        // opposite edge.
        _backgroundTexture->wrapMode = engine::WrapMode::Clamp;
    }
    _backgroundSprite.emplace();
    _backgroundSprite->SetTexture(_backgroundTexture);
    _backgroundSprite->SetFlipFlags(DrawFlags::kFlipY);
    _backgroundSprite->SetRenderQueue(kBackgroundQueue);
    _backgroundSprite->SetPosition(0, -1);

    _tileMap = std::make_unique<TileMap>();
    if (const std::optional<std::string> map = MapNameOf(_mapNames, variant)) {
        _tileMap->Load(*map, TileMap::kByName);
    }
    if (variant == kLeftOverlayVariant) {
        CreateOverlay(false);
    } else if (variant == kRightOverlayVariant) {
        CreateOverlay(true);
    } else if (variant == kObjectsVariant) {
        for (int index = 0; index < kVariantObjects; ++index) {
            SetObjectValue(index, false);
        }
    }
    _shakeOffset = {};
    _state = State::Loading;
    // Load may have finished the map already; otherwise Update goes on with it and calls ResetView
    // later.
    if (_tileMap->IsLoaded()) {
        ResetView();
    }
}

// Each handle is emptied once released, so a repeated call finds nothing left to free. The state
// and the flags are not touched.
void BattleFieldMap::Release() {
    FileUtil::ReleaseTexture(_backgroundTexture);
    _backgroundTexture = nullptr;
    if (_backgroundSprite) {
        _backgroundSprite->Release();
        _backgroundSprite.reset();
    }
    if (_tileMap) {
        _tileMap->Dispose();
        _tileMap.reset();
    }
    if (_overlaySprite) {
        _overlaySprite->Release();
        _overlaySprite.reset();
    }
    for (engine::TextureHandle& texture : _overlayTextures) {
        FileUtil::ReleaseTexture(texture);
        texture = nullptr;
    }
}

void BattleFieldMap::CreateOverlay(bool right) {
    if (_overlaySprite) {
        _overlaySprite->Release();
    }
    for (std::size_t frame = 0; frame < _overlayTextures.size(); ++frame) {
        _overlayTextures[frame] = FileUtil::LoadTexture(OverlayName(frame));
    }
    // A new overlay stands closed, whatever an earlier field's was.
    _overlayOpen = false;
    _overlaySprite.emplace();
    _overlaySprite->SetTexture(_overlayTextures[kClosedTexture]);
    _overlaySprite->SetRenderQueue(kOverlayQueue);
    _overlayPos = right ? kRightOverlayPos : kLeftOverlayPos;
    _overlaySprite->SetFlipFlags(right ? DrawFlags::kFlipY | DrawFlags::kFlipX : DrawFlags::kFlipY);
}

// Needs a loaded map, as its width decides the view. A scroll-in starts at the right end and has
// its target kScrollInDistance further left. A map narrower than kScrollInWidth stays at the right
// end, and a field without a scroll-in starts on the target.
void BattleFieldMap::ResetView() {
    const auto width = static_cast<float>(_tileMap->mapWidth);
    _viewPos = {width - kViewHalfWidth, kViewY};
    _targetX = static_cast<int>(width - kViewHalfWidth);
    _state = State::ScrollIn;
    if (_tileMap->mapWidth < kScrollInWidth) {
        _scrollingIn = false;
        _state = State::Idle;
        return;
    }
    _targetX = static_cast<int>(width - kViewHalfWidth - kScrollInDistance);
    if (!_scrollingIn) {
        _viewPos.x = width - kViewHalfWidth - kScrollInDistance;
        _state = State::Idle;
    }
}

// _targetX keeps the value from ResetView, so a view that stood on the target is pushed right and
// then scrolls back to the same place.
void BattleFieldMap::StartScrollIn() {
    _state = State::ScrollIn;
    _scrollingIn = true;
    _viewPos.x += kScrollInDistance;
}

void BattleFieldMap::StopShake() {
    // Draw adds the offset in every state, so the last random one would stay visible if it were
    // not zeroed.
    _shakeOffset = {};
    _state = State::Idle;
}

void BattleFieldMap::StartOpen() {
    _state = State::Opening;
    // The count must begin at 0, because the sound and the frames hang on exact values.
    _counter = 0;
}

void BattleFieldMap::StartClose(int duration) {
    _closeDuration = duration;
    _state = State::Closing;
    _counter = 0;
}

void BattleFieldMap::StartBlink() {
    _blinking = true;
    _state = State::Blink;
    // The opening and the closing leave the counter past the blink's length, which would then never end.
    _blinkStep = 0;
    _counter = 0;
}

bool BattleFieldMap::IsMapLoaded() const {
    return _tileMap && _tileMap->IsLoaded();
}

void BattleFieldMap::Update() {
    switch (_state) {
        case State::Loading:
            if (_tileMap && !_tileMap->IsLoaded() && _tileMap->LoadStep()) {
                ResetView();
            }
            break;
        case State::ScrollIn:
            if (_scrollingIn) {
                _viewPos.x -= _scrollSpeed;
                // A step may overshoot: with target 100 and speed 8, 104 becomes 96 and is set to
                // 100. The state remains ScrollIn, but with the flag cleared it moves nothing
                // more.
                if (_viewPos.x <= static_cast<float>(_targetX)) {
                    _viewPos.x = static_cast<float>(_targetX);
                    _scrollingIn = false;
                }
            }
            break;
        case State::Idle:
            break;
        case State::EndlessScroll:
            _viewPos.x -= _scrollSpeed;
            // Adding a period, instead of setting a fixed position, keeps the overshoot and so an
            // even pace. If the period were 500, 498 would become 998.
            if (_viewPos.x < kEndlessPeriod) {
                _viewPos.x += kEndlessPeriod;
            }
            break;
        case State::Shaking: {
            // Each update draws a fresh offset instead of adding to the last, so the view cannot
            // drift. The shake has no end of its own and lasts until the state is changed.
            const int x = GameUtil::RandomRange(-kShakeX, kShakeX);
            const int y = GameUtil::RandomRange(-kShakeY, kShakeY);
            _shakeOffset = {static_cast<float>(x), static_cast<float>(y)};
            break;
        }
        case State::Opening:
            UpdateOpening();
            break;
        case State::Closing:
            UpdateClosing();
            break;
        case State::Blink:
            UpdateBlink();
            break;
    }
}

// Needs an overlay sprite, which the callers test for first.
void BattleFieldMap::ShowOverlayFrame(int frame) {
    _overlaySprite->SetTexture(_overlayTextures[static_cast<std::size_t>(frame)]);
}

// Plays the sound at count 0, shows the half frame at 4 and the open one at 24, so an opening
// takes 25 updates. If there is no overlay, or it is open already, the state goes idle without a
// sound.
void BattleFieldMap::UpdateOpening() {
    if (!_overlaySprite || _overlayOpen) {
        _state = State::Idle;
        _overlayOpen = true;
        return;
    }
    if (_counter == 0) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(kBattleSoundCategory, kOpenSound));
    } else if (_counter == kHalfFrame) {
        ShowOverlayFrame(kHalfTexture);
    } else if (_counter == kLastFrame) {
        ShowOverlayFrame(kOpenTexture);
        _overlayOpen = true;
        _state = State::Idle;
    }
    ++_counter;
}

// Keeps the opening's timing with the textures in reverse. The first branch does not return, so
// the frames below test the sprite again before using it.
void BattleFieldMap::UpdateClosing() {
    if (!_overlaySprite || !_overlayOpen) {
        _overlayOpen = false;
        _state = State::Idle;
    }
    if (_counter == 0) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(kBattleSoundCategory, kCloseSound));
    } else if (_counter == kHalfFrame && _overlaySprite) {
        ShowOverlayFrame(kHalfTexture);
    } else if (_counter == kLastFrame && _overlaySprite) {
        ShowOverlayFrame(kClosedTexture);
        _overlayOpen = false;
        _state = State::Idle;
    }
    ++_counter;
}

// The blink texture is set on the first update, the closed one returns on the fourth, and the
// fifth clears the flag. _blinking therefore stays true one update longer than the blink is seen.
void BattleFieldMap::UpdateBlink() {
    if (!_overlaySprite) {
        _blinking = false;
        _state = State::Idle;
        return;
    }
    switch (_blinkStep) {
        case 0:
            ShowOverlayFrame(kBlinkTexture);
            _blinkStep = 1;
            break;
        case 1:
            if (++_counter == kBlinkFrames) {
                ShowOverlayFrame(kClosedTexture);
                _blinkStep = 2;
                _counter = 0;
            }
            break;
        default:
            _blinkStep = 0;
            _counter = 0;
            _blinking = false;
            _state = State::Idle;
            break;
    }
}

// Added to a map position, this gives the screen position: with viewX at 500, a point at 620 lands
// at 120.
engine::Vec2 BattleFieldMap::MapOrigin() const {
    if (!IsMapLoaded()) {
        return {};
    }
    return {static_cast<float>(-_tileMap->viewX), static_cast<float>(-_tileMap->viewY)};
}

void BattleFieldMap::Draw(bool battleHeld) {
    // Holding the battle stops only the motion; the field is still drawn and its tiles can still
    // animate. Update comes first so that a moved view shows in this same draw.
    if (!battleHeld) {
        Update();
    }
    if (_backgroundSprite) {
        _backgroundSprite->Render();
    }
    if (!IsMapLoaded()) {
        return;
    }
    // The view is the middle of the window whose right edge the screen's right edge shows.
    const engine::Vec2 view = _viewPos + _shakeOffset;
    const int centreX = static_cast<int>(view.x + kViewHalfWidth - static_cast<float>(kScreenCentreX));
    const int centreY = static_cast<int>(view.y) + (kScreenCentreY - static_cast<int>(kViewY));
    _tileMap->SetScroll(centreX, centreY);
    if (animateTiles) {
        _tileMap->Update();
    }
    if (_overlaySprite) {
        // A view that moves right makes the map move left on the screen, so the offset is
        // subtracted to keep the overlay in line: a shake of 10 draws it at 258 instead of 268.
        _overlaySprite->Draw(_overlayPos.x - _shakeOffset.x, _overlayPos.y - _shakeOffset.y);
    }
}

// Returns null while the map is loading as well as for an index out of range. The tile map owns
// the object, so the pointer must not be kept across Release or Setup.
MapObject* BattleFieldMap::GetMapObject(int index) const {
    if (!IsMapLoaded() || index < 0 || index >= std::ssize(_tileMap->mapObjects)) {
        return nullptr;
    }
    return &_tileMap->GetObject(index);
}

engine::Vec2 BattleFieldMap::GetObjectScreenPos(int index) const {
    const MapObject* object = GetMapObject(index);
    if (object == nullptr) {
        return {};
    }
    // The result is the sprite's horizontal middle, while y takes no account of the height.
    // Without a texture the width counts as 0 and x is the object's own.
    float width = 0;
    if (object->sprite && object->sprite->GetTexture()) {
        width = static_cast<float>(object->sprite->GetTexture()->GetWidth());
    }
    return MapOrigin() + engine::Vec2(static_cast<float>(object->x + object->offsetX) + width / 2,
                                      static_cast<float>(object->y + object->offsetY));
}

void BattleFieldMap::SetObjectValue(int index, bool visible) {
    if (GetMapObject(index) != nullptr) {
        _tileMap->SetObjectValue(index, visible);
    }
}

void BattleFieldMap::SwitchShaders() {
    // Only what exists now is switched; a later Setup builds a new tile map and overlay, which
    // need this call again.
    if (IsMapLoaded()) {
        _tileMap->UseColourShaders();
    }
    if (_overlaySprite) {
        _overlaySprite->SwitchShaderKeepQueue();
    }
}

}  // namespace ember
