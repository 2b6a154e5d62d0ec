// The parts that move combatants: straight walks, hops, entrances, a thrown blade and the leader's run.

#include <cmath>

#include "battle/rules/battle_screen_motion.h"
#include "battle/rules/battle_sound.h"
#include "battle/rules/effects/effect_parts.h"
#include "core/util/game_util.h"
#include "render/sprites/battle_sprites.h"

namespace ember {
namespace {

// Moves combatant records about the screen as small parts that advance one stage per Step call,
// where true means still running and false means the part has ended. An owner spawns a part
// through Manager(), calls its Setup method, and then polls IsDone. Larger parts build on smaller
// ones: the side advance spawns entrances, an entrance spawns a walk, and the thrown mark spawns a
// spinning sprite and then a hop. The link between them is the unit record. Walks and hops write
// positions with PlaceUnit, and other parts read them back with GetUnitScreenPos.
constexpr int kRandomSteps = 1 << 16;
// The entrance offsets are added to the unit's home x, so side A starts to the right of its place
// and side B to the left.
constexpr float kEntranceOffsetA = 192;
constexpr float kEntranceOffsetB = -128;
constexpr int kHopFrames = 12;
constexpr int kHopHeight = 106;

bool OnSideA(EffectSide side) {
    return side == EffectSide::A;
}

}  // namespace

// Maps a whole random step onto the float range. Step 0 gives low and step 65535 gives high, so
// dividing by one less than the step count lets the top value be reached.
float RandomFloat(float low, float high) {
    const int step = GameUtil::RandomRange(0, kRandomSteps);
    return low + (high - low) * static_cast<float>(step) / static_cast<float>(kRandomSteps - 1);
}

// ---- Straight walks.

void UnitMovePart::Begin(int slot, EffectSide side, int delay, bool faceMotion, float targetX, float targetY) {
    _state = 0;
    _slot = slot;
    _side = side;
    _delay = delay;
    _faceMotion = faceMotion;
    _target = {targetX, targetY};
    // The start is read here and not when the delay ends. A unit that something else moves during
    // the delay jumps back to this point when the walk begins.
    _position = Manager().GetUnitScreenPos(slot, side);
}

// Speed is in pixels per step and must not be zero, since the frame count divides by it.
void UnitMovePart::SetupSpeed(int slot, EffectSide side, int delay, bool faceMotion, float targetX, float targetY,
                              float speed) {
    Begin(slot, side, delay, faceMotion, targetX, targetY);
    const engine::Vec2 way = _target - _position;
    const float distance = glm::length(way);
    // A unit already at its target has no direction to normalise, so its velocity is zero. The
    // walk then lasts a single frame.
    _velocity = distance > 0 ? way / distance * speed : engine::Vec2{};
    // The extra frame is the one that snaps to the target. With distance 95 and speed 10 this
    // gives 9 + 1 = 10 frames: nine moves cover 90 pixels, and the tenth step covers the last 5.
    _frames = static_cast<int>(distance / speed) + 1;
}

void UnitMovePart::SetupFrames(int slot, int frames, EffectSide side, int delay, bool faceMotion, float targetX,
                               float targetY) {
    Begin(slot, side, delay, faceMotion, targetX, targetY);
    SetFrames(frames);
}

// Spreads the way from the current position over a fixed number of steps. It can follow SetupSpeed
// to replace the pace derived there, but must come before the first Step, because it measures from
// the start position. At least one frame keeps the division valid.
void UnitMovePart::SetFrames(int frames) {
    _frames = std::max(frames, 1);
    _velocity = (_target - _position) / static_cast<float>(_frames);
}

bool UnitMovePart::Step() {
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        _state = 1;
        // The sound waits for the end of the delay, so units with different delays are heard one
        // after another. Zero means silent.
        if (sound != 0) {
            BattleSound::PlayNumber(sound);
        }
    }
    if (_state != 1) {
        return false;
    }
    CombatantRecord& unit = Manager().GetUnit(_slot, _side);
    const int frames = _frames--;
    // The last frame sets the target itself instead of adding the velocity, which removes rounding
    // drift and any short remainder. The part still returns true here and ends on the following
    // step.
    if (frames <= 1) {
        _position = _target;
        _state = 2;
    } else {
        _position += _velocity;
        if (_faceMotion) {
            // Facing 1 goes with movement to the left. A purely vertical walk also gets 1, and a
            // walk of one frame keeps the facing it had, because this branch is not reached.
            unit.facing = _velocity.x <= 0 ? 1 : 0;
        }
    }
    BattleEffectManager::PlaceUnit(unit, _position.x, _position.y);
    return true;
}

