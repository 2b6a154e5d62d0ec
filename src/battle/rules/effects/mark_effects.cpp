// Effects that decorate combatants: icons, flashes of colour, casts, coins and hops in place.

#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/effects/battle_effects.h"
#include "core/util/game_util.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

// Runs the effects that decorate single combatants, mostly with one part per slot. Start stores
// the side and the choices and resets the phase, so it has to come before the first Step. A Step
// then spawns the parts, taking the slots from the stored list or from the battle state, and later
// Steps return true until AllDone reports them finished; one mode counts frames instead. Parts
// fill fixed arrays from index 0 on, so there must not be more of them than the array holds.
EffectSide Other(EffectSide side) {
    return side == EffectSide::A ? EffectSide::B : EffectSide::A;
}

// Turns the side into the number passed to CollectEffectTargets.
int SideFlag(EffectSide side) {
    return side == EffectSide::A ? 1 : 0;
}

// Stores the part at count and then raises it, so count is both the next free index and the number
// stored. The caller has to keep it below the array's size.
template <typename Parts>
void AddPart(Parts& parts, int& count, typename Parts::value_type part) {
    parts[static_cast<std::size_t>(count++)] = std::move(part);
}

}  // namespace

// ---- 01: marks on the strikers, the targets hop, marks on the second list.

void BattleEffect01::Start(EffectSide side, const EffectSlots& targets, const EffectSlots& targets2, int delay) {
    _side = side;
    _targets = targets;
    _targets2 = targets2;
    _delay = delay;
    _phase = 0;
}

// Phases 1, 3 and 5 spawn a wave into the same _parts, and phases 2, 4 and 6 wait for it. Emptying
// the array first drops the previous wave, whose list may have been longer.
bool BattleEffect01::Step() {
    switch (_phase) {
        case 0:
            if (Waits(_delay)) {
                return true;
            }
            _phase = 1;
            [[fallthrough]];
        case 1: {
            BattleSound::Play(100);
            _parts = {};
            int count = 0;
            for (const int slot : _targets) {
                auto mark = Manager().Spawn<RisingMarkPart>();
                mark->Setup(slot, 6, 2, _side, 0, 0);
                AddPart(_parts, count, std::move(mark));
            }
            BattleSound::Play(66);
            _phase = 2;
            return true;
        }
        case 2:
            if (!AllDone(_parts)) {
                return true;
            }
            _phase = 3;
            [[fallthrough]];
        case 3: {
            _parts = {};
            int count = 0;
            for (const int slot : _targets) {
                auto hop = Manager().Spawn<UnitHopPart>();
                // count % 16 starts over after sixteen targets, so the seventeenth gets 0 like the
                // first.
                hop->Setup(slot, _side, 12, 106, 2, count % 16, -1, -1);
                AddPart(_parts, count, std::move(hop));
            }
            _phase = 4;
            return true;
        }
        case 4:
            if (!AllDone(_parts)) {
                return true;
            }
            _phase = 5;
            [[fallthrough]];
        case 5: {
            // Has to come before sound 67 is played below, or it would cut that off as well.
            AudioManager::StopAllSe();
            _parts = {};
            int count = 0;
            for (const int slot : _targets2) {
                auto mark = Manager().Spawn<RisingMarkPart>();
                // _targets2 holds slots of the opposite side, while _targets holds slots of _side.
                mark->Setup(slot, 7, 2, Other(_side), 0, 0);
                AddPart(_parts, count, std::move(mark));
            }
            BattleSound::Play(67);
            _phase = 6;
            return true;
        }
        default:
            return !AllDone(_parts);
    }
}

// ---- 40 and 06: a mark on every target.

void BattleEffect40::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _phase = 0;
}

