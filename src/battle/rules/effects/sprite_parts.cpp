// The parts that show pool sprites and loaded pictures over the battle.

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "battle/rules/battle_sound.h"
#include "battle/rules/effects/effect_parts.h"
#include "core/util/game_util.h"
#include "engine/graphics/texture.h"
#include "render/sprites/battle_sprites.h"
#include "storage/file_util.h"

namespace ember {
namespace {

// Runs the sprites and pictures that effects lay over the battle, each as a part whose Step
// returns true until it is done. Most parts take one sprite from the manager's pool, wait out a
// delay, play fixed images or a path, then hand the sprite back and clear the pointer. A null from
// AllocSprite ends the part instead of drawing. Some parts drive others: a cast spawns risers, a
// carrier moves a mark, and a run of slashes spawns them one by one.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr int kRiseFrames = 3;
constexpr float kRiseStep = 15;
constexpr int kBobFrames = 7;
constexpr int kStillFrames = 7;
constexpr int kHighQueue = 5000;
constexpr int kLightQueue = 2810;
constexpr int kRiseSteps = 30;

bool OnSideA(EffectSide side) {
    return side == EffectSide::A;
}

}  // namespace

// ---- Rising icons.

void RisingMarkPart::Setup(int slot, int image, int colour, EffectSide side, int delay, int hold) {
    _state = 0;
    _image = image;
    _colour = colour;
    _delay = delay;
    _hold = hold;
    _position = Manager().GetUnitScreenPos(slot, side);
}

// Rises 45 in three steps, the first on the step that shows it, bobs for seven, then rests. The
// seven bobs of 1 go down four times and up three, so the icon settles 44 above where it began.
bool RisingMarkPart::Step() {
    switch (_state) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            // Taken only after the delay, so an icon that is still waiting holds no sprite from
            // the pool.
            _sprite = Manager().AllocSprite(*this);
            if (_sprite == nullptr) {
                return false;
            }
            _sprite->SetVisible(true);
            _sprite->SetImage(_image);
            _sprite->SetPalette(_colour);
            _count = 0;
            _state = 1;
            [[fallthrough]];
        case 1:
            _position.y -= kRiseStep;
            _sprite->SetPosition(_position.x, _position.y);
            if (++_count == kRiseFrames) {
                _count = 0;
                _state = 2;
            }
            return true;
        case 2:
            // Down one, then up and down three times.
            _position.y += (_count == 0 || _count % 2 == 0) ? 1.0f : -1.0f;
            _sprite->SetPosition(_position.x, _position.y);
            if (++_count == kBobFrames) {
                _count = 0;
                _state = 3;
            }
            return true;
        case 3:
            if (++_count <= kStillFrames + _hold) {
                return true;
            }
            Manager().FreeSprite(*_sprite, *this);
            _sprite = nullptr;
            _state = 4;
            return false;
        default:
            return false;
    }
}

// ---- Slashes.

void SequenceSpritePart::Setup(float x, float y) {
    _sprite = Manager().AllocSprite(*this);
    _state = 0;
    _index = 0;
    if (_sprite != nullptr) {
        _sprite->SetVisible(true);
        _sprite->SetPosition(x, y);
        _sprite->SetImage(kImages[0]);
        _sprite->SetPalette(3);
        // Left hidden until Step has waited out the delay, though the sprite is already taken from
        // the pool.
        _sprite->SetVisible(false);
    }
}

bool SequenceSpritePart::Step() {
    if (_sprite == nullptr) {
        return false;
    }
    switch (_state) {
        case 0:
            if (Waits(delay)) {
                return true;
            }
            BattleSound::Play(78);
            _sprite->SetVisible(true);
            _state = 1;
            _tick = 0;
            [[fallthrough]];
        case 1:
            // The last image keeps its three frames; the step after it gives the sprite back.
            if (_index >= static_cast<int>(kImages.size())) {
                Manager().FreeSprite(*_sprite, *this);
                _sprite = nullptr;
                _state = 2;
                return false;
            }
            _sprite->SetImage(kImages[static_cast<std::size_t>(_index)]);
            if (++_tick >= 3) {
                _tick = 0;
                ++_index;
            }
            return true;
        default:
            return false;
    }
}

