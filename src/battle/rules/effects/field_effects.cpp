// Effects over the field: falling marks, the map objects' blink and burst, the rush and the storm.

#include <cmath>
#include <numbers>

#include "battle/rules/battle_screen_motion.h"
#include "battle/rules/battle_sound.h"
#include "battle/rules/effects/battle_effects.h"
#include "battle/rules/view/battle_field_map.h"
#include "core/util/game_util.h"
#include "engine/graphics/texture.h"
#include "render/screen_manager.h"
#include "render/sprites/battle_sprites.h"
#include "sound/audio_manager.h"
#include "storage/file_util.h"

namespace ember {
namespace {

// Runs the battle effects that act on the whole field, as small state machines advanced one Step
// at a time. A Step that returns true wants another call, and false ends the effect or part. An
// effect spawns its parts through Manager(), hands them their start values and polls them with
// AllDone before it moves on. Setup, Init or Start, where there is one, has to run before the
// first Step, since it fills the values the states read. Sprites come from the manager and may be
// null, so the code checks for that before it draws. The backdrop map is shared by the marks, the
// blink and the bursts and may be absent too.
constexpr int kHighQueue = 5000;

EffectSide Other(EffectSide side) {
    return side == EffectSide::A ? EffectSide::B : EffectSide::A;
}

}  // namespace

// ---- Falling marks.

void FallingMarkPart::Setup(int delay, float x, float y) {
    _delay = delay;
    _target = {x, y};
    _sprite = Manager().AllocSprite(*this);
    if (_sprite != nullptr) {
        _sprite->SetVisible(true);
        _sprite->SetImage(48);
        _sprite->SetPalette(2);
        // Starts just above y 0 with x already on the target, so the mark falls straight down.
        _y = -16;
        _sprite->SetPosition(x, _y);
    }
}

bool FallingMarkPart::Step() {
    switch (_state) {
        case 0:
        case 1:
            // Waiting keeps the part alive, Started falls through to the first move within the
            // same step, and the remaining result ends the part. The states below use _sprite
            // without a check, relying on Started being given only when there is a sprite.
            if (const DelayedStart start = StepDelayedStart(_sprite != nullptr, _state, _delay);
                start != DelayedStart::Started) {
                return start == DelayedStart::Waiting;
            }
            _state = 2;
            [[fallthrough]];
        case 2:
            _y += 64;
            // Clamps on the step that would pass the target: for a target of 200, y goes from -16
            // to 48, 112, 176 and then 200 instead of 240. The test is strict, so a mark that
            // lands exactly on its target spends one more step there before state 3.
            if (_y > _target.y) {
                _y = _target.y;
                _state = 3;
            }
            _sprite->SetPosition(_target.x, _y);
            return true;
        case 3:
            _sprite->SetImage(50);
            _impactFrames = 3;
            _state = 4;
            return true;
        case 4:
            // The count starts at 3, so three calls return true and the fourth takes it to -1 and
            // frees the sprite.
            if (--_impactFrames >= 0) {
                return true;
            }
            Manager().FreeSprite(*_sprite, *this);
            _sprite = nullptr;
            _state = 5;
            return false;
        default:
            return false;
    }
}

void FallingMarksEffect::Release() {
    // Pairs the stop with the StartShake in Step. Before the shake has begun this does nothing,
    // and state 2 makes a second call do nothing as well.
    if (BattleFieldMap* field = Manager().Backdrop(); field != nullptr && _state == 1) {
        field->StopShake();
        _state = 2;
    }
}

bool FallingMarksEffect::Step() {
    if (_state == 0) {
        if (BattleFieldMap* field = Manager().Backdrop()) {
            field->StartShake();
        }
        for (auto& mark : _marks) {
            mark = Manager().Spawn<FallingMarkPart>();
        }
        // _table is read with the marks' index, so it needs at least as many rows as _marks has
        // entries.
        for (std::size_t i = 0; i < _marks.size(); ++i) {
            _marks[i]->Setup(_table[i].delay, _table[i].x, _table[i].y);
        }
        BattleSound::Play(75);
        _state = 1;
        return true;
    }
    if (!AllDone(_marks)) {
        return true;
    }
    Release();
    return false;
}

// ---- The map objects' blink.

void MapObjectBlinkPart::Init(int objectIndex) {
    _objectIndex = objectIndex;
    _state = 0;
}

bool MapObjectBlinkPart::Step() {
    if (_state == 0) {
        if (Waits(_delay)) {
            return true;
        }
        _state = 1;
    }
    // The value flips every six steps: true for c from 0 to 5, false from 6 to 11, and so on up to
    // 30 to 35, which is false again. The part ends on its 36th counted step and so leaves the
    // object at false. Without a backdrop the count still runs, so the length stays the same.
    const int c = _counter++;
    if (BattleFieldMap* field = Manager().Backdrop()) {
        field->SetObjectValue(_objectIndex, c / 6 % 2 == 0);
    }
    return _counter <= 35;
}

bool BattleEffect03::Step() {
    if (_state == 0) {
        // Entry i is the map object that part i blinks, so the list must not be shorter than
        // _parts.
        constexpr std::array kObjects{1, 0, 2};
        for (std::size_t i = 0; i < _parts.size(); ++i) {
            _parts[i] = Manager().Spawn<MapObjectBlinkPart>();
            _parts[i]->Init(kObjects[i]);
        }
        _state = 1;
        BattleSound::Play(82);
        return true;
    }
    if (_state == 1 && AllDone(_parts)) {
        _state = 2;
        return false;
    }
    return _state == 1;
}

// ---- The burst over the map objects.

void SparkPart::Setup(int x, int y, int angle, int delay, float speed) {
    _sprite = Manager().AllocSprite(*this);
    if (_sprite != nullptr) {
        _sprite->SetImage(52);
        _sprite->SetPalette(19);
        _sprite->SetPosition(static_cast<float>(x), static_cast<float>(y));
        _delay = delay;
        // Angles are degrees clockwise from straight up, with y growing downward: 0 gives (0,
        // -speed) and 90 gives (speed, 0). An angle of 135 at speed 13 gives about (9.2, 9.2),
        // down and to the right.
        const float radians = static_cast<float>(angle) / 180 * std::numbers::pi_v<float>;
        _velocity = {std::sin(radians) * speed, -std::cos(radians) * speed};
    }
    _state = 0;
}

bool SparkPart::Step() {
    switch (_state) {
        case 0:
        case 1:
            if (const DelayedStart start = StepDelayedStart(_sprite != nullptr, _state, _delay);
                start != DelayedStart::Started) {
                return start == DelayedStart::Waiting;
            }
            _state = 2;
            _sprite->SetVisible(true);
            [[fallthrough]];
        case 2: {
            const int c = _counter++;
            // Counts 0 to 19 move the spark, and the 21st step frees the sprite. At speed 13 the
            // twenty moves make a path of 260.
            if (c != 20) {
                _sprite->SetPosition(_sprite->GetPosition().x + _velocity.x, _sprite->GetPosition().y + _velocity.y);
                return true;
            }
            Manager().FreeSprite(*_sprite, *this);
            _sprite = nullptr;
            _state = 3;
            return false;
        }
        default:
            return false;
    }
}

void SparkSprayPart::Init(int x, int y, int objectIndex) {
    _x = x;
    _y = y;
    _objectIndex = objectIndex;
    _state = 0;
}

bool SparkSprayPart::Step() {
    struct Spark {
        int angle;
        int delay;
        float speed;
    };
    // A row belongs to a map object and an entry to a spark. Object 0 sprays down and right,
    // object 1 almost straight down, object 2 down and left.
    constexpr std::array<std::array<Spark, 4>, 3> kSprays{{
        {{{135, 0, 13}, {120, 2, 10.9f}, {135, 2, 10.8f}, {150, 2, 10.9f}}},
        {{{190, 0, 7.95f}, {185, 1, 7.97f}, {180, 2, 8}, {172, 3, 7.99f}}},
        {{{240, 0, 12}, {255, 0, 12}, {235, 2, 13.5f}, {225, 2, 13.5f}}},
    }};
    if (_state == 0) {
        // The clamp keeps the index inside the table: 5 would use row 2, and -1 row 0.
        const auto& spray = kSprays[static_cast<std::size_t>(std::clamp(_objectIndex, 0, 2))];
        for (auto& spark : _sparks) {
            spark = Manager().Spawn<SparkPart>();
        }
        for (std::size_t i = 0; i < _sparks.size(); ++i) {
            _sparks[i]->Setup(_x, _y, spray[i].angle, spray[i].delay, spray[i].speed);
        }
        _state = 1;
        return true;
    }
    if (_state == 1 && AllDone(_sparks)) {
        _state = 2;
        return false;
    }
    return _state == 1;
}

void BurstSpritePart::Setup(int objectIndex, int delay) {
    _state = 0;
    _sprite = Manager().AllocSprite(*this);
    // Leaves the position, delay and object index unset, so Step must not get past its delayed
    // start, which is told that the sprite is missing.
    if (_sprite == nullptr) {
        return;
    }
    _sprite->SetImage(kImages[0]);
    _sprite->SetPalette(19);
    _sprite->SetRenderQueue(kHighQueue);
    // The position is read once, so the burst does not follow the object afterwards, and the spray
    // later starts from the same _x and _y. Without a backdrop the fallback is (0, 0), which puts
    // the burst at (0, -24).
    const engine::Vec2 at =
        Manager().Backdrop() != nullptr ? Manager().Backdrop()->GetObjectScreenPos(objectIndex) : engine::Vec2{};
    _x = static_cast<int>(at.x);
    _y = static_cast<int>(at.y) - 24;
    _sprite->SetPosition(static_cast<float>(_x), static_cast<float>(_y));
    _frameIndex = 0;
    _objectIndex = objectIndex;
    _delay = delay;
}

bool BurstSpritePart::Step() {
    switch (_state) {
        case 0:
        case 1:
            if (const DelayedStart start = StepDelayedStart(_sprite != nullptr, _state, _delay);
                start != DelayedStart::Started) {
                return start == DelayedStart::Waiting;
            }
            _state = 2;
            _sprite->SetVisible(true);
            _sprite->SetRenderQueue(kHighQueue);
            return true;
        case 2: {
            // The image changes on every third step. An f of 2 starts the spray as entry 3 of
            // kImages appears, and an f of 5 shows entry 6 and hands over to state 3.
            if (++_tick <= 2) {
                return true;
            }
            _tick = 0;
            const int f = _frameIndex++;
            if (f == 5) {
                _state = 3;
                _frameIndex = 6;
            }
            if (f == 2) {
                _spray = Manager().Spawn<SparkSprayPart>();
                _spray->Init(_x, _y, _objectIndex);
                BattleSound::Play(83);
            }
            _sprite->SetImage(kImages[static_cast<std::size_t>(_frameIndex)]);
            return true;
        }
        case 3:
            // Entry 6 stays on screen until the spray is done.
            if (_spray && !_spray->IsDone()) {
                return true;
            }
            _state = 4;
            [[fallthrough]];
        case 4: {
            if (++_tick <= 2) {
                return true;
            }
            _tick = 0;
            const int f = _frameIndex++;
            // f is 6 at the first change here, which shows entry 7. At the next it is 7 and the
            // burst ends instead of reading entry 8, so kImages needs at least eight entries.
            if (f != 7) {
                _sprite->SetImage(kImages[static_cast<std::size_t>(_frameIndex)]);
                return true;
            }
            _state = 5;
            Manager().FreeSprite(*_sprite, *this);
            _sprite = nullptr;
            return false;
        }
        default:
            return false;
    }
}

bool BattleEffect11::Step() {
    switch (_state) {
        case 0:
            // Holds the bursts back while the manager counts more than one other effect.
            if (Manager().CountOtherEffects() > 1) {
                return true;
            }
            _state = 1;
            [[fallthrough]];
        case 1: {
            // Pairs of map object and delay: object 1 bursts first, then object 0 with a delay of
            // 4 and object 2 with 8.
            constexpr std::array<std::pair<int, int>, 3> kBursts{{{1, 0}, {0, 4}, {2, 8}}};
            for (std::size_t i = 0; i < _parts.size(); ++i) {
                _parts[i] = Manager().Spawn<BurstSpritePart>();
                _parts[i]->Setup(kBursts[i].first, kBursts[i].second);
            }
            BattleSound::Play(82);
            _state = 2;
            return true;
        }
        default:
            if (AllDone(_parts)) {
                _state = 3;
                return false;
            }
            return true;
    }
}

// ---- The rush.

void RushMarkerPart::Setup(BattleSprite* sprite, bool isLeader, int delay, float goalX, float goalY, float speed) {
    // The sprite stays with the effect that passes it in. This part moves it but does not free it,
    // so the same marker can be given to a new part for the next leg.
    _sprite = sprite;
    _isLeader = isLeader;
    _delay = delay;
    _goal = {goalX, goalY};
    _speed = speed;
    _tick = 0;
    _state = 0;
    _imageStep = 0;
    if (sprite != nullptr) {
        const int image = sprite->GetImage();
        // Picks up the animation at the image already shown. A leader showing 28 gets step 2, and
        // its first change wraps to (2 + 1) % 3 = 0, image 24. A small marker showing 68 gets step
        // 0 and goes on to 69.
        _imageStep = image == 26 || image == 69 ? 1 : image == 28 || image == 70 ? 2 : 0;
    }
}

bool RushMarkerPart::Step() {
    switch (_state) {
        case 0:
        case 1:
            if (const DelayedStart start = StepDelayedStart(_sprite != nullptr, _state, _delay);
                start != DelayedStart::Started) {
                return start == DelayedStart::Waiting;
            }
            _state = 2;
            [[fallthrough]];
        case 2: {
            // The direction is taken when the delay is over, from where the sprite stands then.
            // The length test avoids a division by zero for a marker already at its goal, and
            // state 3 reads the zero velocity as arrival.
            const engine::Vec2 way = _goal - _sprite->GetPosition();
            const float length = glm::length(way);
            _velocity = length > 0 ? way / length * _speed : engine::Vec2{};
            _state = 3;
            [[fallthrough]];
        }
        case 3: {
            if (++_tick > 3) {
                _tick = 0;
                _imageStep = (_imageStep + 1) % 3;
                constexpr std::array kSmall{68, 69, 70};
                constexpr std::array kLeader{24, 26, 28};
                _sprite->SetImage((_isLeader ? kLeader : kSmall)[static_cast<std::size_t>(_imageStep)]);
            }
            const engine::Vec2 at = _sprite->GetPosition();
            // A marker with no way to go has arrived.
            if (glm::length(_goal - at) < glm::length(_velocity) || glm::length(_velocity) == 0) {
                // Snaps when less than one move remains, so the marker cannot overshoot. From x
                // 144 to 208 at speed 6, ten moves reach 204, and with 4 left the eleventh step
                // sets 208. The part still returns true here and ends on the next call.
                _sprite->SetPosition(_goal.x, _goal.y);
                _state = 4;
            } else {
                _sprite->SetPosition(at.x + _velocity.x, at.y + _velocity.y);
            }
            return true;
        }
        default:
            return false;
    }
}

void KnockAwayPart::Setup(int slot, int delay) {
    _slot = slot;
    _delay = delay;
    // The pointer is kept for the blink in Step, so the mark has to stay in place until this part
    // ends.
    _mark = &Manager().GetMark(slot, EffectSide::B);
    _position = Manager().GetUnitScreenPos(slot, EffectSide::B);
    _start = _position;
    const float dx = RandomFloat(-20, 20);
    const float dy = RandomFloat(-30, 30);
    // The landing point is 100 to 140 left of the start and at most 30 above or below it.
    _goal = {_position.x - 120 + dx, _position.y + dy};
    _arcHeight = GameUtil::RandomRange(180, 240);
    _counter = 0;
    _state = 0;
}

bool KnockAwayPart::Step() {
    CombatantRecord& unit = Manager().GetUnit(_slot, EffectSide::B);
    switch (_state) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _state = 1;
            [[fallthrough]];
        case 1: {
            engine::Vec2 drawn{};
            // _position carries the path from step to step, while drawn is filled afresh and is
            // what places the unit.
            const bool arrived =
                BattleScreenMotion::StepLinearMotion(30, _arcHeight, _counter, _position.x, _position.y, drawn.x,
                                                     drawn.y, _start.x, _start.y, _goal.x, _goal.y);
            BattleEffectManager::PlaceUnit(unit, drawn.x, drawn.y);
            if (arrived) {
                _counter = 1;
                _state = 2;
                // First toggle of the blink. Nine more follow in state 2, at counts 2, 4 and so on
                // up to 18, which makes ten, so the mark ends as it was before the knock.
                _mark->SetEnabled(!_mark->IsEnabled());
            }
            return true;
        }
        case 2: {
            const int c = _counter++;
            if (c % 2 == 0) {
                _mark->SetEnabled(!_mark->IsEnabled());
            }
            // Reached with c at 19. A limit of 21 would add one toggle and leave the mark
            // inverted.
            if (_counter == 20) {
                unit.x = -32;
                _state = 3;
                return false;
            }
            return true;
        }
        default:
            return false;
    }
}

