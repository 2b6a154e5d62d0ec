// Effects that move combatants across the field: charges, leaps, the leader's fetch and hops, and the scenes of a
// battle won or lost.

#include <cmath>

#include "battle/rules/battle_screen_motion.h"
#include "battle/rules/battle_sound.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/battle_tables.h"
#include "battle/rules/effects/battle_effects.h"
#include "battle/rules/view/battle_field_map.h"
#include "core/game_main.h"
#include "core/util/game_util.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

// Runs scenes in which whole groups or a leader cross the field, written as phase machines that
// Step advances a little per call until it returns false. A typical phase spawns walk or hop
// parts, keeps their handles in an array, and moves on once AllDone or IsDone reports that they
// have ended. Several scenes also start a numbered sequence through EffectRules and wait for
// IsSequenceDone before going on. Effects with a Start method must have it called first, because
// it sets the phase and the side or flag that Step relies on. The parts and the effects share the
// unit records and the BattleState held by the manager.
constexpr float kLeftEdge = 128;
constexpr float kRightEdge = 832;
constexpr int kOutcomeValue = 114;
constexpr int kWonBit = 0x80;
constexpr int kFinaleRegister = 26;
constexpr int kFinaleValue = 128;
constexpr int kLeapSound = 71;

EffectSide Other(EffectSide side) {
    return side == EffectSide::A ? EffectSide::B : EffectSide::A;
}

// Side A is 1 and side B is 0. The same number serves as the side argument for collecting targets
// and, in BattleEffect23, as the facing towards the other side.
int SideFlag(EffectSide side) {
    return side == EffectSide::A ? 1 : 0;
}

// Side A advances towards smaller x and side B towards larger x, by 32 pixels.
float Forward(EffectSide side) {
    return side == EffectSide::A ? -32.0f : 32.0f;
}

// Stores a handle at the next free index and advances the caller's count. The count must start at
// zero for a fresh array, and the array must have room for the new entry.
template <typename Parts>
void AddPart(Parts& parts, int& count, typename Parts::value_type part) {
    parts[static_cast<std::size_t>(count++)] = std::move(part);
}

}  // namespace

// ---- The sweep of a whole side.

void UnitSweepPart::Setup(EffectSide side, bool toLeft, float speed) {
    _phase = 0;
    _side = side;
    _toLeft = toLeft;
    _speed = speed;
}

// Gives each present unit its own walk to the edge at its own height. The speed is shared and the
// distance is not, so units that start nearer the edge arrive first, and the sweep lasts as long
// as the longest walk.
bool UnitSweepPart::Step() {
    if (_phase == 0) {
        int count = 0;
        for (const int slot : Manager().GetPresentSlots(_side)) {
            const engine::Vec2 at = Manager().GetUnitScreenPos(slot, _side);
            auto move = Manager().Spawn<UnitMovePart>();
            move->SetupSpeed(slot, _side, 0, true, _toLeft ? kLeftEdge : kRightEdge, at.y, _speed);
            AddPart(_moves, count, std::move(move));
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_moves);
}

// Wraps a single sweep that takes side A to the left edge at 16 pixels per step.
bool BattleEffect52::Step() {
    if (_phase == 0) {
        _sweep = Manager().Spawn<UnitSweepPart>();
        _sweep->Setup(EffectSide::A, true, 16);
        _phase = 1;
        return true;
    }
    return !_sweep->IsDone();
}

// ---- 12: a charge at the other side's line.

void BattleEffect12::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _phase = 0;
}

bool BattleEffect12::Step() {
    if (_phase == 0) {
        // With nobody to move the effect ends at once, before any targets are collected.
        if (_targets.IsEmpty()) {
            return false;
        }
        BattleState::EffectTargetList primary;
        BattleState::EffectTargetList secondary;
        Manager().State().CollectEffectTargets(30, SideFlag(Other(_side)), primary, secondary);
        int sum = 0;
        for (const int slot : primary) {
            sum += Manager().GetUnit(slot, Other(_side)).x;
        }
        // The mean is a whole number in grid units: x values 40, 50 and 61 give 151 / 3 = 50. An
        // empty list gives 0, which avoids dividing by zero.
        const int mean = primary.IsEmpty() ? 0 : sum / primary.Size();
        const float x = BattleEffectManager::GridToScreen(static_cast<float>(mean), 0).x;
        int count = 0;
        for (const int slot : _targets) {
            const engine::Vec2 at = Manager().GetUnitScreenPos(slot, _side);
            auto move = Manager().Spawn<UnitMovePart>();
            // The charging units share the same goal x but keep their own y, so they arrive as a
            // line and not at one point. The random delay staggers their starts, and the sound
            // with them, since the walk plays it when its delay ends.
            move->SetupSpeed(slot, _side, GameUtil::RandomRange(0, 16), false, x, at.y, 10);
            move->sound = 78;
            AddPart(_moves, count, std::move(move));
        }
        _phase = 1;
        return true;
    }
    return !AllDone(_moves);
}