void BattleEffect13Part::Setup(int slot, EffectSide side, int delay) {
    _slot = slot;
    _side = side;
    _delay = delay;
    _count = 0;
    _state = 0;
    // The first burst lands on the unit itself; the others are scattered up to 64 away on each
    // axis.
    _offsets[0] = {};
    for (std::size_t i = 1; i < _offsets.size(); ++i) {
        const float x = RandomFloat(-64, 64);
        const float y = RandomFloat(-64, 64);
        _offsets[i] = {x, y};
    }
}

// State 1 spawns a burst and state 2 waits for it. When a burst is done the code drops through to
// the spawn below on the same step, so there is no idle step between two bursts.
bool BattleEffect13Part::Step() {
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        _state = 1;
    }
    if (_state == 2) {
        if (!_burst->IsDone()) {
            return true;
        }
        if (++_count == static_cast<int>(_offsets.size())) {
            _state = 3;
            return false;
        }
        _state = 1;
    }
    if (_state != 1) {
        return false;
    }
    // The unit's place is asked for again at each burst, so later ones follow a unit that has
    // moved.
    const engine::Vec2 at = Manager().GetUnitScreenPos(_slot, _side) + _offsets[static_cast<std::size_t>(_count)];
    Manager().GetMark(_slot, _side).SetEnabled(false);
    _burst = Manager().Spawn<SequenceSpritePart>();
    _burst->Setup(at.x, at.y);
    _state = 2;
    return true;
}

// ---- Coins.

void BouncingSpritePart::Setup(EffectSide side, int delay) {
    _side = side;
    _delay = delay;
    _state = 0;
    _sprite = Manager().AllocSprite(*this);
}

bool BouncingSpritePart::Step() {
    if (_sprite == nullptr) {
        return false;
    }
    switch (_state) {
        case 0: {
            if (Waits(_delay)) {
                return true;
            }
            _sprite->SetVisible(true);
            _sprite->SetImage(20);
            _sprite->SetPalette(21);
            _sprite->SetRenderQueue(kLightQueue);
            // b picks an angle between zero and a quarter turn, which sets both the sideways
            // spread and the landing height. With b = 32 the angle is 45 degrees and d about 90.5;
            // if e comes out as 10, side A starts at x 288 and lands at x 400.5, y about 383.6.
            // Side B mirrors this about x 480.
            const int b = GameUtil::RandomRange(0, 64);
            const float angle = static_cast<float>(b) / 64 * kHalfPi;
            const float d = std::sin(angle) * 128;
            // The upper bound is kept at 1 or more, since d is 0 when b is 0.
            const int e = GameUtil::RandomRange(0, std::max(static_cast<int>(d), 1));
            const auto fb = static_cast<float>(b);
            const auto fe = static_cast<float>(e);
            _start = OnSideA(_side) ? engine::Vec2{fb + 256, 0} : engine::Vec2{704 - fb, 0};
            _end = {OnSideA(_side) ? d + 320 - fe : 640 - d + fe, 448 - 220 * (1 - std::cos(angle))};
            // The fall is split in two: _drop, between half and all of it, is added with a slow
            // start, and what stays in _end.y is covered at even speed. If the landing is at 383.6
            // and _drop is 300, the even part runs to 83.6; halfway along, the coin is at 41.8
            // plus about 87.9.
            _drop = RandomFloat((_end.y - _start.y) / 2, _end.y - _start.y);
            _end.y -= _drop;
            _frames = GameUtil::RandomRange(16, 24);
            _position = _start;
            _count = 0;
            _state = 1;
            [[fallthrough]];
        }
        case 1: {
            _position += (_end - _start) / static_cast<float>(_frames);
            ++_count;
            const float fall =
                _drop * (1 - std::cos(static_cast<float>(_count) / static_cast<float>(_frames) * kHalfPi));
            _sprite->SetPosition(_position.x, _position.y + fall);
            if (_count < _frames) {
                return true;
            }
            _sprite->SetPosition(_end.x, _end.y + _drop);
            _sprite->SetImage(21);
            BattleSound::Play(86);
            _blinks = 10;
            _interval = 12;
            _count = 0;
            _state = 2;
            return true;
        }
        case 2:
            // Flips visibility every _interval + 1 steps, and each hiding halves the interval: 12,
            // 6, 3, 1, then 0, where it flips on every step. Only hidings count against _blinks,
            // so the tenth one frees the sprite.
            if (++_count <= _interval) {
                return true;
            }
            _count = 0;
            _sprite->SetVisible(!_sprite->IsVisible());
            if (!_sprite->IsVisible()) {
                _interval /= 2;
                if (--_blinks == 0) {
                    Manager().FreeSprite(*_sprite, *this);
                    _sprite = nullptr;
                    _state = 3;
                    return false;
                }
            }
            return true;
        default:
            return false;
    }
}