void BattleEffect02::Start(const EffectSlots& targets) {
    _targets = targets;
    _pendingFlashes = 0;
    _state = 0;
    _hasMarkers = true;
    // The rush needs its full set of markers. If one is missing, the flag makes the first Step
    // return false before it reads _markers.
    for (BattleSprite*& marker : _markers) {
        marker = Manager().AllocSprite(*this);
        if (marker == nullptr) {
            _hasMarkers = false;
            return;
        }
    }
    for (int i = 0; i < 13; ++i) {
        BattleSprite& marker = *_markers[static_cast<std::size_t>(i)];
        const bool leader = i == 12;
        marker.SetVisible(true);
        marker.SetImage(leader ? 28 : 68);
        const float x = leader || i % 2 == 0 ? 144.0f : 176.0f;
        // Markers 0 to 11 stand in two columns of six rows, and i / 6 opens a gap after the third
        // row. Markers 4 and 5 are at 288, markers 6 and 7 at 224 + 96 + 64 = 384, and the leader
        // stands midway at 336.
        const float y = leader ? 336.0f : static_cast<float>(224 + 32 * (i / 2) + 64 * (i / 6));
        marker.SetPosition(x, y);
        marker.SetPalette(0);
        marker.SetFacing(false);
    }
}

bool BattleEffect02::Step() {
    BattleState& state = Manager().State();
    switch (_state) {
        case 0:
            if (!_hasMarkers) {
                return false;
            }
            _state = 1;
            [[fallthrough]];
        case 1:
            for (int i = 0; i < 13; ++i) {
                BattleSprite* marker = _markers[static_cast<std::size_t>(i)];
                // Both columns have 64 to go at the same speed, 144 to 208 and 176 to 240, so the
                // formation holds and arrives together.
                const float x = i < 12 && i % 2 != 0 ? 240.0f : 208.0f;
                auto part = Manager().Spawn<RushMarkerPart>();
                part->SetupTo(marker, i == 12, 0, {x, marker->GetPosition().y}, 6);
                _markerParts[static_cast<std::size_t>(i)] = std::move(part);
            }
            _state = 2;
            return true;
        case 2:
            if (!AllDone(_markerParts)) {
                return true;
            }
            _state = 3;
            // Started once, on the step that leaves state 2. State 3 then polls it, and the race
            // does not begin before it is done.
            EffectRules::StartSequence(state, 62, 0);
            return true;
        case 3:
            if (EffectRules::IsSequenceDone(state)) {
                BattleSound::Play(100);
                _state = 4;
            }
            return true;
        case 4: {
            for (int i = 0; i < 13; ++i) {
                BattleSprite* marker = _markers[static_cast<std::size_t>(i)];
                auto part = Manager().Spawn<RushMarkerPart>();
                part->Setup(marker, i == 12, kRaceDelays[static_cast<std::size_t>(i)], 816, marker->GetPosition().y,
                            18);
                _markerParts[static_cast<std::size_t>(i)] = std::move(part);
            }
            int smallest = 0;
            for (const int slot : _targets) {
                const int x = Manager().GetUnit(slot, EffectSide::B).x;
                // 0 stands for no target seen yet, so the first x is taken as it is. The leftmost
                // target then sets the screen x that the markers have to pass.
                if (smallest == 0 || x < smallest) {
                    smallest = x;
                }
            }
            _threshold = BattleEffectManager::GridToScreen(static_cast<float>(smallest), 0).x;
            _state = 5;
            return true;
        }
        case 5: {
            // Several markers can pass in one step, so crossings are queued and a flash waits for
            // the one before it. The queue is read before the loop below adds to it, so a crossing
            // flashes on the next step at the earliest.
            if (_pendingFlashes > 0 && (!_flash || _flash->IsDone())) {
                _flash = Manager().Spawn<FlashPart>();
                _flash->Init(1, 0);
                --_pendingFlashes;
            }
            // Marker 12, the leader, is left out: its crossing adds no flash and does not start
            // the knock. _passed makes a marker count once although it stays beyond the threshold.
            for (int i = 0; i < 12; ++i) {
                if (_passed[static_cast<std::size_t>(i)] ||
                    _markers[static_cast<std::size_t>(i)]->GetPosition().x <= _threshold) {
                    continue;
                }
                _passed[static_cast<std::size_t>(i)] = true;
                ++_pendingFlashes;
                // The first crossing knocks away the whole target list, with delays of 1, 2, 3 and
                // so on. _knocking keeps later crossings from spawning the parts again.
                // _knockParts needs room for one entry per target.
                if (!_knocking) {
                    _knocking = true;
                    for (int j = 0; j < _targets.Size(); ++j) {
                        auto knock = Manager().Spawn<KnockAwayPart>();
                        knock->Setup(_targets[j], j + 1);
                        _knockParts[static_cast<std::size_t>(j)] = std::move(knock);
                    }
                }
            }
            if (AllDone(_markerParts) && AllDone(_knockParts)) {
                AudioManager::StopAllSe();
                _state = 6;
            }
            return true;
        }
        default:
            return false;
    }
}