// ---- 45: a step forward, then a leap onto the other side's line.

void BattleEffect45::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _phase = 0;
}

bool BattleEffect45::Step() {
    BattleState& state = Manager().State();
    switch (_phase) {
        case 0: {
            if (_targets.IsEmpty()) {
                return false;
            }
            int count = 0;
            for (const int slot : _targets) {
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, _side);
                auto move = Manager().Spawn<UnitMovePart>();
                // The step forward is short: 32 pixels at speed 6 give 32 / 6 + 1 = 6 frames.
                move->SetupSpeed(slot, _side, 0, false, at.x + Forward(_side), at.y, 6);
                AddPart(_parts, count, std::move(move));
            }
            _phase = 1;
            return true;
        }
        case 1: {
            if (!AllDone(_parts)) {
                return true;
            }
            // Both sides land between the other side's first and last groups, pulled by many leapers towards their
            // own first group.
            const int targets = _targets.Size();
            const EffectSide own = _side;
            const EffectSide other = Other(_side);
            // Keeps the index of the last group at 0 when the other side has no groups, so a
            // negative index is never asked for.
            const int lastOther = std::max(EffectRules::GroupCount(state, other) - 1, 0);
            int landing =
                (EffectRules::GroupCenterX(state, other, 0) + EffectRules::GroupCenterX(state, other, lastOther)) / 2;
            // In this battle kind a nonzero register 27 replaces the computed midpoint with a
            // fixed grid x, for side A alone.
            if (_side == EffectSide::A && BattleTables::battleKind == 16 && state.battleRegisters[27] != 0) {
                landing = 56;
            }
            if (targets >= 25) {
                const int pull = (EffectRules::GroupCenterX(state, own, 0) - landing) / 20 * (targets - 25);
                landing += _side == EffectSide::A ? pull : -pull;
            }
            // The landing place is stored in grid units as the new front line. The hops need the
            // screen x, which is derived from the same value on the next line.
            state.frontLineX = landing;
            const float x = BattleEffectManager::GridToScreen(static_cast<float>(landing), 0).x;
            // The array held the finished walks and now takes the hops. Clearing it first means
            // that AllDone in the next phase looks at hops alone.
            _parts = {};
            int count = 0;
            for (const int slot : _targets) {
                const int i = count;
                // The position is read again because the forward step has changed it since the
                // first phase.
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, _side);
                auto hop = Manager().Spawn<UnitHopPart>();
                // The mask tests bits 1, 2, 8 and 16 of the index, so targets 0 and 4 rise to 180
                // and targets 1, 2, 3 and 5 to 220. The part of the delay taken from the index
                // repeats after eight units: index 5 waits 10 frames and index 8 waits 0 again,
                // each with a random addition.
                hop->Setup(slot + (kLeapSound << 8), _side, 40, (i & 27) != 0 ? 220 : 180, 1,
                           (2 * i & 14) + GameUtil::RandomRange(0, 8), x, at.y);
                AddPart(_parts, count, std::move(hop));
            }
            _phase = 2;
            return true;
        }
        default:
            return !AllDone(_parts);
    }
}

// ---- 18: the targets pile onto the first enemy and are taken out.

void BattleEffect18::Start(EffectSide side, const EffectSlots& targets) {
    _side = side;
    _targets = targets;
    _phase = 0;
}

