#pragma once

#include <algorithm>

namespace ember {

/// A value and its upper bound.
struct Gauge {
    int _max = 0;
    int _current = 0;

    int GetMax() const { return _max; }
    int GetCurrent() const { return _current; }
    /// The setters do not clamp: some rules push a value past its bound on purpose.
    void SetMax(int value) { _max = value; }
    void SetCurrent(int value) { _current = value; }
    bool IsEmpty() const { return _current == 0; }

    /// These three return the new value. `Damage` bounds it only from below and `Heal` only from above.
    int Damage(int amount) { return _current = std::max(_current - amount, 0); }
    int Heal(int amount) { return _current = std::min(_current + amount, _max); }
    int HealClamped(int amount) { return _current = std::max(std::min(_current + amount, _max), 0); }

    void Fill() { _current = _max; }
    void Clear() { _current = 0; }
};

/// What is left of a temporary value after a round.
constexpr int Faded(int value) {
    return value * 3 / 4;
}

/// One of a unit's seven attributes, as the sum of its parts.
struct Stat {
    static constexpr int kMax = 99;

    int _base = 0;
    /// From the equipment.
    int _bonus = 0;
    /// From actions; fades every round.
    int _modifier = 0;
    int _penalty = 0;
    /// Becomes the penalty once the action that decided on it has been posted.
    int _pendingPenalty = 0;

    int GetTotal() const { return std::clamp(_base + _bonus + _modifier - _penalty, 0, kMax); }
    void SetBase(int value) { _base = value; }
    void AddBonus(int amount) { _bonus += amount; }
    void AddModifier(int amount) { _modifier += amount; }
    void SetPendingPenalty(int value) { _pendingPenalty = value; }
    void ApplyPendingPenalty() { _penalty = _pendingPenalty; }
    void ReduceModifier() { _modifier = Faded(_modifier); }
    void ClearModifiers() { _modifier = _penalty = 0; }
};

}  // namespace ember
