// The withdrawal, the volley, the leader's rally and the endless palette cycle.

#include "battle/rules/battle_screen_motion.h"
#include "battle/rules/battle_sound.h"
#include "battle/rules/effects/battle_effects.h"
#include "core/util/game_util.h"
#include "render/sprites/battle_sprites.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kBattleSoundCategory = 2;
constexpr int kPassedFront = 0x20;

// Effects number the sides B = 0 and A = 1, the reverse of RuleSide, so a RuleSide must go through
// ToEffectSide before it comes here.
EffectSide Other(EffectSide side) {
    return side == EffectSide::A ? EffectSide::B : EffectSide::A;
}

}  // namespace

// ---- 21: the targets run off to their side's edge.

void BattleEffect21::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _state = 0;
    _goneBefore = 0;
    for (const int slot : targets) {
        int& state = Manager().GetUnit(slot, side).state;
        // The old flag must be read before it is cleared below, because the last state of Step
        // treats these units differently. Slot 3 sets the bit of value 8. The shifted one is 64
        // bits wide since slots go up to 63, and the OR keeps the bit when a slot is listed twice.
        if ((state & kPassedFront) != 0 && slot >= 0 && slot < 64) {
            _goneBefore |= std::uint64_t{1} << slot;
        }
        state &= ~kPassedFront;
    }
}

bool BattleEffect21::Step() {
    switch (_state) {
        case 0: {
            // While more than one other effect is counted, nothing is spawned and this state is
            // tried again on the next call.
            if (Manager().CountOtherEffects() > 1) {
                return true;
            }
            int delay = 0;
            for (int i = 0; i < _targets.Size(); ++i) {
                const int slot = _targets[i];
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, _side);
                auto move = Manager().Spawn<UnitMovePart>();
                // The move is given the unit's own y, so only x changes, to 832 for side A or 128
                // for side B. The delay is a running sum: draws of 2, 0 and 3 give the first four
                // targets 0, 2, 2 and 5.
                move->SetupSpeed(slot, _side, delay, true, _side == EffectSide::A ? 832.0f : 128.0f, at.y, 8);
                _parts[static_cast<std::size_t>(i)] = std::move(move);
                delay += GameUtil::RandomRange(0, 3);
            }
            _state = 1;
            return true;
        }
        case 1:
            if (AllDone(_parts)) {
                _state = 2;
            }
            return true;
        default:
            // They have left the field: their group counts them, so that a group whose members have all gone is
            // taken out and the groups behind it fight on.
            for (const int slot : _targets) {
                // Units that had the flag on entry get it back directly and skip PassFrontLimit,
                // so this withdrawal does not count them. The range test also guards the shift,
                // which is undefined from 64 on.
                if (slot >= 0 && slot < 64 && (_goneBefore >> slot & 1) != 0) {
                    Manager().GetUnit(slot, _side).state |= kPassedFront;
                } else {
                    EffectRules::PassFrontLimit(Manager().State(), _side, slot);
                }
            }
            return false;
    }
}

// ---- 24: the volley.

void ProjectilePart::Setup(float x0, float y0, float x1, float y1) {
    _sprite = Manager().AllocSprite(*this);
    _state = 0;
    // Without a sprite the state stays 0, and Step then ends the part on its first call.
    if (_sprite == nullptr) {
        return;
    }
    _start = _position = {x0, y0};
    _end = {x1, y1};
    _sprite->SetVisible(true);
    _sprite->SetImage(22);
    _sprite->SetPalette(22);
    _sprite->SetPosition(x0, y0);
    _counter = 0;
}

bool ProjectilePart::Step() {
    switch (_state) {
        case 0:
            if (_sprite == nullptr) {
                return false;
            }
            _state = 1;
            [[fallthrough]];
        case 1: {
            engine::Vec2 drawn{};
            const bool arrived = BattleScreenMotion::StepLinearMotion(
                20, 150, _counter, _position.x, _position.y, drawn.x, drawn.y, _start.x, _start.y, _end.x, _end.y);
            // Nothing else here changes _counter, so the swap between images 22 and 23 takes its
            // pace from what the motion call does with it.
            if (_counter % 2 == 0) {
                _image = _image == 22 ? 23 : 22;
                _sprite->SetImage(_image);
            }
            // On arrival the sprite is still put at its last position and stays until the next
            // call, when state 2 frees it and ends the part.
            if (arrived) {
                _state = 2;
            }
            _sprite->SetPosition(drawn.x, drawn.y);
            return true;
        }
        case 2:
            Manager().FreeSprite(*_sprite, *this);
            _sprite = nullptr;
            _state = 3;
            return false;
        default:
            return false;
    }
}