// Takes the targets through four stages: a step forward, a hop onto the first enemy, removal with
// a dust part, and a closing sequence. One counter runs through the targets in the hop stage and
// again in the removal stage, which is why it is reset between them. With no targets both stages
// are passed in one step each.
bool BattleEffect18::Step() {
    BattleState& state = Manager().State();
    const int total = _targets.Size();
    switch (_phase) {
        case 0: {
            if (!EffectRules::IsSequenceDone(state)) {
                return true;
            }
            const EffectSlots victims = Manager().GetPresentSlots(Other(_side));
            // The landing point is fixed once, before anyone moves. When the other side has nobody
            // present, a fixed screen point takes the place of the first enemy's position.
            _victim =
                victims.IsEmpty() ? engine::Vec2{480, 270} : Manager().GetUnitScreenPos(victims.Front(), Other(_side));
            int count = 0;
            for (const int slot : _targets) {
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, _side);
                auto move = Manager().Spawn<UnitMovePart>();
                move->SetupSpeed(slot, _side, 0, false, at.x + Forward(_side), at.y, 6);
                AddPart(_moves, count, std::move(move));
            }
            _counter = 0;
            _phase = 1;
            return true;
        }
        case 1:
            // Targets are handled strictly in list order. The loop stops at the first walk still
            // running, even if a later one is already done, and picks up from there on the next
            // step.
            while (_counter < total && _moves[static_cast<std::size_t>(_counter)]->IsDone()) {
                const int b = _counter++;
                // Three landing points around the victim are used in turn. Even targets land at
                // +32, -16. Targets 1 and 5 land at +16, -32, and targets 3 and 7 at +32, -48,
                // because the test looks at bit 2 of b - 1.
                float x = _victim.x + 32;
                float y = _victim.y - 16;
                if (b % 2 != 0) {
                    if (((b - 1) & 2) != 0) {
                        y = _victim.y - 48;
                    } else {
                        x = _victim.x + 16;
                        y = _victim.y - 32;
                    }
                }
                auto hop = Manager().Spawn<UnitHopPart>();
                // Every hop lands with the first one's; from the eleventh target on, it keeps one frame.
                hop->Setup(_targets[b] + (kLeapSound << 8), _side, std::max(40 - 4 * b, 1), 220, 1, 4 * b, x, y);
                _hops[static_cast<std::size_t>(b)] = std::move(hop);
            }
            if (_counter == total) {
                _counter = 0;
                _phase = 2;
            }
            return true;
        case 2:
            // A unit is retired only after its own hop has ended, so it stays in place through the
            // flight. The retirement, the sound and the dust all happen in the same step for that
            // unit.
            while (_counter < total && _hops[static_cast<std::size_t>(_counter)]->IsDone()) {
                const int b = _counter++;
                EffectRules::RetireCombatant(state, _side, _targets[b]);
                BattleSound::Play(72);
                auto dust = Manager().Spawn<BattleEffect18Part>();
                dust->Setup(_targets[b], _side, 0);
                _dust[static_cast<std::size_t>(b)] = std::move(dust);
            }
            if (_counter == total) {
                _phase = 3;
            }
            return true;
        case 3:
            if (!AllDone(_dust)) {
                return true;
            }
            // The sequence starts when the last dust part has ended, and the effect then stays
            // alive until the sequence is done.
            EffectRules::StartSequence(state, 23, 0);
            _phase = 4;
            return true;
        default:
            return !EffectRules::IsSequenceDone(state);
    }
}

// ---- 23: the leader strides up to the enemy and hops three times.

void BattleEffect23::Start(EffectSide side) {
    _side = side;
    _countdown = 30;
    _phase = 0;
    _hops = 0;
}

