#pragma once

namespace ember {

/// A shown value is damage when positive and healing when negative. From -10000 down it is one of these codes.
namespace value_codes {

inline constexpr int kNothing = -10000;
/// A unit that was already down was hit and lost a Life.
inline constexpr int kLifeStruck = -10001;
/// Replaced by the next damage or healing, as `kNothing` is.
inline constexpr int kPlaceholder = -10002;
inline constexpr int kNoEffect = -10003;
inline constexpr int kDefeated = -10004;
/// Appended to a scene's values to make the stage wait before the next scene.
inline constexpr int kWait = -11000;

constexpr bool IsCode(int value) {
    return value <= kNothing;
}

}  // namespace value_codes

/// The strongest status that keeps a unit from acting. Status 1 lasts until cured, 2 to 4 fade, 5 lasts a round.
enum class StatusCode { Status1 = 1, Status2 = 2, Status3 = 3, Status4 = 4, Status5 = 5, None = 6 };

/// How far a condition takes a unit out of the player's hands; lower is stronger.
enum class ConditionLevel { A = 0, B = 1, DeepC = 2, MiddleC = 3, LightC = 4, None = 5 };

/// How a target answered a blow. The action steps choose it and the stage shows it.
enum class ReactionCode { None = 0, Reaction1 = 1, Reaction2, Reaction3, Reaction4, Reaction5, Reaction6 };

/// The values of every `_hpBand`.
namespace hp_bands {

inline constexpr int kNormal = 0;
/// At or below a quarter of the maximum.
inline constexpr int kLow = 1;
inline constexpr int kEmpty = 2;

}  // namespace hp_bands

/// What one action, or one step of the round's end, did to one unit.
struct BattleActionRecord {
    /// The slot of the unit that the record belongs to.
    int _unitId = -1;
    /// The number to show, summed over the hits of an action, or one of `value_codes`.
    int _value = 0;
    bool _lifeLost = false;
    /// The action connected, so the value is shown.
    bool _hit = false;
    /// Nothing has come of the action so far.
    bool _markB = false;
    /// The blow found a weak point; a copy of `UnitSubState::_markBits`.
    unsigned char _subStateBits = 0;
    /// The extra status was newly set.
    bool _statusA = false;
    /// The unit was shielded from the action's effect.
    bool _noEffect = false;
    /// Every strike missed or was resisted.
    bool _markA = false;
    ReactionCode _reaction = ReactionCode::None;
    /// Status 5 was newly set.
    bool _statusB = false;
    /// Each event slot holds the unit's slot when that event happened to it, else -1.
    int _eventSlotA = -1;
    int _eventSlotB = -1;
    int _eventSlotC = -1;
    StatusCode _statusCode = StatusCode::None;
    /// The unit has the extra status.
    bool _flagC = false;
    /// The unit is poisoned.
    bool _flagD = false;
    ConditionLevel _conditionLevel = ConditionLevel::None;
    /// The unit's shield caught the blow.
    int _eventSlotD = -1;
    int _eventSlotE = -1;
    int _hpBand = hp_bands::kNormal;
    int _extra = 0;

    void Reset() { *this = {}; }

    /// Readies the record for an action: nothing to show, nothing hit. The other fields stay.
    void ClearResult();

    /// Moves the record's slots to the enemy side, for an ally who is shown among the enemies.
    void ShiftSlotIds();
};

/// The numbers of a unit's end-of-round effects, for the round report.
struct UnitSummaryRecord {
    /// -1 for a vacant slot.
    int _unitId = 0;
    int _regenAmount = 0;
    int _valueB = 0;
    int _poisonValue = 0;
    int _recoveryAmount = 0;
    bool _canActAfterRegain = false;
    bool _lifeLostByPoison = false;
    StatusCode _statusCode{};
    int _valueC = 0;
    ConditionLevel _conditionLevel{};

    void Reset();
};

}  // namespace ember