void ShotPart::Init(int shooter, int target, EffectSide side, int delay) {
    _shooter = shooter;
    _target = target;
    _side = side;
    _delay = delay;
    _windUp = 3;
    _state = 0;
}

// Waits out the delay, makes the shooter hop, winds up, launches, and lives until the projectile
// is done. The hop is not kept, so the shot does not wait for it.
bool ShotPart::Step() {
    switch (_state) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _state = 1;
            [[fallthrough]];
        case 1: {
            auto hop = Manager().Spawn<UnitHopPart>();
            hop->Setup(_shooter, _side, 5, 16, 1, 0, -1, -1);
            _state = 2;
            return true;
        }
        case 2:
            // The test sees 3, 2 and 1, so the projectile leaves on the third call after the hop
            // was spawned. Both positions are read only now, which makes them the units' places at
            // launch and not at Init.
            if (_windUp-- == 1) {
                const engine::Vec2 from = Manager().GetUnitScreenPos(_shooter, _side);
                const engine::Vec2 to = Manager().GetUnitScreenPos(_target, Other(_side));
                _projectile = Manager().Spawn<ProjectilePart>();
                _projectile->Setup(from.x, from.y, to.x, to.y);
                _state = 3;
            }
            return true;
        case 3:
            if (_projectile->IsDone()) {
                _state = 4;
                return false;
            }
            return true;
        default:
            return false;
    }
}

void HitMarkPart::Setup(int slot, EffectSide side, int delay) {
    _delay = delay;
    _state = 0;
    _imageIndex = 0;
    _tick = 0;
    _cycles = 0;
    _sprite = Manager().AllocSprite(*this);
    if (_sprite != nullptr) {
        _sprite->SetImage(6);
        _sprite->SetPalette(10);
        const engine::Vec2 at = Manager().GetUnitScreenPos(slot, side);
        _sprite->SetPosition(at.x, at.y);
        _sprite->SetVisible(false);
    }
}

// Starts the next pass through kImages or ends the part. The test sees 0 on the first call, so six
// passes are shown and the seventh call frees the sprite and returns false.
bool HitMarkPart::StartCycle() {
    if (_cycles++ == 6) {
        Manager().FreeSprite(*_sprite, *this);
        _sprite = nullptr;
        _state = 3;
        return false;
    }
    _imageIndex = 0;
    return ShowNext();
}

// Past the last image StartCycle takes over and comes back here with index 0, so a new pass begins
// without a gap. The result is passed on as that of Step.
bool HitMarkPart::ShowNext() {
    if (_imageIndex == static_cast<int>(kImages.size())) {
        return StartCycle();
    }
    _sprite->SetImage(kImages[static_cast<std::size_t>(_imageIndex++)]);
    _tick = 0;
    return true;
}

bool HitMarkPart::Step() {
    switch (_state) {
        case 0:
        case 1:
            // The helper works on _state and _delay, and states 0 and 1 both come here until it
            // reports Started. A result that is neither Started nor Waiting ends the part.
            if (const DelayedStart start = StepDelayedStart(_sprite != nullptr, _state, _delay);
                start != DelayedStart::Started) {
                return start == DelayedStart::Waiting;
            }
            _sprite->SetVisible(true);
            _state = 2;
            return StartCycle();
        case 2:
            // ShowNext sets _tick to 0 and the test then sees 0 to 4, so each image stands for
            // five calls.
            if (_tick++ == 4) {
                return ShowNext();
            }
            return true;
        default:
            return false;
    }
}

void BattleEffect24::Start(EffectSide side, const EffectSlots& shooters, const EffectSlots& hitList) {
    _side = side;
    _shooters = shooters;
    _hitList = hitList;
    _victims = EffectRules::FirstGroupSlots(Manager().State(), Other(side));
    // Step draws an index from 0 to size - 1, which needs at least one shooter and one victim. An
    // empty hit list likewise becomes a single mark on slot 0.
    for (EffectSlots* list : {&_victims, &_shooters, &_hitList}) {
        if (list->IsEmpty()) {
            list->PushBack(0);
        }
    }
    // Two shots per shooter, held to 40: 7 shooters give 14, while 25 give 40 instead of 50. This
    // also bounds how far the shots fill _parts.
    _shots = std::min(2 * _shooters.Size(), 40);
    _fired = 0;
    _countdown = 1;
    _state = 0;
    _partCount = 0;
}