// ---- The storm.

void RainDropPart::Init(int kind, int delay, float x) {
    _state = 0;
    _kind = kind;
    _delay = delay;
    _position = {x, 56};
}

bool RainDropPart::Step() {
    // Higher kinds fall faster and lean further left. From y 56 to 488, kind 0 takes 22 moves and
    // drifts 22, while kind 2 takes 13 moves and drifts 65.
    constexpr std::array<engine::Vec2, 3> kMotion{{{-1, 20}, {-2, 25}, {-5, 35}}};
    switch (_state) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _state = 1;
            [[fallthrough]];
        case 1:
            // The sprite is taken after the delay and not in Init, so waiting drops hold none. If
            // there is none to be had, the drop ends unseen.
            _sprite = Manager().AllocSprite(*this);
            if (_sprite == nullptr) {
                return false;
            }
            _sprite->SetVisible(true);
            _sprite->SetImage(18);
            _sprite->SetPalette(16);
            _sprite->SetPosition(_position.x, _position.y);
            _velocity = kMotion[static_cast<std::size_t>(std::clamp(_kind, 0, 2))];
            _state = 2;
            return true;
        case 2:
            _position += _velocity;
            _sprite->SetPosition(_position.x, _position.y);
            if (_position.y < 488) {
                return true;
            }
            _state = 3;
            [[fallthrough]];
        case 3:
            Manager().FreeSprite(*_sprite, *this);
            _sprite = nullptr;
            _state = 4;
            return false;
        default:
            return false;
    }
}