// ---- Hops.

void UnitHopPart::Setup(int slotAndSound, EffectSide side, int frames, int height, int repeats, int delay,
                        float targetX, float targetY) {
    _slot = slotAndSound & 0xFF;
    _sound = slotAndSound >> 8;
    _side = side;
    _counter = 0;
    _frames = std::max(frames, 1);
    _height = height;
    _repeats = repeats;
    _delay = delay;
    _base = Manager().GetUnitScreenPos(_slot, side);
    _start = _base;
    // A target coordinate of zero or less means staying at the unit's own coordinate, which is how
    // the hop on the spot passes -1 for both.
    _target = {targetX > 0 ? targetX : _start.x, targetY > 0 ? targetY : _start.y};
}

void UnitHopPart::SetupInPlace(int slot, EffectSide side, int repeats, int delay) {
    Setup(slot, side, kHopFrames, kHopHeight, repeats, delay, -1, -1);
}

bool UnitHopPart::Step() {
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        if (_sound != 0) {
            BattleSound::Play(_sound);
        }
        _state = 1;
    }
    if (_state == 1) {
        // The count is taken before a hop begins, so two repeats give two hops and the third pass
        // ends the part. With zero repeats the unit is never placed.
        if (--_repeats < 0) {
            _state = 3;
            return false;
        }
        _state = 2;
    }
    if (_state != 2) {
        return false;
    }
    engine::Vec2 drawn{};
    if (BattleScreenMotion::StepLinearMotion(_frames, _height, _counter, _base.x, _base.y, drawn.x, drawn.y, _start.x,
                                             _start.y, _target.x, _target.y)) {
        // After the first landing start and target are equal, so further repeats hop on the
        // landing spot instead of travelling again.
        _start = _target;
        _state = 1;
    }
    BattleEffectManager::PlaceUnit(Manager().GetUnit(_slot, _side), drawn.x, drawn.y);
    return true;
}

// ---- Entrances.

void UnitEntrancePart::Setup(int slot, EffectSide side, bool walkAtOnce, float speed) {
    _state = 0;
    _slot = slot;
    _side = side;
    _walkAtOnce = walkAtOnce;
    _speed = speed;
}

// Has an effect only on a unit that stands waiting, so a late call cannot restart a walk that has
// begun.
void UnitEntrancePart::ReleaseWait() {
    if (_state == kWaiting) {
        _state = kReleased;
    }
}

bool UnitEntrancePart::Step() {
    if (_state == 0) {
        // Home has to be read before the unit is shifted, because it is the place the walk later
        // returns to.
        _home = Manager().GetUnitScreenPos(_slot, _side);
        const float offset = OnSideA(_side) ? kEntranceOffsetA : kEntranceOffsetB;
        BattleEffectManager::PlaceUnit(Manager().GetUnit(_slot, _side), _home.x + offset, _home.y);
        _state = kWaiting;
        if (!_walkAtOnce) {
            return true;
        }
        // Walking at once skips the waiting state, and the switch below spawns the walk in this
        // same step.
        _state = kReleased;
    }
    switch (_state) {
        case kWaiting:
            return true;
        case kReleased:
            _move = Manager().Spawn<UnitMovePart>();
            _move->SetupSpeed(_slot, _side, 0, false, _home.x, _home.y, _speed);
            _state = 3;
            return true;
        case 3:
            if (_move->IsDone()) {
                _state = 4;
                return false;
            }
            return true;
        default:
            return false;
    }
}