// ---- The carrier and its mark.

void AnimatedMarkPart::Finish() {
    // Only marks the part for its end; the sprite goes back to the pool on the next Step. In any
    // state but 1 the call changes nothing.
    if (_state == 1) {
        _state = 2;
    }
}

bool AnimatedMarkPart::Step() {
    switch (_state) {
        case 0:
            _sprite = Manager().AllocSprite(*this);
            if (_sprite == nullptr) {
                return false;
            }
            _sprite->SetVisible(true);
            _sprite->SetImage(84);
            _sprite->SetPalette(104);
            _state = 1;
            [[fallthrough]];
        case 1:
            // Images 84 to 87 take turns, changing every fourth step. position and mirror are read
            // on each step, so the owner moves the mark by writing to them.
            if (++_tick > 3) {
                _tick = 0;
                _frame = (_frame + 1) % 4;
                _sprite->SetImage(84 + _frame);
            }
            _sprite->SetPosition(position.x, position.y);
            _sprite->SetFacing(mirror);
            return true;
        case 2:
            if (_sprite != nullptr) {
                Manager().FreeSprite(*_sprite, *this);
                _sprite = nullptr;
            }
            _state = 3;
            return false;
        default:
            return false;
    }
}

void BattleEffect54Part::Setup(int delay, float y, float targetX) {
    _state = 0;
    _count = 0;
    _delay = delay;
    _position = {176, y};
    _target = {targetX, y};
}

bool BattleEffect54Part::Step() {
    switch (_state) {
        case 0: {
            if (Waits(_delay)) {
                return true;
            }
            _mark = Manager().Spawn<AnimatedMarkPart>();
            _mark->Init();
            _mark->mirror = false;
            _mark->position = _position;
            const engine::Vec2 way = _target - _position;
            const float length = glm::length(way);
            // Ten units a step towards the target. A target equal to the start has no direction,
            // so the fallback avoids a division by zero.
            _velocity = length > 0 ? way / length * 10.0f : engine::Vec2{10, 0};
            _state = 1;
            return true;
        }
        case 1:
            // Arrives when one more move would leave the carrier farther from the target than it
            // is now. From 176 to 520 it makes 34 moves to 516; the next would reach 526, 6 away
            // instead of 4, so it is put on 520.
            if (std::abs(_position.x + _velocity.x - _target.x) > std::abs(_position.x - _target.x)) {
                _position = _target;
                _state = 2;
                _count = 0;
            } else {
                _position += _velocity;
            }
            _mark->position = _position;
            return true;
        case 2:
            if (++_count < 6) {
                return true;
            }
            BattleSound::Play(71);
            _count = 0;
            _state = 3;
            return true;
        case 3: {
            ++_count;
            _position.x += 2.5f;
            // The mark leaps along a sine that rises quickly and then slows, while _position.y
            // stays on the ground line. From y 204 the ninth step lifts it about 162 to y 42, past
            // the limit of 48, and the ride ends there; fifteen steps is the most it can take.
            const float rise = 200 * std::sin(-static_cast<float>(_count) / 15 * kHalfPi);
            _mark->position = {_position.x, _position.y + rise};
            if (_mark->position.y > 48 && _count < 15) {
                return true;
            }
            // The mark is a part of its own and frees its own sprite, so it has to be told to end
            // or it would go on looping.
            _mark->Finish();
            _state = 4;
            return false;
        }
        default:
            return false;
    }
}

// ---- Dust and smoke.

void BattleEffect18Part::Setup(int slot, EffectSide side, int delay) {
    _delay = delay;
    _state = 0;
    _index = 0;
    _tick = 0;
    _sprite = Manager().AllocSprite(*this);
    if (_sprite != nullptr) {
        _sprite->SetImage(kImages[0]);
        _sprite->SetPalette(18);
        const engine::Vec2 at = Manager().GetUnitScreenPos(slot, side);
        _sprite->SetPosition(at.x, at.y);
        _sprite->SetRenderQueue(kHighQueue);
    }
}