bool BattleEffect40::Step() {
    if (_phase == 0) {
        // With _waitForOthers set, the marks hold back while more than one other effect is
        // counted. Otherwise they appear on the first step.
        if (_waitForOthers && Manager().CountOtherEffects() > 1) {
            return true;
        }
        int count = 0;
        for (const int slot : _targets) {
            auto mark = Manager().Spawn<RisingMarkPart>();
            mark->Setup(slot, 5, 2, _side, 0, 0);
            AddPart(_parts, count, std::move(mark));
        }
        BattleSound::Play(73);
        _phase = 1;
        return true;
    }
    if (AllDone(_parts)) {
        _phase = 2;
        return false;
    }
    return true;
}

// ---- 13: slashes around every target.

void BattleEffect13::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _phase = 0;
}

bool BattleEffect13::Step() {
    if (_phase == 0) {
        // Ends with the phase still 0, so a repeated call ends here again.
        if (_targets.IsEmpty()) {
            return false;
        }
        int count = 0;
        for (const int slot : _targets) {
            auto part = Manager().Spawn<BattleEffect13Part>();
            part->Setup(slot, _side, GameUtil::RandomRange(0, 8));
            AddPart(_parts, count, std::move(part));
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_parts);
}

// ---- 28: the targets cast.

void BattleEffect28::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _countdown = 10;
    _phase = 0;
    // The target mark goes into side A's records whichever side acts; only side A's field effects read it.
    std::span<CombatantRecord> unitsA = Manager().GetSideUnits(EffectSide::A);
    for (const int slot : targets) {
        unitsA[static_cast<std::size_t>(slot)].effectMarks |= 8;
    }
}