bool BattleEffect23::Step() {
    BattleState& state = Manager().State();
    switch (_phase) {
        case 0: {
            // The countdown also runs while the sequence is still going, so the two waits overlap
            // instead of adding up. A sequence of 50 steps leaves nothing more to wait for, while
            // one of 10 steps is followed by the rest of the 30.
            if (!EffectRules::IsSequenceDone(state) || _countdown > 0) {
                --_countdown;
                return true;
            }
            BattleState::EffectTargetList primary;
            BattleState::EffectTargetList secondary;
            state.CollectEffectTargets(1, SideFlag(Other(_side)), primary, secondary);
            const std::span<CombatantRecord> others = Manager().GetOtherSideUnits(_side);
            int edge = _side == EffectSide::A ? -1 : 1 << 20;
            for (int i = 0; i < primary.Size() && i < kCombatantCapacity; ++i) {
                const int x = others[static_cast<std::size_t>(i)].x;
                edge = _side == EffectSide::A ? std::max(edge, x) : std::min(edge, x);
            }
            // With no targets the starting value of edge would survive the loop and send the
            // leader far off the field, so his own x is used.
            if (primary.IsEmpty()) {
                edge = Manager().GetUnit(0, _side).x;
            }
            const engine::Vec2 at = BattleEffectManager::GridToScreen(
                static_cast<float>(edge), static_cast<float>(Manager().GetUnit(0, _side).y));
            // The leader stops 32 pixels to his own side of the edge: to its right for side A, to
            // its left for side B. The y comes from his own record, so he walks along his own row.
            _point = {at.x + (_side == EffectSide::A ? 32.0f : -32.0f), at.y};
            _move = Manager().Spawn<UnitMovePart>();
            _move->SetupSpeed(0, _side, 0, false, _point.x, _point.y, 6);
            _phase = 1;
            return true;
        }
        case 1:
            if (_move->IsDone()) {
                _base = _point;
                _counter = 0;
                _phase = 2;
            }
            return true;
        case 2:
            // Ten steps pass before each hop, and again after the third one before the closing
            // sequences start.
            if (++_counter <= 10) {
                return true;
            }
            _counter = 0;
            if (_hops < 3) {
                BattleSound::Play(101);
                // The motion counter and base are set back before each hop, since StepLinearMotion
                // works on these same fields throughout the hop.
                _motionCounter = 0;
                _base = _point;
                _phase = 3;
            } else {
                _phase = 4;
            }
            return true;
        case 3: {
            engine::Vec2 drawn{};
            // Start and target are both the stopping point, so the leader goes up and comes down
            // without travelling.
            const bool arrived = BattleScreenMotion::StepLinearMotion(
                12, 100, _motionCounter, _base.x, _base.y, drawn.x, drawn.y, _point.x, _point.y, _point.x, _point.y);
            CombatantRecord& leader = Manager().GetUnit(0, _side);
            BattleEffectManager::PlaceUnit(leader, drawn.x, drawn.y);
            // The leader turns round whenever the motion counter is a multiple of four. The
            // landing branch then sets the facing towards the enemy again, whichever way the last
            // turn left him.
            if (_motionCounter % 4 == 0) {
                leader.facing = leader.facing != 0 ? 0 : 1;
            }
            if (arrived) {
                ++_hops;
                leader.facing = SideFlag(_side);
                _phase = 2;
            }
            return true;
        }
        case 4:
            EffectRules::StartSequence(state, 130, 0);
            _phase = 5;
            return true;
        case 5:
            if (EffectRules::IsSequenceDone(state)) {
                EffectRules::StartSequence(state, 28, 0);
                _phase = 6;
            }
            return true;
        default:
            if (!EffectRules::IsSequenceDone(state)) {
                return true;
            }
            // The follow-up action for the other side is prepared last, once both sequences have
            // run, in the same step that ends the effect.
            EffectRules::PrepareActionFromEffect(state, 4, Other(_side));
            return false;
    }
}

// ---- 22: the leader fetches a sack from the edge and throws its contents.

void BattleEffect22::Start(EffectSide side) {
    _side = side;
    _phase = 0;
}