bool BattleEffect18Part::Step() {
    if (_sprite == nullptr) {
        return false;
    }
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        _sprite->SetVisible(true);
        _state = 1;
    }
    // The last image keeps its four frames; the step after it gives the sprite back.
    if (_index >= static_cast<int>(kImages.size())) {
        Manager().FreeSprite(*_sprite, *this);
        _sprite = nullptr;
        return false;
    }
    _sprite->SetImage(kImages[static_cast<std::size_t>(_index)]);
    if (++_tick >= 4) {
        _tick = 0;
        ++_index;
    }
    return true;
}

void UnitStrikePart::Setup(int slot, EffectSide side, int delay) {
    _side = side;
    _delay = delay;
    _index = 0;
    _state = 0;
    _count = 0;
    _sprite = Manager().AllocSprite(*this);
    if (_sprite != nullptr) {
        _position = Manager().GetUnitScreenPos(slot, side);
        _sprite->SetPalette(11);
        _sprite->SetFacing(OnSideA(side));
    }
}

bool UnitStrikePart::Step() {
    if (_sprite == nullptr) {
        return false;
    }
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        _sprite->SetVisible(true);
        _state = 1;
    }
    // The last image keeps its four frames; the step after it gives the sprite back.
    if (_index >= static_cast<int>(kImages.size())) {
        Manager().FreeSprite(*_sprite, *this);
        _sprite = nullptr;
        return false;
    }
    const auto index = static_cast<std::size_t>(_index);
    // kOffsets runs alongside kImages, so each image needs its offset at the same index. The
    // offset is mirrored for side B.
    const auto offset = static_cast<float>(kOffsets[index]);
    _sprite->SetImage(kImages[index]);
    _sprite->SetPosition(OnSideA(_side) ? _position.x + offset : _position.x - offset, _position.y);
    if (++_count >= 4) {
        _count = 0;
        ++_index;
    }
    return true;
}

// ---- Casting.

void RisingSpritePart::Setup(EffectSide side, int slot, int delay) {
    _side = side;
    _delay = delay;
    _state = 0;
    _counter = 0;
    _start = Manager().GetUnitScreenPos(slot, side);
    _target = OnSideA(side) ? engine::Vec2{256, 0} : engine::Vec2{704, 0};
    _sprite = Manager().AllocSprite(*this);
}

bool RisingSpritePart::Step() {
    if (_sprite == nullptr) {
        return false;
    }
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        _sprite->SetVisible(true);
        _sprite->SetImage(17);
        _sprite->SetRenderQueue(kLightQueue);
        _sprite->SetPalette(19);
        _sprite->SetPosition(_start.x, _start.y);
        BattleSound::Play(83);
        _state = 1;
        return true;
    }
    // Thirty frames on the way, the last of them on the target; the step after them gives the sprite back.
    if (_counter >= kRiseSteps) {
        Manager().FreeSprite(*_sprite, *this);
        _sprite = nullptr;
        return false;
    }
    ++_counter;
    // x moves evenly while y follows a sine, fast at first and slow near the top. From (100, 300)
    // on side A, counter 15 gives t = 0.5, x = 178 and y about 88.
    const float t = static_cast<float>(_counter) / kRiseSteps;
    const float x = _start.x + (_target.x - _start.x) * t;
    const float y = _start.y + (_target.y - _start.y) * std::sin(t * kHalfPi);
    _sprite->SetPosition(_counter == kRiseSteps ? _target.x : x, _counter == kRiseSteps ? _target.y : y);
    return true;
}

void UnitCastPart::Setup(EffectSide side, int slot, int delay) {
    _side = side;
    _slot = slot;
    _delay = delay;
    _state = 0;
    _riserCount = 0;
    _risers = {};
    _sprite = Manager().AllocSprite(*this);
}

// Shows the unit's mark again, but only if this part hid it, so a cast that ends during its delay
// leaves the mark alone.
void UnitCastPart::Release() {
    if (_markHidden) {
        Manager().GetMark(_slot, _side).SetEnabled(true);
        _markHidden = false;
    }
}