bool BattleEffect28::Step() {
    if (_phase == 0) {
        // Both the sequence and the countdown have to be over. If the sequence is already done,
        // ten steps wait and the eleventh casts. A longer sequence takes the countdown below 0,
        // which still passes the test.
        if (!EffectRules::IsSequenceDone(Manager().State()) || _countdown > 0) {
            --_countdown;
            return true;
        }
        int count = 0;
        for (const int slot : _targets) {
            auto cast = Manager().Spawn<UnitCastPart>();
            // The product and the remainder are taken before the &, so the value runs 0, 4, 8, 12
            // and is 0 again for the fifth target.
            cast->Setup(_side, slot, (4 * count) % 16 & 0x0C);
            AddPart(_parts, count, std::move(cast));
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_parts);
}

// ---- 29: coins by the product of two registers.

void BattleEffect29::Start(EffectSide side) {
    _side = side;
    _phase = 0;
}

bool BattleEffect29::Step() {
    if (_phase == 0) {
        const BattleState& state = Manager().State();
        const int amount = state.battleRegisters[21] * state.battleRegisters[22];
        // If either register is 0 the effect ends without a coin.
        if (amount == 0) {
            return false;
        }
        // Parts beyond the pool's size would find no sprite and end at once.
        const int count = std::min(amount <= 10 ? 1 : amount / 10, static_cast<int>(_parts.size()));
        // Amounts up to 10 give one coin and larger ones a coin per full ten, so 19 gives 1 and 25
        // gives 2, up to the size of _parts.
        for (int k = 0; k < count; ++k) {
            auto coin = Manager().Spawn<BouncingSpritePart>();
            coin->Setup(_side, 4 * k & 0x0C);
            _parts[static_cast<std::size_t>(k)] = std::move(coin);
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_parts);
}

// ---- 34: marks in waves of twenty, each followed by a hop.

void BattleEffect34::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _phase = 0;
}

bool BattleEffect34::Step() {
    if (_phase == 0) {
        int count = 0;
        for (int start = 0; start < 20; ++start) {
            // Targets twenty places apart share a delay. With 45 targets, a start of 0 takes
            // entries 0, 20 and 40 with delay 5, and a start of 5 takes entries 5 and 25 with
            // delay 10.
            for (int at = start; at < _targets.Size(); at += 20) {
                const int slot = _targets[at];
                auto mark = Manager().Spawn<RisingMarkPart>();
                mark->Setup(slot, 6, 2, _side, 5 + start, 25);
                auto hop = mark->Chain<UnitHopPart>();
                hop->SetupInPlace(slot, _side, 2, 0);
                // Only the hop is kept. It is chained to its mark, so waiting for the hops covers
                // the marks that lead to them.
                _hops[static_cast<std::size_t>(count++)] = std::move(hop);
            }
        }
        BattleSound::Play(66);
        _phase = 1;
        return true;
    }
    return !AllDone(_hops);
}

// ---- 46: marks on the enemies beyond the first target.

void BattleEffect46::Start(EffectSide side) {
    _side = side;
    _phase = 0;
}

bool BattleEffect46::Step() {
    if (_phase == 0) {
        BattleState::EffectTargetList primary;
        BattleState::EffectTargetList secondary;
        Manager().State().CollectEffectTargets(45, SideFlag(_side), primary, secondary);
        // The dividing line is the x of the first primary target, a unit of the acting side, or 0
        // if the list is empty.
        const int line = primary.IsEmpty() ? 0 : Manager().GetUnit(primary.Front(), _side).x;
        const std::span<CombatantRecord> others = Manager().GetOtherSideUnits(_side);
        int count = 0;
        for (int slot = 0; slot < kCombatantCapacity; ++slot) {
            const CombatantRecord& unit = others[static_cast<std::size_t>(slot)];
            // Beyond means a larger x for side A and a smaller one for side B. A unit exactly on
            // the line gets no mark.
            const bool beyond = _side == EffectSide::A ? unit.x > line : unit.x < line;
            if (BattleEffectManager::IsPresent(unit) && beyond) {
                auto mark = Manager().Spawn<RisingMarkPart>();
                // Five marks share a delay: marks 0 to 4 get 0, marks 5 to 9 get 1.
                mark->Setup(slot, 7, 2, Other(_side), count / 5, 0);
                AddPart(_parts, count, std::move(mark));
            }
        }
        if (count > 0) {
            BattleSound::Play(67);
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_parts);
}

// ---- 55 and 56: palette flashes.

void BattleEffect55::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _phase = 0;
}

bool BattleEffect55::Step() {
    if (_phase == 0) {
        int count = 0;
        for (const int slot : _targets) {
            // The same part as in 56, with the variant fixed at 0 and the length at 30.
            auto flash = Manager().Spawn<UnitPalettePart>();
            flash->Setup(slot, _side, 0, 30);
            AddPart(_parts, count, std::move(flash));
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_parts);
}

void BattleEffect56::Start(EffectSide side, int mode, int frames) {
    _side = side;
    _mode = mode;
    _frames = frames;
    _phase = 0;
}

bool BattleEffect56::Step() {
    if (_phase == 0) {
        int count = 0;
        for (const int slot : Manager().GetPresentSlots(_side)) {
            int variant = _mode;
            // Mode 2 lets the unit's stance decide: bit 1 leaves the unit out, and otherwise bit 0
            // is the variant. Stance 0 gives 0, stance 1 gives 1, and 2 and 3 are skipped. Other
            // modes are passed on as the variant for the whole side.
            if (_mode == 2) {
                const int stance = Manager().GetUnit(slot, _side).stance;
                if ((stance & 2) != 0) {
                    continue;
                }
                variant = stance & 1;
            }
            auto flash = Manager().Spawn<UnitPalettePart>();
            flash->Setup(slot, _side, variant, _frames);
            AddPart(_parts, count, std::move(flash));
        }
        _phase = _mode == 2 ? 2 : 1;
        return true;
    }
    if (_phase == 1) {
        return !AllDone(_parts);
    }
    // Mode 2 ends by time and does not ask the parts. With _frames at 30, thirty calls return true
    // and the next one returns false. The parts got their length before this count began to use it
    // up.
    return --_frames >= 0;
}

}  // namespace ember