bool BattleEffect22::Step() {
    BattleState& state = Manager().State();
    CombatantRecord& leader = Manager().GetUnit(0, _side);
    // Keeps the picture 10 pixels right of and 32 above the stored position. The phases call it
    // after changing _position, so the leader and the picture move together.
    const auto placePicture = [this] {
        if (_picture) {
            _picture->position = {_position.x + 10, _position.y - 32};
        }
    };
    switch (_phase) {
        case 0:
            if (!EffectRules::IsSequenceDone(state)) {
                return true;
            }
            _home = Manager().GetUnitScreenPos(0, _side);
            _move = Manager().Spawn<UnitMovePart>();
            _move->SetupSpeed(0, _side, 0, true, _side == EffectSide::A ? kLeftEdge : kRightEdge, _home.y, 12);
            _phase = 1;
            return true;
        case 1: {
            if (!_move->IsDone()) {
                return true;
            }
            _position = Manager().GetUnitScreenPos(0, _side);
            _picture = Manager().Spawn<TextureLoopPart>();
            _picture->Setup();
            _picture->SetFlip(_side == EffectSide::B);
            placePicture();
            // The way back is stepped by this effect itself, using the same rule as the straight
            // walk. A distance of 100 at 12 per step gives 8 + 1 = 9 frames: eight moves cover 96
            // pixels and the ninth step lands on home.
            const engine::Vec2 way = _home - _position;
            const float distance = glm::length(way);
            _velocity = distance > 0 ? way / distance * 12.0f : engine::Vec2{};
            _frames = static_cast<int>(distance / 12) + 1;
            BattleSound::Play(77);
            _phase = 2;
            return true;
        }
        case 2:
            // The count is lowered before the test, so the step that reaches zero snaps to home.
            // That step also prepares two hops and the first pause.
            if (--_frames > 0) {
                _position += _velocity;
                leader.facing = _velocity.x <= 0 ? 1 : 0;
            } else {
                _position = _home;
                _hops = 2;
                _wait = 4;
                _phase = 3;
            }
            BattleEffectManager::PlaceUnit(leader, _position.x, _position.y);
            placePicture();
            return true;
        case 3:
            BattleEffectManager::PlaceUnit(leader, _position.x, _position.y);
            placePicture();
            // A wait of 4 holds the leader for four steps, and the fifth starts the hop. He and
            // the picture are placed on each of them.
            if (--_wait >= 0) {
                return true;
            }
            BattleSound::Play(101);
            _counter = 0;
            _hopBase = _home;
            _phase = 4;
            return true;
        case 4: {
            engine::Vec2 drawn{};
            const bool arrived = BattleScreenMotion::StepLinearMotion(
                12, 100, _counter, _hopBase.x, _hopBase.y, drawn.x, drawn.y, _home.x, _home.y, _home.x, _home.y);
            _position = drawn;
            BattleEffectManager::PlaceUnit(leader, _position.x, _position.y);
            placePicture();
            if (arrived) {
                // Landing restores the exact home position, so the pause before the next hop and
                // the end of the scene do not depend on the last drawn point.
                _position = _home;
                if (--_hops == 0) {
                    _phase = 5;
                } else {
                    _wait = 4;
                    _phase = 3;
                }
            }
            return true;
        }
        case 5: {
            // One throw is made per three units after the first: 10 present units give 9 / 3 = 3
            // throws. With none present the result is -1 / 3, which is 0 in whole numbers, so the
            // loop does not run.
            const int throws = (Manager().GetPresentSlots(Other(_side)).Size() - 1) / 3;
            for (int j = 0; j < throws; ++j) {
                // Each throw starts from any record of the other side, present or not.
                auto thrown = Manager().Spawn<ThrownMarkPart>();
                // The slot is drawn from a stretch that begins at 1 + 3 * j, so slot 0, the
                // leader, is passed over. The clamp keeps later stretches within the records. The
                // delays grow by two frames per throw: 10, 12, 14.
                thrown->Setup(std::min(1 + 3 * j + GameUtil::RandomRange(0, 3), kCombatantCapacity - 1), Other(_side),
                              10 + 2 * j);
                _thrown[static_cast<std::size_t>(j)] = std::move(thrown);
            }
            BattleSound::Play(79);
            _phase = 6;
            return true;
        }
        case 6:
            if (!AllDone(_thrown)) {
                return true;
            }
            // The picture stays up until the last throw has ended, and is finished before the
            // closing sequence begins.
            if (_picture) {
                _picture->Finish();
            }
            EffectRules::StartSequence(state, 30, 0);
            _phase = 7;
            return true;
        default:
            return !EffectRules::IsSequenceDone(state);
    }
}

// ---- 14: side A falls back, side B comes on.

