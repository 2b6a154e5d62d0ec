#pragma once

namespace ember {

/// An affinity (0 none, else 1-7) that several worn items may lend: the first item of the highest class wins.
struct PriorityValue {
    /// The type that overrides the value for the moment, leaving what `RestoreValue` brings back.
    static constexpr int kOverride = 0;

    int _priority = 0;
    int _value = 0;
    int _kept = 0;

    /// `type` is an equipment kind, or `kOverride`. A value of 0 changes nothing.
    void Apply(int value, int type);

    int GetValue() const { return _value; }
    void RestoreValue() { _value = _kept; }
    void ClearValue() { _value = 0; }

    /// Forgets the winning item, so that an item of any class wins next. The value stays.
    void Reset() {
        _priority = -1;
        _kept = 0;
    }

    /// Whether the affinity is one of the battle's two field conditions.
    bool MatchesFieldCondition(int conditionA, int conditionB) const {
        return _value != 0 && (_value == conditionA || _value == conditionB);
    }
};

}  // namespace ember