void BattleEffect26::Start(EffectSide side) {
    _state = 0;
    _counter = 0;
    _side = side;
    _texture = FileUtil::LoadTexture(kPictureName);
    if (_texture) {
        _texture->wrapMode = engine::WrapMode::Clamp;
    }
    _picture.emplace();
    _picture->SetFlipFlags(DrawFlags::kFlipY);
    _picture->SetTexture(_texture);
    _picture->SetRenderQueue(2920);
    _picture->SetAlpha255(200);
    _pictureShown = false;
}

void BattleEffect26::Release() {
    // Texture and picture are cleared once released, so a repeated call skips them. The tint is
    // checked because it does not exist before the first Step.
    if (_texture) {
        FileUtil::ReleaseTexture(_texture);
        _texture = nullptr;
    }
    if (_picture) {
        _picture->Release();
        _picture.reset();
    }
    if (_tint) {
        _tint->Finish();
    }
}

bool BattleEffect26::Step() {
    // States leave the switch with break, because the picture is drawn after it. A return inside a
    // state would lose the picture for that step.
    bool running = true;
    switch (_state) {
        case 0:
            _tint = Manager().Spawn<ScreenTintPart>();
            _tint->Setup();
            _tint->SetColour({0, 0, 0, 0});
            _state = 1;
            BattleSound::Play(84);
            [[fallthrough]];
        case 1: {
            const int c = _counter++;
            if (c < 10) {
                // Alpha rises by 0.025 a step and reaches 0.25 at c of 9.
                _tint->SetColour({0, 0, 0, static_cast<float>(c + 1) / 10 * 0.25f});
            } else {
                _counter = 0;
                _picturePos = {768, 64};
                _pictureShown = true;
                _state = 3;
            }
            break;
        }
        case 3: {
            const int c = _counter++;
            if (c < 50) {
                // Slides from 768 to 192 in 50 steps. State 7 goes on from 192 to -384 at the same
                // pace, so the start value there has to match the end value here.
                _picturePos.x = 768 - static_cast<float>(c + 1) / 50 * 576;
                break;
            }
            _state = 4;
            _counter = 0;
            [[fallthrough]];
        }
        case 4: {
            // Hides the outer running flag inside this block and holds the summed delay of a
            // column instead. With six drops to a column, 17 entries cover up to 102 drops.
            std::array<int, 17> running{};
            for (int i = 0; i < static_cast<int>(_drops.size()); ++i) {
                const int kind = GameUtil::RandomRange(0, 3);
                const int offset = GameUtil::RandomRange(0, 16);
                const int column = i / 6;
                const int gap = GameUtil::RandomRange(10, 30);
                int& columnDelay = running[static_cast<std::size_t>(column)];
                // Gaps add up within a column, so its drops fall one after another: gaps of 12, 25
                // and 18 give delays of 12, 37 and 55.
                columnDelay += gap;
                auto drop = Manager().Spawn<RainDropPart>();
                drop->Init(kind, columnDelay, static_cast<float>(offset + 32 * column + 224));
                _drops[static_cast<std::size_t>(i)] = std::move(drop);
            }
            _counter = 0;
            _state = 5;
            break;
        }
        case 5: {
            if (++_counter < 90) {
                break;
            }
            const EffectSlots own = Manager().GetPresentSlots(_side);
            const EffectSlots other = Manager().GetPresentSlots(Other(_side));
            // One icon per full group of three, leaving out entry 0 of the list. Seven present
            // slots give 6 / 3 = 2 groups, entries 1 to 3 and 4 to 6. Three slots give 2 / 3 = 0
            // and no icon.
            const int groupsOwn = (own.Size() - 1) / 3;
            const int groupsOther = (other.Size() - 1) / 3;
            for (int k = 0; k < groupsOwn + groupsOther; ++k) {
                const int delay = GameUtil::RandomRange(0, 10);
                const int pick = GameUtil::RandomRange(0, 3);
                const bool ownSide = k < groupsOwn;
                // k runs through the own groups first, so the other side subtracts them. With two
                // own groups, a k of 3 and a pick of 2 read other[1 + 3 + 2], entry 6.
                const int slot = ownSide ? own[1 + 3 * k + pick] : other[1 + 3 * (k - groupsOwn) + pick];
                auto icon = Manager().Spawn<RisingMarkPart>();
                icon->Setup(slot, 7, 2, ownSide ? _side : Other(_side), delay, 0);
                _icons[static_cast<std::size_t>(k)] = std::move(icon);
            }
            BattleSound::Play(67);
            _counter = 0;
            _state = 6;
            break;
        }
        case 6:
            // Waits for the drops alone, so icons may still be rising when the picture leaves.
            if (!AllDone(_drops)) {
                break;
            }
            _state = 7;
            [[fallthrough]];
        case 7: {
            const int c = ++_counter;
            if (c > 50) {
                _state = 8;
                _counter = 0;
                _pictureShown = false;
            } else {
                _picturePos.x = 192 - static_cast<float>(c) / 50 * 576;
            }
            break;
        }
        default: {
            const int c = _counter++;
            if (c < 10) {
                // Alpha goes from 0.225 down to 0 in ten steps, and the eleventh finishes the tint
                // and ends the effect.
                _tint->SetColour({0, 0, 0, 0.25f - static_cast<float>(c + 1) / 10 * 0.25f});
            } else {
                _counter = 0;
                _tint->Finish();
                _state = 9;
                running = false;
            }
            break;
        }
    }
    if (_pictureShown && _picture) {
        _picture->Draw(_picturePos.x, _picturePos.y);
    }
    return running;
}