void SideAdvancePart::Setup(EffectSide side, bool walkAtOnce, float speed) {
    _state = 0;
    _side = side;
    _walkAtOnce = walkAtOnce;
    _speed = speed;
}

void SideAdvancePart::ReleaseWaiting() {
    for (int i = 0; i < _partCount; ++i) {
        // The entrance parts are created in the first Step, and the count limits the loop to
        // entries that were filled.
        _parts[static_cast<std::size_t>(i)]->ReleaseWait();
    }
}

// The first call creates an entrance for each present slot, and later calls wait until they have
// all finished. The slots are collected once, so a unit that becomes present afterwards gets no
// entrance from this part.
bool SideAdvancePart::Step() {
    if (_state == 0) {
        const EffectSlots slots = Manager().GetPresentSlots(_side);
        if (!OnSideA(_side)) {
            for (const int slot : slots) {
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, _side);
                BattleEffectManager::PlaceUnit(Manager().GetUnit(slot, _side), at.x, at.y);
            }
        }
        _partCount = 0;
        for (const int slot : slots) {
            auto part = Manager().Spawn<UnitEntrancePart>();
            part->Setup(slot, _side, _walkAtOnce, _speed);
            _parts[static_cast<std::size_t>(_partCount++)] = std::move(part);
        }
        _state = 1;
        return true;
    }
    if (_state == 1 && BattleEffect::AllDone(_parts)) {
        _state = 2;
        return false;
    }
    return _state == 1;
}

// ---- The thrown blade.

void SpinningMarkPart::Setup() {
    _sprite = Manager().AllocSprite(*this);
    position = {480, 270};
    if (_sprite != nullptr) {
        _sprite->SetVisible(true);
        _sprite->SetImage(44);
        _sprite->SetPalette(20);
    }
}

// Finish from the owner leads to state 1, in which the sprite is given back before the part ends.
// Until then the part keeps returning true, however long the flight takes.
bool SpinningMarkPart::Step() {
    if (_state == 1) {
        if (_sprite != nullptr) {
            Manager().FreeSprite(*_sprite, *this);
            _sprite = nullptr;
        }
        return false;
    }
    if (_state != 0) {
        return true;
    }
    if (_sprite == nullptr) {
        return true;  // no sprite to show; it still waits for its owner's finish
    }
    // The picture changes on every third step, so the four turns take twelve steps. Two images
    // serve for all four, because the same flag sets both facing and upright.
    if (++_tick > 2) {
        _tick = 0;
        constexpr std::array<std::pair<int, bool>, 4> kTurns{{{45, true}, {44, false}, {45, false}, {44, true}}};
        const auto& [image, flag] = kTurns[static_cast<std::size_t>(_phase)];
        _sprite->SetImage(image);
        _sprite->SetFacing(flag);
        _sprite->SetUpright(flag);
        _phase = (_phase + 1) % 4;
    }
    _sprite->SetPosition(position.x, position.y);
    return true;
}

void ThrownMarkPart::Setup(int slot, EffectSide side, int delay) {
    _state = 0;
    _slot = slot;
    _side = side;
    _delay = delay;
}