bool BattleEffect14::Step() {
    BattleState& state = Manager().State();
    switch (_phase) {
        case 0:
            // Sounds still playing are cut before the sequence starts, so they do not run on into
            // the scene.
            AudioManager::StopAllSe();
            EffectRules::StartSequence(state, 76, 0);
            _phase = 1;
            return true;
        case 1: {
            if (!EffectRules::IsSequenceDone(state)) {
                return true;
            }
            // The array is used three times, for the marks, for side A and for side B. It is
            // cleared before each use so that the next wait covers the new parts alone.
            _parts = {};
            int count = 0;
            for (const int slot : Manager().GetPresentSlots(EffectSide::A)) {
                auto mark = Manager().Spawn<RisingMarkPart>();
                mark->Setup(slot, 5, 2, EffectSide::A, GameUtil::RandomRange(0, 20), 0);
                AddPart(_parts, count, std::move(mark));
            }
            BattleSound::Play(73);
            _phase = 2;
            return true;
        }
        case 2:
        case 3: {
            if (!AllDone(_parts)) {
                return true;
            }
            // Phase 2 waits for the marks and then moves side A; phase 3 waits for side A and then
            // moves side B.
            const bool back = _phase == 2;
            const EffectSide side = back ? EffectSide::A : EffectSide::B;
            _parts = {};
            int count = 0;
            for (const int slot : Manager().GetPresentSlots(side)) {
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, side);
                auto move = Manager().Spawn<UnitMovePart>();
                // Both sides move towards larger x. Side A does not turn, so it goes backwards
                // with its facing kept, while side B turns to face its motion.
                move->SetupSpeed(slot, side, GameUtil::RandomRange(0, 20), !back, at.x + (back ? 140.8f : 105.6f), at.y,
                                 back ? 6.0f : 4.0f);
                // This replaces the velocity and frame count that SetupSpeed derived. Side A
                // covers 140.8 pixels at about 9.4 per step and side B 105.6 at about 7, so within
                // a side the walks differ only in their random delay.
                move->SetFrames(15);
                AddPart(_parts, count, std::move(move));
            }
            if (back && Manager().Backdrop() != nullptr) {
                Manager().Backdrop()->StartOpen();
            }
            _phase = back ? 3 : 4;
            return true;
        }
        case 4:
            if (AllDone(_parts)) {
                _phase = 5;
            }
            return true;
        default:
            return false;
    }
}

// ---- 09: the battle is won: both sides leave, then the leaders' scene.

void BattleEffect09::Start() {
    // The flag is read once from a single bit of the progress record. It decides which edge both
    // sides leave by and which leader runs at the end.
    _flag = (GameMain::Progress()._progressValues[kOutcomeValue] & kWonBit) != 0;
    _countdown = 10;
    _phase = 0;
}

bool BattleEffect09::Step() {
    BattleState& state = Manager().State();
    switch (_phase) {
        case 0: {
            // The tests run in order, so the countdown moves only while at most one other effect
            // is alive. It passes on the eleventh such step, and a positive holdState can still
            // delay the scene after that.
            if (Manager().CountOtherEffects() > 1 || --_countdown >= 0 || state.holdState > 0) {
                return true;
            }
            EffectRules::ShowCommandPanels(state, false, true, false, false);
            if (Manager().Backdrop() != nullptr) {
                Manager().Backdrop()->SwitchShaders();
            }
            // The count is not reset between the sides, so the walks of side B follow those of
            // side A in one array and are waited for together.
            int count = 0;
            for (const EffectSide side : {EffectSide::A, EffectSide::B}) {
                for (const int slot : Manager().GetPresentSlots(side)) {
                    CombatantRecord& unit = Manager().GetUnit(slot, side);
                    // Both sides head for the same edge. The facing is set here to match it, left
                    // with facing 1 and right with facing 0, and so the walk is told not to turn
                    // the unit.
                    unit.facing = _flag ? 1 : 0;
                    const engine::Vec2 at = Manager().GetUnitScreenPos(slot, side);
                    auto move = Manager().Spawn<UnitMovePart>();
                    move->SetupSpeed(slot, side, 0, false, _flag ? kLeftEdge : kRightEdge, at.y, 16);
                    AddPart(_moves, count, std::move(move));
                }
            }
            _counter = 0;
            _fading = false;
            _phase = 1;
            return true;
        }
        case 1:
            if (!AllDone(_moves)) {
                return true;
            }
            // Keeps the music fade to a single call, since this phase is stepped many more times
            // while its counter runs.
            if (!_fading) {
                AudioManager::FadeOutBgm(2000);
                _fading = true;
            }
            // The sixtieth step after the moves goes on.
            if (_counter++ >= 59) {
                _phase = 2;
            }
            return true;
        case 2: {
            CombatantRecord& leaderA = Manager().GetUnit(0, EffectSide::A);
            CombatantRecord& leaderB = Manager().GetUnit(0, EffectSide::B);
            // The leaders get new grid places in the same row, with A on the right facing left and
            // B on the left facing right, so that they look at each other.
            leaderA.x = 150;
            leaderA.y = 113;
            leaderB.x = 77;
            leaderB.y = 113;
            leaderA.state = 0;
            leaderB.state = 0;
            // Size 2 also matters later: BattleEffect09Part shifts its sprites when side B's
            // leader has that size.
            if (BattleTables::battleKind == 17) {
                leaderB.graphic = 32;
                leaderB.size = 2;
            }
            leaderA.facing = 1;
            leaderB.facing = 0;
            // The flag is raised here and the next phase waits for it to be cleared. Nothing in
            // this effect clears it, so the scene goes on when code elsewhere does.
            state.SetEffectNoWait(true);
            _phase = 3;
            return true;
        }
        case 3:
            for (const EffectSide side : {EffectSide::A, EffectSide::B}) {
                // Resetting the counter and the frame on every step of the wait holds both leaders
                // in their first picture.
                Manager().GetUnit(0, side).animCounter = 0;
                Manager().GetUnit(0, side).frame = 0;
            }
            if (!state.GetEffectNoWait()) {
                _phase = 5;
            }
            return true;
        case 5:
            _part = Manager().Spawn<BattleEffect09Part>();
            // The runner matches the edge chosen before: with the flag set, leader B runs left,
            // otherwise leader A runs right.
            _part->Setup(_flag ? EffectSide::B : EffectSide::A);
            _phase = 6;
            return true;
        default:
            return !_part->IsDone();
    }
}