bool UnitCastPart::Step() {
    if (_sprite == nullptr) {
        return false;
    }
    if (_state == kAborted) {
        Manager().FreeSprite(*_sprite, *this);
        _sprite = nullptr;
        Release();
        return false;
    }
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        BattleOverlaySprite& mark = Manager().GetMark(_slot, _side);
        mark.SetEnabled(false);
        _markHidden = true;
        const engine::Vec2 at = Manager().GetUnitScreenPos(_slot, _side);
        _sprite->SetVisible(true);
        _sprite->SetPosition(at.x, at.y);
        _sprite->SetImage(29);
        _sprite->SetPalette(1);
        _sprite->SetFacing(OnSideA(_side));
        _sprite->SetRenderQueue(mark.GetRenderQueue());
        _phase = 0;
        _tick = 0;
        _state = 1;
        return true;
    }
    if (++_tick < 3) {
        return true;
    }
    _tick = 0;
    switch (_phase) {
        case 0:
            _sprite->SetImage(31);
            break;
        case 1:
            _sprite->SetImage(32);
            // One riser leaves per round of four phases, which is twelve steps, until the array is
            // full. A riser lasts 32 steps, so their flights overlap.
            if (_riserCount < static_cast<int>(_risers.size())) {
                auto riser = Manager().Spawn<RisingSpritePart>();
                riser->Setup(_side, _slot, 0);
                _risers[static_cast<std::size_t>(_riserCount++)] = std::move(riser);
            }
            break;
        case 2:
            _sprite->SetImage(34);
            break;
        default:
            // The cast can end only in this phase, so it closes on image 29, the one it opened
            // with. As the risers overlap, they are all done only after the last has been sent, as
            // long as the pool had sprites for them.
            _sprite->SetImage(29);
            // A riser that got no sprite ends at once, and the cast goes on with fewer.
            if (_riserCount > 0 && BattleEffect::AllDone(_risers)) {
                Manager().FreeSprite(*_sprite, *this);
                _sprite = nullptr;
                Release();
                return false;
            }
            break;
    }
    _phase = (_phase + 1) % 4;
    return true;
}

// ---- A looping picture.

void TextureLoopPart::Setup() {
    _state = 0;
    _frame = 0;
    _tick = 0;
    for (std::size_t i = 0; i < _textures.size(); ++i) {
        _textures[i] = FileUtil::LoadTexture(fmt::format(fmt::runtime(kNamePattern), i + 1));
    }
    // Whole pixels: an odd size puts the picture's extra column and row on the right and at the bottom.
    _half = _textures[0] ? engine::Vec2(static_cast<float>(_textures[0]->GetWidth() / 2),
                                        static_cast<float>(_textures[0]->GetHeight() / 2))
                         : engine::Vec2{};
    // The picture starts without the sideways flip, so SetFlip has to come after Setup; before it
    // there is no picture and the call does nothing.
    _picture.emplace();
    _picture->SetTexture(_textures[0]);
    _picture->SetRenderQueue(2799);
    _picture->SetFlipFlags(DrawFlags::kFlipY);
}

void TextureLoopPart::SetFlip(bool flip) {
    if (_picture) {
        _picture->SetFlipFlags(flip ? DrawFlags::kFlipY | DrawFlags::kFlipX : DrawFlags::kFlipY);
    }
}

void TextureLoopPart::Release() {
    for (engine::TextureHandle& texture : _textures) {
        FileUtil::ReleaseTexture(texture);
        texture = nullptr;
    }
    if (_picture) {
        _picture->Release();
        _picture.reset();
    }
}

bool TextureLoopPart::Step() {
    if (_state == 1 || !_picture) {
        return false;
    }
    // Changes the picture every third step, so the loop of four takes twelve. Step does not end
    // the loop by itself: it runs until _state is 1 or Release has dropped the picture.
    if (++_tick > 2) {
        _tick = 0;
        _frame = (_frame + 1) % 4;
        _picture->SetTexture(_textures[static_cast<std::size_t>(_frame)]);
    }
    // position is the centre of the picture; a width of 65 gives a half of 32.
    _picture->Draw(position.x - _half.x, position.y - _half.y);
    return true;
}

}  // namespace ember