// Runs a throw from start to end: the mark flies in an arc from the unit's position to a random
// point near it, and then the unit itself hops twice on the spot.
bool ThrownMarkPart::Step() {
    switch (_state) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _state = 1;
            [[fallthrough]];
        case 1: {
            // Unlike the walk, this reads the unit's position after the delay, so the throw starts
            // from where the unit then stands.
            _start = Manager().GetUnitScreenPos(_slot, _side);
            _position = _start;
            const float dx = RandomFloat(-60, 60);
            const float dy = RandomFloat(-30, 30);
            _goal = _start + engine::Vec2(dx, dy);
            _height = GameUtil::RandomRange(180, 240);
            _counter = 0;
            _mark = Manager().Spawn<SpinningMarkPart>();
            _mark->Setup();
            _mark->position = _start;
            _state = 2;
            return true;
        }
        case 2: {
            engine::Vec2 drawn{};
            // The duration follows from the height: a throw 180 high takes 30 frames and one 210
            // high takes 35, so higher throws stay in the air longer.
            const bool arrived = BattleScreenMotion::StepLinearMotion(std::max(_height / 6, 1), _height, _counter,
                                                                      _position.x, _position.y, drawn.x, drawn.y,
                                                                      _start.x, _start.y, _goal.x, _goal.y);
            _mark->position = drawn;
            if (arrived) {
                _state = 3;
                // Finishing the mark lets it free its own sprite on its next step. The hop is
                // spawned one step later, after the flight is over.
                _mark->Finish();
            }
            return true;
        }
        case 3:
            _hop = Manager().Spawn<UnitHopPart>();
            _hop->Setup(_slot, _side, kHopFrames, kHopHeight, 2, 5, -1, -1);
            _state = 4;
            return true;
        case 4:
            if (_hop->IsDone()) {
                _state = 5;
                return false;
            }
            return true;
        default:
            return false;
    }
}

// ---- The leader's run.

void BattleEffect09Part::Setup(EffectSide side) {
    _side = side;
    _counter = 0;
    _state = 0;
    BattleSprite* first = Manager().AllocSprite(*this);
    BattleSprite* second = Manager().AllocSprite(*this);
    // Both sprites are needed. If one cannot be had, the array is cleared and the first Step ends
    // the part, so testing the first entry there is enough.
    if (first == nullptr || second == nullptr) {
        _sprites = {};
        return;
    }
    _sprites = {first, second};
    for (BattleSprite* sprite : _sprites) {
        sprite->SetImage(16);
        sprite->SetPalette(2);
    }
    second->SetFacing(false);
}

bool BattleEffect09Part::Step() {
    const CombatantRecord& leaderB = Manager().GetUnit(0, EffectSide::B);
    // The sprites sit 16 right of and 24 above the unit for side A, and also whenever side B's
    // leader has size 2. Otherwise they lie exactly on the unit's position.
    const engine::Vec2 offset = OnSideA(_side) || leaderB.size == 2 ? engine::Vec2{16, -24} : engine::Vec2{};
    switch (_state) {
        case 0:
            if (_sprites[0] == nullptr) {
                return false;
            }
            _state = 1;
            [[fallthrough]];
        case 1:
            _position = Manager().GetUnitScreenPos(0, _side);
            _sprites[0]->SetVisible(true);
            _sprites[0]->SetPosition(_position.x + offset.x, _position.y + offset.y);
            BattleSound::Play(69);
            _state = 2;
            return true;
        case 2:
            // The second sprite appears on the fourth step after the first one, in the same step
            // that spawns the run.
            if (++_counter < 4) {
                return true;
            }
            _sprites[1]->SetVisible(true);
            _sprites[1]->SetPosition(_position.x + offset.x, _position.y + offset.y);
            _counter = 0;
            // The facing is set by hand, so the walk is told not to turn the unit. Side A runs
            // right to 832 with facing 0, side B left to 128 with facing 1.
            Manager().GetUnit(0, _side).facing = OnSideA(_side) ? 0 : 1;
            _move = Manager().Spawn<UnitMovePart>();
            _move->SetupSpeed(0, _side, 5, false, OnSideA(_side) ? 832.0f : 128.0f, _position.y, 10);
            Manager().MoveForward(*_move);
            _state = 3;
            return true;
        case 3:
            // The sprites follow the record that the walk writes. They are placed before the done
            // check, so they also get the final position before being freed.
            _position = Manager().GetUnitScreenPos(0, _side);
            for (BattleSprite* sprite : _sprites) {
                sprite->SetPosition(_position.x + offset.x, _position.y + offset.y);
            }
            if (_move->IsDone()) {
                Manager().FreeSprite(*_sprites[0], *this);
                Manager().FreeSprite(*_sprites[1], *this);
                _state = 4;
                return false;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace ember