void BattleEffect53::Start() {
    _state = 0;
    _counter = 0;
}

void BattleEffect53::Release() {
    if (_tint) {
        _tint->Finish();
    }
}

bool BattleEffect53::Step() {
    switch (_state) {
        case 0:
            ScreenManager::FadeInFromBlack(20);
            _tint = Manager().Spawn<ScreenTintPart>();
            _tint->Setup();
            _tint->SetColour({0, 0, 0, 0.7f});
            // Both parts are spawned here, but ReleaseWaiting is called on B's part only once A's
            // part is done, in state 2.
            _advanceA = Manager().Spawn<SideAdvancePart>();
            _advanceA->Setup(EffectSide::A, true, 2);
            _advanceB = Manager().Spawn<SideAdvancePart>();
            _advanceB->Setup(EffectSide::B, false, 3);
            _state = 1;
            return true;
        case 1:
            // Holds the tint at 0.7 for 40 steps. The 41st already applies the first thirtieth of
            // the fade, which is why the counter goes on from 1 and not from 0.
            if (++_counter <= 40) {
                return true;
            }
            _state = 2;
            _counter = 1;
            _tint->SetColour({0, 0, 0, 0.7f - 0.7f / 30});
            return true;
        case 2: {
            const int old = _counter;
            const int a = ++_counter;
            // a runs from 2 to 30 here, so the last colour set has alpha 0. Later steps just wait
            // for A's part.
            if (old < 30) {
                _tint->SetColour({0, 0, 0, 0.7f - static_cast<float>(a) / 30 * 0.7f});
                return true;
            }
            if (!_advanceA->IsDone()) {
                return true;
            }
            _advanceB->ReleaseWaiting();
            _state = 3;
            return true;
        }
        case 3:
            if (!_advanceB->IsDone()) {
                return true;
            }
            _state = 4;
            Release();
            return false;
        default:
            return false;
    }
}

}  // namespace ember