bool BattleEffect24::Step() {
    switch (_state) {
        case 0: {
            // The countdown starts at 1, so the first call fires. It is then set to 2, so from
            // there on every second call fires.
            if (_countdown-- != 1) {
                return true;
            }
            if (_fired % 2 == 0) {
                AudioManager::StopFirstSe(AudioManager::MakeSoundName(kBattleSoundCategory, 81));
                BattleSound::Play(80);
            }
            _countdown = 2;
            const int shooter = GameUtil::RandomRange(0, _shooters.Size() - 1);
            const int victim = GameUtil::RandomRange(0, _victims.Size() - 1);
            // Volleys are always fired from side A's records at side B's.
            auto shot = Manager().Spawn<ShotPart>();
            shot->Init(_shooters[shooter], _victims[victim], EffectSide::A, 0);
            _parts[static_cast<std::size_t>(_partCount++)] = std::move(shot);
            if (++_fired == _shots) {
                _state = 1;
            }
            return true;
        }
        case 1:
            if (AllDone(_parts)) {
                _state = 2;
            }
            return true;
        case 2:
            BattleSound::Play(81);
            // The shots are done by now, so their places in _parts are used again; those left
            // behind the marks do not hold up the last wait. Mark i gets delay i, which sets the
            // marks off one after another.
            for (int i = 0; i < _hitList.Size(); ++i) {
                auto hit = Manager().Spawn<HitMarkPart>();
                hit->Setup(_hitList[i], Other(_side), i);
                _parts[static_cast<std::size_t>(i)] = std::move(hit);
            }
            _state = 3;
            return true;
        default:
            if (!AllDone(_parts)) {
                return true;
            }
            AudioManager::StopAllSe();
            return false;
    }
}

// ---- 19: the leader rallies the targets.

void BattleEffect19::Start(EffectSide side, const EffectSlots& targets) {
    _state = 0;
    _side = side;
    _targets = targets;
    _partCount = 0;
}

bool BattleEffect19::Step() {
    // Parts spawned by one state are waited for here, and the call that finds them all done goes
    // straight on to the next state. Only the first _partCount entries are sure to be filled, so
    // only those are looked at.
    if (_partCount > 0) {
        for (int i = 0; i < _partCount; ++i) {
            if (!_parts[static_cast<std::size_t>(i)]->IsDone()) {
                return true;
            }
        }
        _partCount = 0;
    }
    switch (_state) {
        case 0: {
            BattleSound::Play(76);
            auto brighten = Manager().Spawn<MarkBrightenPart>();
            brighten->Init(0, _side);
            _parts[0] = std::move(brighten);
            _partCount = 1;
            _state = 1;
            return true;
        }
        case 1: {
            auto darken = Manager().Spawn<MarkDarkenPart>();
            darken->Init(0, _side);
            _parts[0] = std::move(darken);
            _partCount = 1;
            _state = 2;
            return true;
        }
        case 2: {
            auto hop = Manager().Spawn<UnitHopPart>();
            hop->Setup(0, _side, 9, 60, 2, 0, -1, -1);
            _parts[0] = std::move(hop);
            _partCount = 1;
            _state = 3;
            return true;
        }
        case 3:
            if (AllDone(_parts)) {
                _state = 4;
            }
            return true;
        case 4:
            BattleSound::Play(66);
            _parts = {};
            // The two loops reach each target once, grouped by its index modulo 20. With 45
            // targets, i = 0 takes 0, 20 and 40, and i = 19 takes 19 and 39; a group shares the
            // same i in its icons' setup.
            for (int i = 0; i < 20; ++i) {
                for (int k = i; k < _targets.Size(); k += 20) {
                    auto icon = Manager().Spawn<RisingMarkPart>();
                    icon->Setup(_targets[k], 6, 2, _side, i, 25);
                    auto hop = icon->Chain<UnitHopPart>();
                    hop->Setup(_targets[k], _side, 9, 60, 1, 0, -1, -1);
                    // The array keeps the chained hop and not its icon, so the effect's end hangs
                    // on the hops.
                    _parts[static_cast<std::size_t>(_partCount++)] = std::move(hop);
                }
            }
            _state = 5;
            return true;
        default:
            return !AllDone(_parts);
    }
}

// ---- 99: an endless palette cycle on side A's leader.

bool BattleEffect99::Step() {
    // The cycle is spawned once. Step goes on returning true afterwards, so the effect does not
    // end by itself.
    if (_state == 0) {
        auto cycle = Manager().Spawn<UnitPalettePart>();
        cycle->Setup(0, EffectSide::A, 0, 0);
        _state = 1;
    }
    return true;
}

}  // namespace ember