// ---- 49: the battle is lost: the closing messages, then side A walks off and the screen fades.

bool BattleEffect49::Step() {
    BattleState& state = Manager().State();
    BattleFieldMap* field = Manager().Backdrop();
    switch (_phase) {
        case 0:
            // Nothing is counted while holdState is nonzero, so the 32 steps begin after the hold
            // is over.
            if (state.holdState != 0) {
                return true;
            }
            AudioManager::PlayBgmByNumber(4);
            if (++_counter < 32) {
                return true;
            }
            EffectRules::ShowCommandPanels(state, false, true, false, false);
            if (field != nullptr) {
                field->SetScrollSpeed(5);
                field->StartEndlessScroll();
            }
            _counter = 0;
            _phase = 1;
            return true;
        case 1:
            if (++_counter < 32) {
                return true;
            }
            EffectRules::StartSequence(state, 11, 0);
            _counter = 0;
            _phase = 2;
            return true;
        case 2:
        case 3:
            // The counter moves only once the sequence is done, so the 32 steps are a pause after
            // it and not part of its running time. Phase 2 then starts sequence 52 and phase 3
            // starts sequence 108, the latter with 1 as its last argument.
            if (EffectRules::IsSequenceDone(state) && ++_counter >= 32) {
                EffectRules::StartSequence(state, _phase == 2 ? 52 : 108, _phase == 2 ? 0 : 1);
                _counter = 0;
                ++_phase;
            }
            return true;
        case 4:
            // This pause counts from the start of sequence 108 and does not wait for it to end.
            // The next phase waits for both the sequence and the closing.
            if (++_counter < 32) {
                return true;
            }
            EffectRules::StartClosing(state);
            _phase = 5;
            return true;
        case 5:
            if (EffectRules::IsSequenceDone(state) && EffectRules::IsClosingDone(state)) {
                if (field != nullptr) {
                    // The scroll is brought to a stop before side A begins to walk off.
                    field->SetScrollSpeed(0);
                }
                _phase = 6;
            }
            return true;
        case 6: {
            int count = 0;
            for (const int slot : Manager().GetPresentSlots(EffectSide::A)) {
                const engine::Vec2 at = Manager().GetUnitScreenPos(slot, EffectSide::A);
                auto move = Manager().Spawn<UnitMovePart>();
                move->SetupSpeed(slot, EffectSide::A, 0, false, kLeftEdge, at.y, 16);
                AddPart(_moves, count, std::move(move));
            }
            _phase = 7;
            return true;
        }
        case 7:
            // The screen and the music begin to fade in the same step, after the last unit has
            // reached the edge.
            if (AllDone(_moves)) {
                ScreenManager::FadeOutToBlack(20);
                AudioManager::FadeOutBgm(2000);
                _phase = 8;
            }
            return true;
        default:
            if (!ScreenManager::IsFadeDone()) {
                return true;
            }
            // The register is written after the fade has finished, in the step that ends the
            // effect, so the value cannot be seen while the scene is still visible.
            state.battleRegisters[kFinaleRegister] = kFinaleValue;
            return false;
    }
}

}  // namespace ember
